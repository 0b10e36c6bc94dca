#pragma once

#include "capture/video_source.h"

#include <atomic>

namespace hc::capture {

// A source whose frames are pushed by its owner: tests, and a stand-in where no
// other source is wanted. Unavailable, it refuses to start as a missing device does.
class SyntheticSource : public VideoSource {
    Q_OBJECT
public:
    explicit SyntheticSource(bool available = true, QObject* parent = nullptr);

    void setAvailable(bool available) { m_available = available; }
    // Becomes the current frame and is shown at once, while running.
    void pushFrame(const QImage& frame);
    // A frame as a device delivers it: from any thread, shown when the window's
    // event loop comes to it (the newest of those offered meanwhile).
    void offerFrame(const QImage& frame);

    bool start() override;
    void stop() override;
    bool isRunning() const override { return m_running; }
    QList<QSize> formats() const override { return m_formats; }
    QSize format() const override { return m_format; }
    bool setFormat(const QSize& size) override;
    QString description() const override { return QStringLiteral("测试视频源"); }

    // A frame of the given size: a gradient with a frame counter pattern.
    static QImage testFrame(QSize size, int number);

private:
    bool m_available;
    std::atomic<bool> m_running = false;
    QSize m_format { 720, 576 };
    QList<QSize> m_formats { { 720, 576 }, { 640, 480 }, { 1024, 768 } };
};

} // namespace hc::capture
