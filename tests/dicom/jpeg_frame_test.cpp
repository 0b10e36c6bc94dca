/*
 * Tests baselineFrame, which reads a JPEG's frame header to give the image attributes of a DICOM
 * object, and gives nothing for data that is not baseline or cannot be read. It also tests
 * ageString, which builds a DICOM Age String from the form's age and unit index. The test JPEGs
 * come from encoding a uniform grey image.
 */
#include "dicom/jpeg_frame.h"
#include "dicom/store.h"
#include "platform/imaging.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace hc;

std::vector<std::uint8_t> jpegOf(int width, int height, bool fullChroma)
{
    platform::RgbImage image(width, height);
    std::fill(image.pixels.begin(), image.pixels.end(), std::uint8_t { 0x80 });
    // fullChroma asks the encoder for no chroma subsampling, which baselineFrame reports as
    // YBR_FULL instead of YBR_FULL_422.
    return platform::encodeJpeg(image, 75, { 0, fullChroma });
}

// The marker byte of the frame header, to turn it into another process.
std::size_t frameMarkerAt(const std::vector<std::uint8_t>& jpeg)
{
    // The search starts after the two-byte start-of-image marker and returns the index of the 0xC0
    // byte. Since that index is never below 3, a return of 0 means not found.
    for (std::size_t i = 2; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0)
            return i + 1;
    }
    return 0;
}

TEST(JpegFrame, SizesAndPhotometricInterpretationFromTheFrameHeader)
{
    const auto subsampled = dicom::baselineFrame(jpegOf(640, 480, false));
    ASSERT_TRUE(subsampled);
    EXPECT_EQ(subsampled->rows, 480);
    EXPECT_EQ(subsampled->columns, 640);
    EXPECT_EQ(subsampled->samplesPerPixel, 3);
    EXPECT_EQ(subsampled->photometricInterpretation, "YBR_FULL_422");

    const auto full = dicom::baselineFrame(jpegOf(33, 17, true));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->rows, 17);
    EXPECT_EQ(full->columns, 33);
    EXPECT_EQ(full->photometricInterpretation, "YBR_FULL");
}

TEST(JpegFrame, OnlyBaselineCanGoAsItIs)
{
    std::vector<std::uint8_t> progressive = jpegOf(64, 64, false);
    const std::size_t marker = frameMarkerAt(progressive);
    ASSERT_NE(marker, 0u);
    // 0xC2 marks a progressive frame in JPEG, which cannot be sent as baseline.
    progressive[marker] = 0xC2;
    EXPECT_FALSE(dicom::baselineFrame(progressive));

    const std::vector<std::uint8_t> whole = jpegOf(64, 64, false);
    // Ends the data just before the frame marker's 0xFF, so no frame header can be found.
    EXPECT_FALSE(dicom::baselineFrame(std::span(whole).first(marker - 1))) << "cut before its frame header";
    EXPECT_FALSE(dicom::baselineFrame(std::vector<std::uint8_t> { 'B', 'M', 0, 0, 0, 0 }));
    EXPECT_FALSE(dicom::baselineFrame({}));
}

TEST(AgeString, FromTheFormsAgeAndUnit)
{
    const std::tuple<std::string, int, std::string> cases[] = {
        { "46", 0, "046Y" },
        { "6", 1, "006M" },
        { "10", 2, "010D" },
        { "120", 0, "120Y" },
        { "", 0, "" },
        { "1000", 0, "" },
        { "4岁", 0, "" },
        { "46", 3, "" },
    };
    // Unit 0 gives Y, 1 gives M and 2 gives D, with the number zero-padded to three digits ("6"
    // with unit 1 gives "006M"). An empty age, more than three digits, a non-digit or an unknown
    // unit gives an empty string.
    for (const auto& [age, unit, expected] : cases)
        EXPECT_EQ(dicom::ageString(age, unit), expected) << age << " " << unit;
}

} // namespace
