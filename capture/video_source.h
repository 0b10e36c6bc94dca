#pragma once

#include <QImage>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSize>

#include <functional>

// Where the live video comes from: the first camera, a video file, or (in tests)
// frames pushed by hand. The 诊断 page shows the frames and grabs from the one it
// shows. The members run on the user-interface thread, except offerFrame().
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
    // The last frame delivered, at the source's own resolution; null before the first.
    QImage currentFrame() const { return m_frame; }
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

protected:
    // Makes the frame current and announces it, on the user-interface thread.
    void deliver(const QImage& frame);
    // From any thread (the multimedia backends produce frames on their own threads):
    // the newest frame waits for the user-interface thread and is made into a picture
    // there. A frame that comes before the last one was delivered replaces it, so a
    // busy window skips frames instead of falling behind the video with a queue of them.
    void offerFrame(std::function<QImage()> make);
    // The source no longer runs: a frame still waiting is dropped.
    void dropOfferedFrame();

private:
    void deliverOffered();

    QImage m_frame;
    QMutex m_offerLock;
    std::function<QImage()> m_offered;
    bool m_deliveryDue = false;
};

} // namespace hc::capture
