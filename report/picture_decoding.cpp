/*
 * Tells a picture's kind by its leading bytes, passes BMP and JPEG to the platform decoders, and
 * decodes GIF here through giflib, which reads the bytes from memory through a callback. The GIF
 * decoder walks the records until the first image. A graphics control extension seen before that
 * image sets the transparent index. The frame's rows are then read, in four passes when
 * interlaced, and painted onto a white canvas the size of the logical screen. A giflib error, a
 * missing colour map or a size beyond platform::kMaxPixels gives nullopt.
 */
#include "report/picture_decoding.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace hc::report {

namespace {

// The span being read and how much of it giflib has consumed; giflib reaches it through UserData.
struct MemoryReader {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
};

int readFromMemory(GifFileType* gif, GifByteType* into, int length)
{
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    // A negative request is clamped to zero and no read goes past the end, so a truncated file
    // gives short reads instead of reading beyond the span.
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(length, 0)), reader->bytes.size() - reader->offset);
    std::memcpy(into, reader->bytes.data() + reader->offset, n);
    reader->offset += n;
    return static_cast<int>(n);
}

// Closes the handle on every early return; the error code from closing is ignored.
struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

bool startsWith(std::span<const std::uint8_t> bytes, std::string_view magic)
{
    return bytes.size() >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

} // namespace

std::optional<platform::RgbImage> decodeGif(std::span<const std::uint8_t> bytes)
{
    MemoryReader reader { bytes };
    int error = 0;
    // reader is declared before gif, so it is destroyed after the handle that points at it.
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, readFromMemory, &error));
    if (!gif)
        return std::nullopt;

    // Only a graphics control block before the first image descriptor counts, since decoding stops
    // at that image.
    int transparent = NO_TRANSPARENT_COLOR;
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    do {
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR)
            return std::nullopt;
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR)
                return std::nullopt;
            // block[0] is the sub-block length, and a graphics control block needs at least four
            // bytes.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
                GraphicsControlBlock gcb {};
                if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK)
                    transparent = gcb.TransparentColor;
            }
            // The remaining sub-blocks of any extension must be read off before the next record
            // type can be read.
            while (block) {
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR)
                    return std::nullopt;
            }
        } else if (record == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif.get()) == GIF_ERROR)
                return std::nullopt;
            const GifImageDesc& d = gif->Image;
            // A zero screen size falls back to the frame's extent: a 10×20 frame at (5, 0) on a
            // 0×0 screen gives a 15×20 canvas.
            const int screenW = gif->SWidth > 0 ? gif->SWidth : d.Left + d.Width;
            const int screenH = gif->SHeight > 0 ? gif->SHeight : d.Top + d.Height;
            // The products are taken in 64 bits so large dimensions cannot overflow before they
            // are compared with the limit.
            if (d.Width <= 0 || d.Height <= 0 || screenW <= 0 || screenH <= 0
                || std::int64_t(d.Width) * d.Height > platform::kMaxPixels
                || std::int64_t(screenW) * screenH > platform::kMaxPixels)
                return std::nullopt;
            // A frame's local colour map takes precedence over the global one.
            const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
            if (!map)
                return std::nullopt;

            std::vector<GifPixelType> raster(static_cast<std::size_t>(d.Width) * static_cast<std::size_t>(d.Height));
            auto rowAt = [&](int y) { return raster.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(d.Width); };
            if (d.Interlace) {
                // Interlaced rows arrive as 0, 8, 16…, then 4, 12…, then 2, 6, 10…, then the odd
                // rows; each pass writes its rows to their own place in raster.
                constexpr int offsets[] = { 0, 4, 2, 1 };
                constexpr int jumps[] = { 8, 8, 4, 2 };
                for (int pass = 0; pass < 4; ++pass)
                    for (int y = offsets[pass]; y < d.Height; y += jumps[pass])
                        if (DGifGetLine(gif.get(), rowAt(y), d.Width) == GIF_ERROR)
                            return std::nullopt;
            } else {
                for (int y = 0; y < d.Height; ++y)
                    if (DGifGetLine(gif.get(), rowAt(y), d.Width) == GIF_ERROR)
                        return std::nullopt;
            }

            // The first frame on a white screen; pixels outside the screen are cut.
            platform::RgbImage image(screenW, screenH);
            std::fill(image.pixels.begin(), image.pixels.end(), std::uint8_t(255));
            for (int y = 0; y < d.Height; ++y) {
                const int sy = d.Top + y;
                if (sy < 0 || sy >= screenH)
                    continue;
                const GifPixelType* src = rowAt(y);
                std::uint8_t* dst = image.row(sy);
                for (int x = 0; x < d.Width; ++x) {
                    const int sx = d.Left + x;
                    const int index = src[x];
                    if (sx < 0 || sx >= screenW || index == transparent)
                        continue;
                    GifColorType c { 0, 0, 0 };
                    // An index beyond the map's entries paints black instead of reading past the
                    // table.
                    if (index < map->ColorCount)
                        c = map->Colors[index];
                    dst[sx * 3] = c.Red;
                    dst[sx * 3 + 1] = c.Green;
                    dst[sx * 3 + 2] = c.Blue;
                }
            }
            return image;
        }
    } while (record != TERMINATE_RECORD_TYPE);
    // A stream that ends without any image descriptor is not a picture.
    return std::nullopt;
}

std::optional<platform::RgbImage> decodePicture(std::span<const std::uint8_t> bytes)
{
    // Only the magic bytes choose the decoder; bytes matching none of them give nullopt without
    // any decoder being tried.
    if (startsWith(bytes, "BM"))
        return platform::decodeBmp(bytes);
    if (startsWith(bytes, "\xFF\xD8"))
        return platform::decodeJpeg(bytes);
    if (startsWith(bytes, "GIF87a") || startsWith(bytes, "GIF89a"))
        return decodeGif(bytes);
    return std::nullopt;
}

} // namespace hc::report
