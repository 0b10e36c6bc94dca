/*
 * Cuts the capture region out of a video frame as an RGB picture, and fits pictures into square
 * thumbnails.
 */
#include "capture/frame_grab.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

namespace hc::capture {

platform::RgbImage cutCaptureRegion(
    const QImage& frame, PixelSize device, const CaptureRegion& region, PixelSize preview)
{
    const PixelRect source = captureSourceRect(device, region, preview);
    if (frame.isNull() || source.width <= 0 || source.height <= 0)
        return {};
    // The frame is brought to three bytes per pixel and stretched to the device size, so the row
    // copies below can index it with device coordinates.
    QImage deviceImage = frame.convertToFormat(QImage::Format_RGB888);
    if (deviceImage.width() != device.width || deviceImage.height() != device.height)
        deviceImage = deviceImage.scaled(device.width, device.height, Qt::IgnoreAspectRatio,
                                         Qt::SmoothTransformation);

    platform::RgbImage out(source.width, source.height); // zero: black
    const int left = std::max(0, source.left);
    const int right = std::min(device.width, source.left + source.width);
    // Rows and columns are clipped to the device picture, and the region's pixels outside it keep
    // the zero fill. For example, a source left of −20 copies device columns from 0 into output
    // columns from 20.
    if (right <= left)
        return out;
    for (int y = std::max(0, source.top); y < std::min(device.height, source.top + source.height); ++y)
        std::memcpy(out.row(y - source.top) + (left - source.left) * 3, deviceImage.constScanLine(y) + left * 3,
                    std::size_t(right - left) * 3);
    return out;
}

QImage thumbnail(const QImage& picture, int side)
{
    QImage thumb(side, side, QImage::Format_RGB32);
    thumb.fill(Qt::white);
    if (picture.isNull())
        return thumb;
    const QSize drawn = picture.size().scaled(side, side, Qt::KeepAspectRatio);
    QPainter p(&thumb);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Centred: a 200 × 100 picture in a side of 64 is drawn 64 × 32, starting 16 pixels down.
    p.drawImage(QRect(QPoint((side - drawn.width()) / 2, (side - drawn.height()) / 2), drawn), picture);
    return thumb;
}

} // namespace hc::capture
