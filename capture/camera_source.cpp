/*
 * Captures live video from the first camera the system lists, through Qt Multimedia. start builds
 * the camera, capture session and video sink once, and later calls only restart the camera. While
 * the atomic m_running is set, the sink's frames go to offerFrame from the capture thread. A
 * camera error clears m_running and emits failed. stop clears the flag, stops the camera and drops
 * any offered frame. Format and description queries read the camera's device once it exists, and
 * the system's default input before that.
 */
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
    // The backend has to be picked before any multimedia object is made, so it is done here, ahead
    // of start.
    chooseMediaBackend();
}

CameraSource::~CameraSource()
{
    // The capture ends before the sink that calls us from its thread goes.
    m_session.reset();
    // The session is released first because it was handed this camera.
    m_camera.reset();
}

bool CameraSource::deviceAvailable()
{
    chooseMediaBackend();
    return !QMediaDevices::videoInputs().isEmpty();
}

bool CameraSource::start()
{
    const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
    // With no input listed, any capture already running is stopped as well, so isRunning turns
    // false.
    if (inputs.isEmpty()) {
        stop();
        return false;
    }
    // Built only on the first start; later starts reuse this camera and session.
    if (!m_camera) {
        m_camera = std::make_unique<QCamera>(inputs.first());
        m_session = std::make_unique<QMediaCaptureSession>();
        m_sink = std::make_unique<QVideoSink>();
        m_session->setCamera(m_camera.get());
        m_session->setVideoSink(m_sink.get());
        // Straight from the capture thread: only the newest frame waits for the window.
        connect(
            m_sink.get(), &QVideoSink::videoFrameChanged, this,
            [this](const QVideoFrame& frame) {
                if (m_running && frame.isValid())
                    offerFrame([frame] { return frame.toImage(); });
            },
            Qt::DirectConnection);
        connect(m_camera.get(), &QCamera::errorOccurred, this, [this](QCamera::Error error, const QString& text) {
            // Errors after stop, or a further error once already stopped, do not emit failed
            // again.
            if (error == QCamera::NoError || !m_running)
                return;
            m_running = false;
            emit failed(text);
        });
    }
    // Set before start so that an error raised during start is not dropped by the handler above;
    // the result then follows the camera's error state.
    m_running = true;
    m_camera->start();
    m_running = m_camera->error() == QCamera::NoError;
    return m_running;
}

void CameraSource::stop()
{
    m_running = false;
    if (m_camera)
        m_camera->stop();
    dropOfferedFrame();
}

QList<QSize> CameraSource::formats() const
{
    QList<QSize> sizes;
    const QCameraDevice device = m_camera ? m_camera->cameraDevice() : QMediaDevices::defaultVideoInput();
    // A resolution offered in several formats is listed once, in the device's order.
    for (const QCameraFormat& f : device.videoFormats())
        if (!sizes.contains(f.resolution()))
            sizes.append(f.resolution());
    return sizes;
}

QSize CameraSource::format() const
{
    if (m_camera && !m_camera->cameraFormat().isNull())
        return m_camera->cameraFormat().resolution();
    // Without a chosen camera format, the size comes from the latest frame.
    return currentFrame().size();
}

bool CameraSource::setFormat(const QSize& size)
{
    // Only a started camera can take a format; the first device format with exactly that
    // resolution is applied.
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
