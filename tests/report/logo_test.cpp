/*
 * Tests the logo pieces of the report: the placement rows that step typed offsets and store them
 * as hundredths of a millimetre, the decoding of user pictures by their content rather than by
 * their file name, and the choice between the built-in emblem, a user picture and no logo. A small
 * GIF is built in memory with giflib, so the decoder can be checked against known pixels in both
 * plain and interlaced form.
 */
#include "report/logo.h"
#include "report/logo_placement.h"
#include "report/picture_decoding.h"

#include "platform/imaging.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstring>
#include <fstream>

namespace {

using namespace hc::report;

// ---- the placement rows

struct StepCase {
    // Text currently in the row, which may not be a number.
    const char* text;
    // Amount added per press, in millimetres.
    double step;
    // Text expected in the row after the step.
    const char* shown;
    // What hundredthsIn gives for the shown text.
    int stored;
};

class PlacementRow : public testing::TestWithParam<StepCase> { };

TEST_P(PlacementRow, StepsShowAndStore)
{
    const StepCase& c = GetParam();
    const std::string shown = steppedText(c.text, c.step);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(hundredthsIn(shown), c.stored);
}

// Unparsable text counts as 0 before the step, and spaces inside a number are ignored. Decimal
// steps land on exact decimal text, for example 0.2 + 0.1 shows as 0.3.
INSTANTIATE_TEST_SUITE_P(Table, PlacementRow,
    testing::Values(StepCase { "0", 1, "1", 100 }, StepCase { "2", 1, "3", 300 }, // 右移 three times from 0
        StepCase { "0", -1, "-1", -100 }, StepCase { " 1 . 5", 1, "2.5", 250 }, StepCase { "abc", 1, "1", 100 },
        StepCase { "0.2", 0.1, "0.3", 30 }, StepCase { "0.3", -0.1, "0.2", 20 }, StepCase { "-0.05", 0.1, "0.05", 5 },
        StepCase { "0.1", -0.1, "0", 0 }, StepCase { "1.5", 0, "1.5", 150 }));

TEST(PlacementRow, TypedTextIsStoredAsHundredthsTruncated)
{
    EXPECT_EQ(hundredthsIn("1.5"), 150); // 增宽 1.5 mm: the printed logo is 16.5 mm wide
    EXPECT_EQ(hundredthsIn("0.29"), 29);
    // Extra digits are cut rather than rounded: 1.239 mm is 123.9 hundredths and is stored as 123,
    // and negative values are also cut toward zero.
    EXPECT_EQ(hundredthsIn("1.239"), 123);
    EXPECT_EQ(hundredthsIn("-1.239"), -123);
    EXPECT_EQ(hundredthsIn("１.５"), 150); // typed in full-width mode
    // Anything other than an optional sign, digits and one decimal point reads as 0, including
    // units, exponents, hex and comma decimals.
    for (const char* notANumber : { "", "-", ".", "1.5mm", "1e3", "nan", "inf", "0x10", "1,5" })
        EXPECT_EQ(hundredthsIn(notANumber), 0) << notANumber;
    // A value beyond int range saturates at the maximum instead of wrapping.
    EXPECT_EQ(hundredthsIn("99999999999999999999"), std::numeric_limits<int>::max());
}

TEST(PlacementRow, StoredValuesShowInMillimetres)
{
    // Trailing zeros and a bare decimal point are dropped, so 300 hundredths shows as 3.
    EXPECT_EQ(textOfHundredths(0), "0");
    EXPECT_EQ(textOfHundredths(150), "1.5");
    EXPECT_EQ(textOfHundredths(300), "3");
    EXPECT_EQ(textOfHundredths(-5), "-0.05");
}

// ---- pictures by content

// A 3 × 2 GIF: red, green, transparent / blue, white, black; optionally interlaced.
std::vector<std::uint8_t> smallGif(bool interlaced)
{
    // giflib output callback: it appends each chunk to the vector passed as UserData and reports
    // every byte as written.
    struct Sink {
        static int write(GifFileType* gif, const GifByteType* data, int length)
        {
            auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
            out->insert(out->end(), data, data + length);
            return length;
        }
    };
    std::vector<std::uint8_t> bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, Sink::write, &error);
    // Six colours are used, and the map is padded to eight because GIF colour tables have
    // power-of-two sizes.
    const GifColorType colours[8] = { { 255, 0, 0 }, { 0, 255, 0 }, { 9, 9, 9 }, { 0, 0, 255 },
        { 255, 255, 255 }, { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 } };
    ColorMapObject* map = GifMakeMapObject(8, colours);
    // GIF89a is required for the graphics control extension written below.
    EGifSetGifVersion(gif, true);
    // The screen is 3 × 2 with 3 bits of colour resolution, background index 4 and the global map.
    EGifPutScreenDesc(gif, 3, 2, 3, 4, map);
    // No disposal, no user input, no delay and transparent index 2, so the third pixel of the top
    // row is transparent.
    GraphicsControlBlock gcb { 0, false, 0, 2 };
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
    // For two rows the interlaced order, row 0 then row 1, is the same as the plain order, so the
    // same EGifPutLine calls serve both cases.
    EGifPutImageDesc(gif, 0, 0, 3, 2, interlaced, nullptr);
    GifPixelType row0[3] = { 0, 1, 2 };
    GifPixelType row1[3] = { 3, 4, 5 };
    EGifPutLine(gif, row0, 3);
    EGifPutLine(gif, row1, 3);
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return bytes;
}

