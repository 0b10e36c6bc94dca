#include "capture/camera_source.h"

#include "capture/media_backend.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

namespace hc::capture {

CameraSource::CameraSource(QObject* parent)
    : VideoSource(parent)
{
    preferFfmpegBackend();
}

CameraSource::~CameraSource() = default;

bool CameraSource::deviceAvailable()
{
    preferFfmpegBackend();
    return !QMediaDevices::videoInputs().isEmpty();
}

bool CameraSource::start()
{
    const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
    if (inputs.isEmpty()) {
        stop();
        return false;
    }
    if (!m_camera) {
        m_camera = std::make_unique<QCamera>(inputs.first());
        m_session = std::make_unique<QMediaCaptureSession>();
        m_sink = std::make_unique<QVideoSink>();
        m_session->setCamera(m_camera.get());
        m_session->setVideoSink(m_sink.get());
        connect(m_sink.get(), &QVideoSink::videoFrameChanged, this, &CameraSource::onFrame);
        connect(m_camera.get(), &QCamera::errorOccurred, this, [this](QCamera::Error error, const QString& text) {
            if (error == QCamera::NoError || !m_running)
                return;
            m_running = false;
            emit failed(text);
        });
    }
    m_camera->start();
    m_running = m_camera->error() == QCamera::NoError;
    return m_running;
}

void CameraSource::stop()
{
    m_running = false;
    if (m_camera)
        m_camera->stop();
}

void CameraSource::onFrame(const QVideoFrame& frame)
{
    if (!m_running || !frame.isValid())
        return;
    m_frame = frame.toImage();
    emit frameReady(m_frame);
}

QList<QSize> CameraSource::formats() const
{
    QList<QSize> sizes;
    const QCameraDevice device = m_camera ? m_camera->cameraDevice() : QMediaDevices::defaultVideoInput();
    for (const QCameraFormat& f : device.videoFormats())
        if (!sizes.contains(f.resolution()))
            sizes.append(f.resolution());
    return sizes;
}

QSize CameraSource::format() const
{
    if (m_camera && !m_camera->cameraFormat().isNull())
        return m_camera->cameraFormat().resolution();
    return m_frame.size();
}

bool CameraSource::setFormat(const QSize& size)
{
    if (!m_camera)
        return false;
    for (const QCameraFormat& f : m_camera->cameraDevice().videoFormats()) {
        if (f.resolution() == size) {
            m_camera->setCameraFormat(f);
            return true;
        }
    }
    return false;
}

QString CameraSource::description() const
{
    const QCameraDevice device = m_camera ? m_camera->cameraDevice() : QMediaDevices::defaultVideoInput();
    return device.isNull() ? QString() : device.description();
}

} // namespace hc::capture
