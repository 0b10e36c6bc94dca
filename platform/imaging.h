#pragma once

// Pictures: JPEG through libjpeg-turbo, BMP by our own code. The decoders take
// untrusted bytes (stored pictures, files the user picks): anything that is not
// a picture they can read gives nullopt, never a crash and never a message on
// the console. (The bridge to QImage is report/qimage_bridge.h.)

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace hc::platform {

// 8-bit RGB, three bytes a pixel, rows top to bottom, no padding between rows.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    RgbImage() = default;
    RgbImage(int w, int h)
        : width(w)
        , height(h)
        , pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3)
    {
    }
    bool isNull() const { return width <= 0 || height <= 0; }
    std::uint8_t* row(int y)
    {
        return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
    }
    const std::uint8_t* row(int y) const
    {
        return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
    }
    bool operator==(const RgbImage&) const = default;
};

// The largest picture the decoders accept, in pixels (a guard against headers
// that announce absurd sizes).
inline constexpr std::int64_t kMaxPixels = std::int64_t(64) * 1024 * 1024;

// JPEG (baseline or progressive; grey, YCbCr or CMYK) to RGB.
std::optional<RgbImage> decodeJpeg(std::span<const std::uint8_t> bytes);
// The same decode into a buffer the caller keeps: `prepare(width, height)` makes
// room for the picture (false when it cannot), then `rowOf(y)` is row y, three
// bytes a pixel. Rows the data does not reach (a truncated file) are left black.
// False when the bytes are not a JPEG.
// With a size to show it in (width and height above 0), the picture is decoded
// at the smallest of libjpeg's scales 1/8, 1/4, 1/2 and 1 that still fills the
// part of that size it is shown in (kept in proportion): far less work for a
// large picture shown small.
bool decodeJpegRows(std::span<const std::uint8_t> bytes, const std::function<bool(int, int)>& prepare,
    const std::function<std::uint8_t*(int)>& rowOf, int showWidth = 0, int showHeight = 0);
struct JpegOptions {
    int dpi = 0; // the resolution written in the JFIF header; 0 says none
    bool fullChroma = false; // colour at every pixel (4:4:4) instead of every second (4:2:0)
};
// Baseline JPEG at the given quality (1-100); empty on failure.
std::vector<std::uint8_t> encodeJpeg(const RgbImage& image, int quality, JpegOptions options = {});

// BMP: uncompressed 1-, 4-, 8-bit palette, 16-, 24- and 32-bit pictures,
// bottom-up or top-down.
std::optional<RgbImage> decodeBmp(std::span<const std::uint8_t> bytes);
// 24-bit bottom-up BMP.
std::vector<std::uint8_t> encodeBmp(const RgbImage& image);

std::optional<RgbImage> readJpegFile(const std::filesystem::path& path);
bool writeJpegFile(const std::filesystem::path& path, const RgbImage& image, int quality);
std::optional<RgbImage> readBmpFile(const std::filesystem::path& path);
bool writeBmpFile(const std::filesystem::path& path, const RgbImage& image);

} // namespace hc::platform
