/*
 * Checks the bridge between the platform's packed RGB images and QImage: copies in both
 * directions, JPEG decoding into a new QImage, and decoding into an existing one. gradient builds
 * a picture whose red follows x and green follows y, so a shifted or swapped copy shows as a
 * mismatch. Decoding into a target must reuse the target's buffer only when the size matches and
 * no other QImage shares it. Input that is not a usable JPEG must yield a null image or false,
 * never a picture.
 */
#include "report/qimage_bridge.h"

#include <gtest/gtest.h>

#include <QColor>

#include <algorithm>
#include <cstring>

namespace hc::report {
namespace {

using platform::RgbImage;

// Red runs 0–255 across x and green 0–255 down y; max(1, w − 1) keeps a one-pixel width or height
// from dividing by zero. For 31 × 17 the last pixel is 30 × 255 / 30 = 255 and 16 × 255 / 16 =
// 255.
RgbImage gradient(int w, int h)
{
    RgbImage image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Each row is reached through row(y), three bytes per pixel.
            std::uint8_t* p = image.row(y) + x * 3;
            p[0] = static_cast<std::uint8_t>(x * 255 / std::max(1, w - 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / std::max(1, h - 1));
            p[2] = 128;
        }
    }
    return image;
}

TEST(QImageBridge, CopiesBothWays)
{
    const RgbImage image = gradient(31, 17);
    const QImage q = toQImage(image);
    ASSERT_EQ(q.size(), QSize(31, 17));
    EXPECT_EQ(q.pixelColor(30, 16), QColor(255, 255, 128));
    EXPECT_EQ(fromQImage(q), image);
    // An ARGB32 source loses its alpha. The 3 × 2 result is 18 bytes: byte 0 is the first red and
    // byte 17 the last blue.
    QImage argb(3, 2, QImage::Format_ARGB32);
    argb.fill(QColor(10, 20, 30));
    const RgbImage fromArgb = fromQImage(argb);
    EXPECT_EQ(fromArgb.width, 3);
    EXPECT_EQ(fromArgb.pixels[0], 10);
    EXPECT_EQ(fromArgb.pixels[17], 30);
    // A null image maps to a null image in either direction.
    EXPECT_TRUE(toQImage(RgbImage()).isNull());
    EXPECT_TRUE(fromQImage(QImage()).isNull());
    EXPECT_FALSE(decodeJpegToQImage(platform::encodeJpeg(image, 75)).isNull());
}

TEST(QImageBridge, WhatIsNotAJpegGivesNoPicture)
{
    const auto good = platform::encodeJpeg(gradient(64, 48), 75);
    std::vector<std::uint8_t> huge = good;
    // SOF0 height and width (after FF C0, length, precision) set to 65535.
    for (std::size_t i = 0; i + 8 < huge.size(); ++i) {
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            huge[i + 5] = huge[i + 6] = huge[i + 7] = huge[i + 8] = 0xFF;
            break;
        }
    }
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        { "empty", {} },
        { "SOI and EOI", { 0xFF, 0xD8, 0xFF, 0xD9 } },
        { "header cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 20) },
        { "absurd size", huge },
        { "a BMP", platform::encodeBmp(gradient(3, 3)) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both entry points must refuse bad input: one by returning a null image, the other by
        // returning false.
        EXPECT_TRUE(decodeJpegToQImage(c.bytes).isNull());
        QImage target;
        EXPECT_FALSE(decodeJpegInto(c.bytes, target));
    }
}

TEST(QImageBridge, DecodingIntoAnImageReusesItsBufferOnlyWhenFree)
{
    const RgbImage source = gradient(64, 48);
    const auto jpeg = platform::encodeJpeg(source, 90);
    const RgbImage decoded = *platform::decodeJpeg(jpeg);
    QImage target;
    ASSERT_TRUE(decodeJpegInto(jpeg, target));
    ASSERT_EQ(target.format(), QImage::Format_RGB888);
    ASSERT_EQ(target.size(), QSize(64, 48));
    for (int y = 0; y < 48; ++y)
        ASSERT_EQ(std::memcmp(target.constScanLine(y), decoded.row(y), 64 * 3), 0) << y;

    const uchar* buffer = target.constBits();
    ASSERT_TRUE(decodeJpegInto(jpeg, target));
    EXPECT_EQ(target.constBits(), buffer) << "a free buffer of the same size is reused";

    // A picture still shown elsewhere is never overwritten.
    const QImage shown = target;
    const auto other = platform::encodeJpeg(RgbImage(64, 48), 90);
    ASSERT_TRUE(decodeJpegInto(other, target));
    EXPECT_NE(target.constBits(), shown.constBits());
    // Row 10 of the shared copy must still hold the first decode.
    EXPECT_EQ(std::memcmp(shown.constScanLine(10), decoded.row(10), 64 * 3), 0);

    // Another size takes another buffer.
    ASSERT_TRUE(decodeJpegInto(platform::encodeJpeg(gradient(30, 20), 90), target));
    EXPECT_EQ(target.size(), QSize(30, 20));
}

} // namespace
} // namespace hc::report
