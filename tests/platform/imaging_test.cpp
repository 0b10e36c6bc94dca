#include "platform/imaging.h"

#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include <jpeglib.h>

namespace hc::platform {
namespace {

RgbImage gradient(int w, int h)
{
    RgbImage image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = image.row(y) + x * 3;
            p[0] = static_cast<std::uint8_t>(x * 255 / std::max(1, w - 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / std::max(1, h - 1));
            p[2] = 128;
        }
    }
    return image;
}

double meanError(const RgbImage& a, const RgbImage& b)
{
    double sum = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        sum += std::abs(int(a.pixels[i]) - int(b.pixels[i]));
    return sum / static_cast<double>(a.pixels.size());
}

// A greyscale JPEG written with libjpeg directly.
std::vector<std::uint8_t> greyJpeg(int w, int h)
{
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = w;
    info.image_height = h;
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w), 200);
    while (info.next_scanline < info.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

TEST(Jpeg, RoundTripKeepsSizeAndColours)
{
    for (const auto& [w, h] : { std::pair { 1, 1 }, { 37, 23 }, { 472, 184 } }) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const RgbImage image = gradient(w, h);
        const auto bytes = encodeJpeg(image, 75);
        ASSERT_GE(bytes.size(), 4u);
        EXPECT_EQ(bytes[0], 0xFF);
        EXPECT_EQ(bytes[1], 0xD8);
        const auto decoded = decodeJpeg(bytes);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width, w);
        EXPECT_EQ(decoded->height, h);
        EXPECT_LT(meanError(image, *decoded), 4.0);
    }
}

TEST(Jpeg, QualityGovernsSize)
{
    const RgbImage image = gradient(200, 150);
    EXPECT_LT(encodeJpeg(image, 30).size(), encodeJpeg(image, 75).size());
    EXPECT_LT(encodeJpeg(image, 75).size(), encodeJpeg(image, 100).size());
    EXPECT_TRUE(encodeJpeg(RgbImage(), 75).empty());
    RgbImage broken(4, 4);
    broken.pixels.resize(5);
    EXPECT_TRUE(encodeJpeg(broken, 75).empty());
}

TEST(Jpeg, GreyPicturesDecodeToRgb)
{
    const auto decoded = decodeJpeg(greyJpeg(16, 8));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 16);
    const std::uint8_t* p = decoded->row(3) + 5 * 3;
    EXPECT_NEAR(p[0], 200, 2);
    EXPECT_EQ(p[0], p[1]);
    EXPECT_EQ(p[1], p[2]);
}

TEST(Jpeg, WhatIsNotAJpegDecodesToNothing)
{
    const auto good = encodeJpeg(gradient(64, 48), 75);
    std::mt19937 random(3);
    std::vector<std::uint8_t> noise(4000);
    for (auto& b : noise)
        b = static_cast<std::uint8_t>(random());
    std::vector<std::uint8_t> soiNoise = noise;
    soiNoise[0] = 0xFF;
    soiNoise[1] = 0xD8;
    soiNoise[2] = 0xFF;
    std::vector<std::uint8_t> huge = good;
    // SOF0 height and width (after FF C0, length, precision) set to 65535.
    for (std::size_t i = 0; i + 8 < huge.size(); ++i) {
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            huge[i + 5] = huge[i + 6] = huge[i + 7] = huge[i + 8] = 0xFF;
            break;
        }
    }
    const RgbImage bmpSource = gradient(3, 3);
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        { "empty", {} },
        { "one byte", { 0xFF } },
        { "SOI only", { 0xFF, 0xD8 } },
        { "SOI and EOI", { 0xFF, 0xD8, 0xFF, 0xD9 } },
        { "noise", noise },
        { "noise after SOI", soiNoise },
        { "header cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 20) },
        { "absurd size", huge },
        { "a BMP", encodeBmp(bmpSource) },
        { "a PNG signature", { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(decodeJpeg(c.bytes));
        std::vector<std::uint8_t> buffer;
        int width = 0;
        EXPECT_FALSE(decodeJpegRows(
            c.bytes,
            [&](int w, int h) {
                width = w;
                buffer.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
                return true;
            },
            [&](int y) {
                return buffer.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
            }));
    }
}

TEST(Jpeg, DecodingIntoRowsOfTheCallersBuffer)
{
    const RgbImage source = gradient(40, 30);
    const auto jpeg = encodeJpeg(source, 90);
    RgbImage target;
    ASSERT_TRUE(decodeJpegRows(
        jpeg,
        [&target](int w, int h) {
            target = RgbImage(w, h);
            return true;
        },
        [&target](int y) { return target.row(y); }));
    EXPECT_EQ(target, *decodeJpeg(jpeg));

    // A buffer that cannot be had stops the decode before any row is written.
    bool wroteARow = false;
    EXPECT_FALSE(decodeJpegRows(
        jpeg, [](int, int) { return false; },
        [&wroteARow](int) {
            wroteARow = true;
            return static_cast<std::uint8_t*>(nullptr);
        }));
    EXPECT_FALSE(wroteARow);
}

// Data that ends early or is damaged inside still gives a whole picture (the
// rest grey) or nothing; it never crashes.
TEST(Jpeg, DamagedDataNeverCrashes)
{
    const auto good = encodeJpeg(gradient(120, 90), 75);
    std::mt19937 random(11);
    for (int round = 0; round < 200; ++round) {
        std::vector<std::uint8_t> bytes = good;
        if (round % 2)
            bytes.resize(std::uniform_int_distribution<std::size_t>(2, good.size() - 1)(random));
        for (int i = 0; i < 1 + round % 7; ++i)
            bytes[std::uniform_int_distribution<std::size_t>(2, bytes.size() - 1)(random)] ^= 0x5A;
        const auto decoded = decodeJpeg(bytes);
        if (decoded) {
            EXPECT_EQ(decoded->pixels.size(), static_cast<std::size_t>(decoded->width) * decoded->height * 3);
        }
    }
}

// ---- BMP

std::uint8_t le(std::uint32_t v, int byte)
{
    return static_cast<std::uint8_t>(v >> (8 * byte));
}

// A BMP with a 40-byte header, written by hand for the decoder.
std::vector<std::uint8_t> handBmp(int w, int h, int bits, std::uint32_t compression,
    const std::vector<std::uint8_t>& extra, const std::vector<std::uint8_t>& rows)
{
    std::vector<std::uint8_t> out = { 'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0 };
    const std::uint32_t offset = 54 + static_cast<std::uint32_t>(extra.size());
    for (int i = 0; i < 4; ++i)
        out.push_back(le(offset, i));
    const std::uint32_t header[] = { 40, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h) };
    for (std::uint32_t v : header)
        for (int i = 0; i < 4; ++i)
            out.push_back(le(v, i));
    out.push_back(1);
    out.push_back(0);
    out.push_back(static_cast<std::uint8_t>(bits));
    out.push_back(0);
    for (int i = 0; i < 4; ++i)
        out.push_back(le(compression, i));
    out.resize(54, 0);
    out.insert(out.end(), extra.begin(), extra.end());
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

TEST(Bmp, RoundTripIsExactForEveryRowPadding)
{
    for (int w = 1; w <= 5; ++w) {
        SCOPED_TRACE(w);
        const RgbImage image = gradient(w, 3);
        const auto bytes = encodeBmp(image);
        const std::size_t stride = (w * 3 + 3) / 4 * 4;
        ASSERT_EQ(bytes.size(), 54 + stride * 3);
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[28], 24) << "24 bits a pixel";
        EXPECT_EQ(bytes[10], 54) << "pixel data right after the headers";
        const auto decoded = decodeBmp(bytes);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, image);
    }
}

