#pragma once

#include "capture/video_source.h"

namespace hc::capture {

// A source whose frames are pushed by its owner: tests, and a stand-in where no
// other source is wanted. Unavailable, it refuses to start as a missing device does.
class SyntheticSource : public VideoSource {
    Q_OBJECT
public:
    explicit SyntheticSource(bool available = true, QObject* parent = nullptr);

    void setAvailable(bool available) { m_available = available; }
    // Becomes the current frame and is shown, while running.
    void pushFrame(const QImage& frame);

    bool start() override;
    void stop() override { m_running = false; }
    bool isRunning() const override { return m_running; }
    QImage currentFrame() const override { return m_frame; }
    QList<QSize> formats() const override { return m_formats; }
    QSize format() const override { return m_format; }
    bool setFormat(const QSize& size) override;
    QString description() const override { return QStringLiteral("测试视频源"); }

    // A frame of the given size: a gradient with a frame counter pattern.
    static QImage testFrame(QSize size, int number);

private:
    bool m_available;
    bool m_running = false;
    QImage m_frame;
    QSize m_format { 720, 576 };
    QList<QSize> m_formats { { 720, 576 }, { 640, 480 }, { 1024, 768 } };
};

} // namespace hc::capture
