#include "ui/stored_picture.h"

#include "platform/imaging.h"

namespace hc::ui {

QImage decodeStoredPicture(const std::vector<std::uint8_t>& jpeg)
{
    return platform::decodeJpegToQImage(jpeg);
}

} // namespace hc::ui