TEST(Bmp, ReadsTheCommonKinds)
{
    // Each picture is 2 x 2: top row red, green; bottom row blue, white.
    const std::vector<std::uint8_t> palette
        = { 0, 0, 255, 0, /**/ 0, 255, 0, 0, /**/ 255, 0, 0, 0, /**/ 255, 255, 255, 0 };
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        { "24-bit bottom-up",
            handBmp(2, 2, 24, 0, {}, { 255, 0, 0, 255, 255, 255, 0, 0, /**/ 0, 0, 255, 0, 255, 0, 0, 0 }) },
        { "24-bit top-down",
            handBmp(2, -2, 24, 0, {}, { 0, 0, 255, 0, 255, 0, 0, 0, /**/ 255, 0, 0, 255, 255, 255, 0, 0 }) },
        { "32-bit",
            handBmp(2, 2, 32, 0, {}, { 255, 0, 0, 0, 255, 255, 255, 0, /**/ 0, 0, 255, 0, 0, 255, 0, 0 }) },
        { "8-bit palette", handBmp(2, 2, 8, 0, palette, { 2, 3, 0, 0, /**/ 0, 1, 0, 0 }) },
        { "4-bit palette", handBmp(2, 2, 4, 0, palette, { 0x23, 0, 0, 0, /**/ 0x01, 0, 0, 0 }) },
        { "16-bit 5-5-5", handBmp(2, 2, 16, 0, {}, { 0x1F, 0x00, 0xFF, 0x7F, /**/ 0x00, 0x7C, 0xE0, 0x03 }) },
    };
    RgbImage expected(2, 2);
    expected.pixels = { 255, 0, 0, 0, 255, 0, /**/ 0, 0, 255, 255, 255, 255 };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto decoded = decodeBmp(c.bytes);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, expected);
    }
}

TEST(Bmp, WhatIsNotABmpDecodesToNothing)
{
    const auto good = encodeBmp(gradient(4, 4));
    auto patched = [&](std::size_t at, std::uint8_t value) {
        auto b = good;
        b[at] = value;
        return b;
    };
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        { "empty", {} },
        { "signature only", { 'B', 'M' } },
        { "cut in the pixels", std::vector<std::uint8_t>(good.begin(), good.end() - 5) },
        { "cut in the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 30) },
        { "odd header size", patched(14, 20) },
        { "zero width", patched(18, 0) },
        { "RLE8", handBmp(2, 2, 8, 1, std::vector<std::uint8_t>(1024), { 0, 0, 0, 0 }) },
        { "unknown depth", patched(28, 7) },
        { "huge", handBmp(60000, 60000, 24, 0, {}, {}) },
        { "data offset past the end", patched(11, 0x7F) },
        { "a JPEG", encodeJpeg(gradient(4, 4), 75) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(decodeBmp(c.bytes));
    }
}

TEST(Imaging, Files)
{
    hc::testing::TempFolder dir;
    const RgbImage image = gradient(31, 17);
    ASSERT_TRUE(writeBmpFile(dir / "临时图片.bmp", image));
    EXPECT_EQ(readBmpFile(dir / "临时图片.bmp"), image);
    ASSERT_TRUE(writeJpegFile(dir / "临时图片.jpg", image, 75));
    const auto jpeg = readJpegFile(dir / "临时图片.jpg");
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->width, 31);
    EXPECT_FALSE(readBmpFile(dir / "没有.bmp"));
    EXPECT_FALSE(readJpegFile(dir / "临时图片.bmp"));
}

} // namespace
} // namespace hc::platform
