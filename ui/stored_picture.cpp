#include "ui/stored_picture.h"

namespace hc::ui {

QImage decodeStoredPicture(const std::vector<std::uint8_t>& jpeg)
{
    // Every JPEG file starts with the SOI marker FF D8.
    if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8)
        return {};
    QImage image;
    if (!image.loadFromData(jpeg.data(), static_cast<int>(jpeg.size()), "JPEG"))
        return {};
    return image;
}

} // namespace hc::ui
