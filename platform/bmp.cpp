/*
 * Decodes BMP bytes into an RgbImage of three bytes per pixel (red, green, blue), top row first,
 * and encodes such an image as a 24-bit bottom-up BMP with a 40-byte header. Little-endian readers
 * and writers serve both directions. Decoding checks the headers, settles either bit masks or a
 * palette, and checks that every row is present before converting row by row. A damaged or
 * unsupported file therefore gives nothing before any image is made.
 */
#include "platform/imaging.h"

#include <algorithm>
#include <array>
#include <bit>

// BMP by our own code: the file header, a BITMAPCOREHEADER or
// BITMAPINFOHEADER (and its V4/V5 extensions), an optional palette or bit
// masks, then rows padded to 4 bytes, bottom-up unless the height is negative.

namespace hc::platform {

namespace {

constexpr std::uint32_t kRgb = 0; // BI_RGB
constexpr std::uint32_t kBitFields = 3; // BI_BITFIELDS
// The alpha variant is read like BI_BITFIELDS: only the three colour masks are used.
constexpr std::uint32_t kAlphaBitFields = 6;

std::uint32_t u16(std::span<const std::uint8_t> b, std::size_t at)
{
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8;
}

std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at)
{
    return u16(b, at) | u16(b, at + 2) << 16;
}

void put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// One channel of a bit-field pixel, scaled to 0..255.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;

    // A zero mask leaves max at zero, so that channel reads as 0. Example: mask 0x03E0 gives shift
    // 5 and max 31.
    explicit Channel(std::uint32_t m)
        : mask(m)
    {
        if (mask) {
            shift = std::countr_zero(mask);
            max = mask >> shift;
        }
    }
    std::uint8_t operator()(std::uint32_t pixel) const
    {
        if (!max)
            return 0;
        // Scales the field so its largest value becomes 255: with max 31, a field of 16 gives 16 *
        // 255 / 31 = 131.
        return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255 / max);
    }
};

} // namespace

