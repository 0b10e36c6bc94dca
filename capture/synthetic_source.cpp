/*
 * A source driven by its owner: pushed or offered frames reach the window only while it runs, and
 * starting shows a test frame when nothing was delivered before.
 */
#include "capture/synthetic_source.h"

#include <QPainter>

#include <algorithm>

namespace hc::capture {

SyntheticSource::SyntheticSource(bool available, QObject* parent)
    : VideoSource(parent)
    , m_available(available)
{
}

bool SyntheticSource::start()
{
    // Running is set before the first frame is pushed, because pushFrame ignores frames while
    // stopped.
    m_running = m_available;
    if (m_running && currentFrame().isNull())
        pushFrame(testFrame(m_format, 0));
    return m_running;
}

void SyntheticSource::stop()
{
    m_running = false;
    // A frame offered but not yet delivered is discarded.
    dropOfferedFrame();
}

void SyntheticSource::pushFrame(const QImage& frame)
{
    if (m_running)
        deliver(frame);
}

void SyntheticSource::offerFrame(const QImage& frame)
{
    if (m_running)
        VideoSource::offerFrame([frame] { return frame; });
}

bool SyntheticSource::setFormat(const QSize& size)
{
    if (!m_formats.contains(size))
        return false;
    m_format = size;
    if (m_running)
        pushFrame(testFrame(size, 0));
    return true;
}

QImage SyntheticSource::testFrame(QSize size, int number)
{
    QImage frame(size, QImage::Format_RGB888);
    for (int y = 0; y < size.height(); ++y) {
        uchar* row = frame.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            // Red rises across, green down, and blue with the number. max(1, …) avoids dividing by
            // zero for one-pixel sizes; number 17 gives blue 272 & 0xff = 16.
            row[3 * x] = uchar(x * 255 / std::max(1, size.width() - 1));
            row[3 * x + 1] = uchar(y * 255 / std::max(1, size.height() - 1));
            row[3 * x + 2] = uchar((number * 16) & 0xff);
        }
    }
    return frame;
}

} // namespace hc::capture
