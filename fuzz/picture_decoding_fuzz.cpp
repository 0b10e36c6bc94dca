// Any bytes as a picture: the logo (BMP, JPEG or GIF told by content), a
// stored report picture (JPEG) or a scratch bitmap (BMP). A damaged picture
// gives no image, never a crash or an image of impossible size.

#include "platform/imaging.h"
#include "report/picture_decoding.h"

#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

void checkImage(const std::optional<hc::platform::RgbImage>& image)
{
    if (image
        && (image->width <= 0 || image->height <= 0
            || image->pixels.size() != static_cast<std::size_t>(image->width) * image->height * 3))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    checkImage(hc::report::decodePicture(bytes));
    checkImage(hc::platform::decodeJpeg(bytes));
    checkImage(hc::platform::decodeBmp(bytes));
    checkImage(hc::report::decodeGif(bytes));
    return 0;
}
