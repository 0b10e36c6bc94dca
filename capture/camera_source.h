#pragma once

#include "capture/video_source.h"

#include <atomic>
#include <memory>

class QCamera;
class QMediaCaptureSession;
class QVideoSink;
class QVideoFrame;

namespace hc::capture {

// The first video input device of the system, through Qt Multimedia.
class CameraSource : public VideoSource {
    Q_OBJECT
public:
    explicit CameraSource(QObject* parent = nullptr);
    ~CameraSource() override;

    // Whether the system lists any video input at all.
    static bool deviceAvailable();

    bool start() override;
    void stop() override;
    bool isRunning() const override { return m_running; }
    QList<QSize> formats() const override;
    QSize format() const override;
    bool setFormat(const QSize& size) override;
    QString description() const override;

private:
    std::unique_ptr<QCamera> m_camera;
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QVideoSink> m_sink;
    std::atomic<bool> m_running = false;
};

} // namespace hc::capture