std::optional<RgbImage> decodeBmp(std::span<const std::uint8_t> b)
{
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M')
        return std::nullopt;
    const std::uint32_t dataOffset = u32(b, 10);
    const std::uint32_t headerSize = u32(b, 14);
    // Only the 12-byte core header or an info header of 40 to 1024 bytes is accepted, and the
    // whole header must be present.
    if (headerSize != 12 && (headerSize < 40 || headerSize > 1024))
        return std::nullopt;
    if (b.size() < 14 + static_cast<std::size_t>(headerSize))
        return std::nullopt;

    std::int64_t width;
    std::int64_t height;
    std::uint32_t bits;
    std::uint32_t compression = kRgb;
    std::uint32_t colours = 0;
    std::size_t paletteEntry = 4;
    if (headerSize == 12) {
        // The core header has a 16-bit width and a signed 16-bit height, and no compression or
        // colour count; its palette entries are three bytes.
        width = u16(b, 18);
        height = static_cast<std::int16_t>(u16(b, 20));
        bits = u16(b, 24);
        paletteEntry = 3;
    } else {
        width = static_cast<std::int32_t>(u32(b, 18));
        height = static_cast<std::int32_t>(u32(b, 22));
        bits = u16(b, 28);
        compression = u32(b, 30);
        colours = u32(b, 46);
    }
    // A negative height marks rows stored top row first; after this step, height holds the row
    // count.
    const bool topDown = height < 0;
    height = topDown ? -height : height;
    // width * height is computed in 64 bits, so the pixel-limit check cannot overflow.
    if (width <= 0 || height <= 0 || width * height > kMaxPixels)
        return std::nullopt;

    // Masks follow a 40-byte header for BI_BITFIELDS; larger headers hold them.
    std::uint32_t masks[3] = { 0, 0, 0 };
    if (bits == 16 || bits == 32) {
        if (compression == kBitFields || compression == kAlphaBitFields) {
            const std::size_t at = 14 + 40;
            if (b.size() < at + 12)
                return std::nullopt;
            masks[0] = u32(b, at);
            masks[1] = u32(b, at + 4);
            masks[2] = u32(b, at + 8);
        } else if (compression == kRgb) {
            if (bits == 16) {
                // Without masks, 16-bit pixels are 5-5-5 and 32-bit pixels hold 8-bit red, green
                // and blue, with the top byte ignored.
                masks[0] = 0x7C00;
                masks[1] = 0x03E0;
                masks[2] = 0x001F;
            } else {
                masks[0] = 0x00FF0000;
                masks[1] = 0x0000FF00;
                masks[2] = 0x000000FF;
            }
        } else {
            return std::nullopt;
        }
    } else if (compression != kRgb || (bits != 1 && bits != 4 && bits != 8 && bits != 24)) {
        return std::nullopt; // RLE and other encodings are not read
    }

    // The palette sits between the headers (and masks) and the pixel data.
    std::array<std::array<std::uint8_t, 3>, 256> palette {};
    if (bits <= 8) {
        // A colour count of zero, or one above what the bit depth can index, means the full 2^bits
        // entries.
        std::size_t count = colours == 0 || colours > (1u << bits) ? (1u << bits) : colours;
        std::size_t at = 14 + headerSize;
        // Writers that leave out unused entries still place the pixels after the ones they wrote.
        if (dataOffset >= at)
            count = std::min<std::size_t>(count, (dataOffset - at) / paletteEntry);
        for (std::size_t i = 0; i < count; ++i, at += paletteEntry) {
            if (at + 3 > b.size())
                return std::nullopt;
            // Entries are stored blue, green, red. Indices beyond the entries read stay black,
            // because the palette starts zero-filled.
            palette[i] = { b[at + 2], b[at + 1], b[at] };
        }
    }

    // Each row is padded to a multiple of 4 bytes: 24 bits at width 3 gives (72 + 31) / 32 * 4 =
    // 12 bytes, and 1 bit at width 10 gives 4 bytes.
    const std::size_t stride = static_cast<std::size_t>((width * bits + 31) / 32) * 4;
    // Dividing the remaining bytes by the stride, instead of multiplying stride by height, keeps
    // this check free of overflow.
    if (dataOffset > b.size() || (b.size() - dataOffset) / stride < static_cast<std::size_t>(height))
        return std::nullopt;

    RgbImage image(static_cast<int>(width), static_cast<int>(height));
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]);
    for (std::int64_t y = 0; y < height; ++y) {
        const std::uint8_t* src
            = b.data() + dataOffset + static_cast<std::size_t>(topDown ? y : height - 1 - y) * stride;
        std::uint8_t* out = image.row(static_cast<int>(y));
        for (std::int64_t x = 0; x < width; ++x, out += 3) {
            switch (bits) {
            case 1:
            case 4:
            case 8: {
                const std::size_t bit = static_cast<std::size_t>(x) * bits;
                // Pixels pack from the most significant bit: with 4 bits at x = 3, bit is 12, so
                // the low nibble of byte 1 is taken.
                const unsigned index = (src[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                out[0] = palette[index][0];
                out[1] = palette[index][1];
                out[2] = palette[index][2];
                break;
            }
            case 16: {
                const std::uint32_t p = src[x * 2] | src[x * 2 + 1] << 8;
                out[0] = red(p);
                out[1] = green(p);
                out[2] = blue(p);
                break;
            }
            case 24:
                out[0] = src[x * 3 + 2];
                out[1] = src[x * 3 + 1];
                out[2] = src[x * 3];
                break;
            case 32: {
                const std::uint32_t p = static_cast<std::uint32_t>(src[x * 4]) | src[x * 4 + 1] << 8
                    | src[x * 4 + 2] << 16 | static_cast<std::uint32_t>(src[x * 4 + 3]) << 24;
                out[0] = red(p);
                out[1] = green(p);
                out[2] = blue(p);
                break;
            }
            }
        }
    }
    return image;
}

std::vector<std::uint8_t> encodeBmp(const RgbImage& image)
{
    // An image whose pixel buffer does not match its size gives an empty result instead of a file.
    if (image.isNull()
        || image.pixels.size()
            != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3)
        return {};
    // Example: width 1 gives 3 pixel bytes and a stride of 4, so each row gets one zero byte of
    // padding.
    const std::size_t stride = (static_cast<std::size_t>(image.width) * 3 + 3) / 4 * 4;
    const std::size_t dataSize = stride * static_cast<std::size_t>(image.height);
    // The file header's size field is 32 bits, so larger images are refused.
    if (dataSize + 54 > 0xFFFFFFFFu)
        return {};
    std::vector<std::uint8_t> out;
    out.reserve(54 + dataSize);
    out.push_back('B');
    out.push_back('M');
    put32(out, static_cast<std::uint32_t>(54 + dataSize));
    put32(out, 0); // reserved
    put32(out, 54); // pixel data offset
    put32(out, 40); // BITMAPINFOHEADER
    put32(out, static_cast<std::uint32_t>(image.width));
    put32(out, static_cast<std::uint32_t>(image.height)); // positive: bottom-up
    put16(out, 1); // planes
    put16(out, 24);
    put32(out, kRgb);
    put32(out, static_cast<std::uint32_t>(dataSize));
    put32(out, 2835); // 72 dpi
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    // Rows are written from the bottom, matching the positive height, with each pixel reordered to
    // blue, green, red.
    for (int y = image.height - 1; y >= 0; --y) {
        const std::uint8_t* row = image.row(y);
        for (int x = 0; x < image.width; ++x) {
            out.push_back(row[x * 3 + 2]);
            out.push_back(row[x * 3 + 1]);
            out.push_back(row[x * 3]);
        }
        out.resize(out.size() + stride - static_cast<std::size_t>(image.width) * 3, 0);
    }
    return out;
}

} // namespace hc::platform
