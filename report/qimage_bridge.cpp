/*
 * Copies pixels between platform::RgbImage and QImage as RGB888, row by row because QImage scan
 * lines may carry padding. The JPEG decoder can also fill a QImage directly, through callbacks
 * that size the image and hand out its scan lines.
 */
#include "report/qimage_bridge.h"

#include <cstring>

namespace hc::report {

QImage toQImage(const platform::RgbImage& image)
{
    if (image.isNull())
        return {};
    QImage out(image.width, image.height, QImage::Format_RGB888);
    if (out.isNull())
        return {};
    // Only the packed width × 3 bytes of each row are copied; any scan-line padding is left as it
    // is.
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 3;
    for (int y = 0; y < image.height; ++y)
        std::memcpy(out.scanLine(y), image.row(y), rowBytes);
    return out;
}

platform::RgbImage fromQImage(const QImage& image)
{
    if (image.isNull())
        return {};
    // Any source format is turned into 8-bit RGB first, so the copied rows match the RgbImage
    // layout.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    platform::RgbImage out(rgb.width(), rgb.height());
    const std::size_t rowBytes = static_cast<std::size_t>(out.width) * 3;
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.row(y), rgb.constScanLine(y), rowBytes);
    return out;
}

QImage decodeJpegToQImage(std::span<const std::uint8_t> bytes)
{
    const auto image = platform::decodeJpeg(bytes);
    return image ? toQImage(*image) : QImage();
}

bool decodeJpegInto(std::span<const std::uint8_t> bytes, QImage& target, QSize showIn)
{
    return platform::decodeJpegRows(
        bytes,
        [&target](int width, int height) {
            // The caller's buffer is reused when nobody else holds it and it has the size.
            if (target.width() != width || target.height() != height
                || target.format() != QImage::Format_RGB888 || !target.isDetached())
                target = QImage(width, height, QImage::Format_RGB888);
            // A null image here means the allocation failed, and this is reported back to
            // decodeJpegRows.
            return !target.isNull();
        },
        [&target](int y) { return target.scanLine(y); }, showIn.width(), showIn.height());
}

} // namespace hc::report