TEST(LogoPicture, GifDecodesWithTransparentPixelsWhite)
{
    for (const bool interlaced : { false, true }) {
        const auto image = decodePicture(smallGif(interlaced));
        ASSERT_TRUE(image) << interlaced;
        ASSERT_EQ(image->width, 3);
        ASSERT_EQ(image->height, 2);
        // Three bytes per pixel, row by row: the transparent pixel decodes as white, not as the
        // dark colour at index 2.
        const std::vector<std::uint8_t> expected { 255, 0, 0, 0, 255, 0, 255, 255, 255, 0, 0, 255, 255, 255, 255, 0,
            0, 0 };
        EXPECT_EQ(image->pixels, expected) << interlaced;
    }
}

TEST(LogoPicture, KindIsToldByContentAndDamageGivesNothing)
{
    hc::platform::RgbImage red(4, 4);
    for (std::size_t i = 0; i < red.pixels.size(); i += 3)
        red.pixels[i] = 255;
    // Output from the platform encoders decodes whatever format it carries.
    EXPECT_TRUE(decodePicture(hc::platform::encodeBmp(red)));
    EXPECT_TRUE(decodePicture(hc::platform::encodeJpeg(red, 90)));

    std::vector<std::uint8_t> gif = smallGif(false);
    // Half of a valid GIF must give no image.
    const std::vector<std::uint8_t> cut(gif.begin(), gif.begin() + static_cast<long>(gif.size()) / 2);
    EXPECT_FALSE(decodePicture(cut));
    const std::string text = "GIF89a but not a picture";
    // A correct signature with no picture after it is refused.
    EXPECT_FALSE(decodePicture(std::vector<std::uint8_t>(text.begin(), text.end())));
    EXPECT_FALSE(decodePicture({}));
    // A screen that announces an absurd size is refused before anything is allocated.
    gif[6] = gif[7] = gif[8] = gif[9] = 0xFF;
    EXPECT_FALSE(decodePicture(gif));
}

TEST(LogoPicture, ChoiceGivesEmblemUserPictureOrNothing)
{
    const QImage emblem = builtInEmblem();
    // The built-in emblem is 106 pixels square on a white ground.
    ASSERT_EQ(emblem.size(), QSize(106, 106));
    EXPECT_EQ(emblem.pixelColor(2, 2), QColor(Qt::white));
    // Four hearts point inward: red near the middle and in the lobes of every
    // arm, white in the corners.
    for (const QPoint at : { QPoint(53, 45), QPoint(66, 17), QPoint(89, 66), QPoint(40, 89), QPoint(17, 40) }) {
        // Red is tested as high red and low green, which leaves room for anti-aliased edges.
        EXPECT_GT(emblem.pixelColor(at).red(), 150) << at.x() << "," << at.y();
        EXPECT_LT(emblem.pixelColor(at).green(), 80) << at.x() << "," << at.y();
    }
    EXPECT_EQ(emblem.pixelColor(100, 100), QColor(Qt::white));

    QTemporaryDir dir;
    const std::filesystem::path file = dir.filePath(QStringLiteral("标志图片.bmp")).toStdString();
    {
        std::ofstream out(file, std::ios::binary); // a GIF under the BMP name
        const auto gif = smallGif(false);
        out.write(reinterpret_cast<const char*>(gif.data()), static_cast<std::streamsize>(gif.size()));
    }
    // The GIF content is decoded despite the .bmp name, which gives its 3 × 2 size.
    EXPECT_EQ(loadLogo(LogoChoice::UserPicture, file).size(), QSize(3, 2));
    // BuiltIn ignores the file and gives the emblem.
    EXPECT_EQ(loadLogo(LogoChoice::BuiltIn, file).size(), QSize(106, 106));
    EXPECT_TRUE(loadLogo(LogoChoice::None, file).isNull());
    // A missing file gives a null image, not the emblem.
    EXPECT_TRUE(loadLogo(LogoChoice::UserPicture, file.parent_path() / "missing.bmp").isNull());
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << "not a picture";
    }
    // Content that cannot be decoded also gives null, with no fallback.
    EXPECT_TRUE(loadLogo(LogoChoice::UserPicture, file).isNull());

    // The stored setting texts map onto the three choices.
    EXPECT_EQ(logoChoiceOf("默认"), LogoChoice::BuiltIn);
    EXPECT_EQ(logoChoiceOf("自选"), LogoChoice::UserPicture);
    EXPECT_EQ(logoChoiceOf("不显"), LogoChoice::None);
}

} // namespace
