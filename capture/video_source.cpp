/*
 * Frames reach the window by two paths. deliver stores and announces a frame at once. offerFrame
 * keeps only the newest frame maker under the lock and queues a single deliverOffered call until
 * that call runs.
 */
#include "capture/video_source.h"

#include <QMetaObject>
#include <QMutexLocker>

namespace hc::capture {

void VideoSource::deliver(const QImage& frame)
{
    m_frame = frame;
    emit frameReady(m_frame);
}

void VideoSource::offerFrame(std::function<QImage()> make)
{
    QMutexLocker lock(&m_offerLock);
    m_offered = std::move(make);
    if (m_deliveryDue)
        return;
    m_deliveryDue = true;
    // Dropped with the source if it is gone before the event loop gets here.
    QMetaObject::invokeMethod(this, &VideoSource::deliverOffered, Qt::QueuedConnection);
}

void VideoSource::dropOfferedFrame()
{
    QMutexLocker lock(&m_offerLock);
    m_offered = nullptr;
}

void VideoSource::deliverOffered()
{
    std::function<QImage()> make;
    {
        QMutexLocker lock(&m_offerLock);
        make = std::move(m_offered);
        m_offered = nullptr;
        m_deliveryDue = false;
    }
    if (!make || !isRunning())
        return;
    // The maker runs outside the lock, so an offer arriving meanwhile queues the next delivery
    // instead of waiting.
    const QImage frame = make();
    if (!frame.isNull())
        deliver(frame);
}

} // namespace hc::capture
