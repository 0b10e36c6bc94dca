#include "ui/stored_picture.h"

#include "report/qimage_bridge.h"

namespace hc::ui {

QImage decodeStoredPicture(const std::vector<std::uint8_t>& jpeg, QSize showIn)
{
    // One buffer for the pictures shown one after another; it is reused while
    // the previous picture is no longer held (the canvas lets go before a click).
    static QImage buffer;
    if (!report::decodeJpegInto(jpeg, buffer, showIn)) {
        buffer = QImage();
        return {};
    }
    return buffer;
}

} // namespace hc::ui
