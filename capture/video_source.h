#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>

// Where the live video comes from: the first camera, a video file, or (in tests)
// frames pushed by hand. The 诊断 page shows the frames and grabs from the last
// one. All members run on the user-interface thread.
namespace hc::capture {

class VideoSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Connects and starts the preview. False when it cannot: no device, a device
    // in use or refusing, a file that is missing. May be called again while running.
    virtual bool start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    // The last frame at the source's own resolution; null before the first.
    virtual QImage currentFrame() const = 0;
    // The frame sizes the device offers, and choosing one.
    virtual QList<QSize> formats() const { return {}; }
    virtual QSize format() const { return currentFrame().size(); }
    virtual bool setFormat(const QSize&) { return false; }
    // Shown in the 视频设备 dialog.
    virtual QString description() const = 0;

signals:
    void frameReady(const QImage& frame);
    // The source stopped on its own (unplugged, unreadable file).
    void failed(const QString& reason);
};

} // namespace hc::capture
