/*
 * Checks how report pictures are fitted and composed on the report canvas. fitRect and fitPicture
 * scale a picture to fit whole and centre it on white. A ReportPictures holds at most two
 * pictures: it places a new one on a chosen side, drops the oldest when a third arrives, and
 * removes one when a half of the visible view is clicked. onCanvas sizes the canvas before any
 * picture is placed; a later size applies only once the canvas is emptied. Colours are compared as
 * "r,g,b" strings so a failure prints readable values.
 */
#include "report/report_pictures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace hc::report {
namespace {

using platform::RgbImage;

// Fills every RGB triple with one colour; pixels holds three bytes per pixel, row after row.
RgbImage solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    RgbImage image(w, h);
    for (std::size_t i = 0; i < image.pixels.size(); i += 3) {
        image.pixels[i] = r;
        image.pixels[i + 1] = g;
        image.pixels[i + 2] = b;
    }
    return image;
}

// The colour at (x, y) as "r,g,b".
std::string at(const RgbImage& image, int x, int y)
{
    const std::uint8_t* p = image.row(y) + x * 3;
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

const std::string white = "255,255,255";
const std::string red = "255,0,0";
const std::string green = "0,255,0";
const std::string blue = "0,0,255";

// Small layout, video-frame mode.
const ReportCanvas kCanvas { 918, 358, 457 };
// Clicks are given in a view 472 pixels wide, and x 236, the middle, counts as the left half.
const int kVisibleWidth = 472;

ReportPictures onCanvas(const ReportCanvas& canvas = kCanvas)
{
    ReportPictures p;
    p.resizeCanvas(canvas);
    return p;
}

TEST(ReportPictures, FitDrawsWholeAndCentred)
{
    // Height limits here: the scale is 576 / 576 = 1, and x = (1477 − 720) / 2 = 378.5, kept as
    // 378.
    EXPECT_EQ(fitRect(720, 576, 1477, 576), (FitRect { 378, 0, 720, 576 }));
    // Width limits here: 343 × 457 / 458 ≈ 342.25, so the height is 342 and y = (358 − 342) / 2 =
    // 8.
    EXPECT_EQ(fitRect(458, 343, 457, 358), (FitRect { 0, 8, 457, 342 }));
    EXPECT_EQ(fitRect(100, 100, 100, 100), (FitRect { 0, 0, 100, 100 }));

    const RgbImage fitted = fitPicture(solid(720, 576, 255, 0, 0), 1477, 576);
    ASSERT_EQ(fitted.width, 1477);
    // Red spans columns 378 to 378 + 720 − 1 = 1097, with white on each side.
    EXPECT_EQ(at(fitted, 377, 300), white);
    EXPECT_EQ(at(fitted, 378, 300), red);
    EXPECT_EQ(at(fitted, 1097, 300), red);
    EXPECT_EQ(at(fitted, 1098, 300), white);
    // Data that is not a picture leaves the canvas white.
    const RgbImage blank = fitPicture(RgbImage {}, 20, 10);
    EXPECT_EQ(blank.width, 20);
    EXPECT_EQ(at(blank, 10, 5), white);
}

TEST(ReportPictures, SecondPictureOnTheRightGoesIntoTheRightHalfSlot)
{
    ReportPictures p = onCanvas();
    placePicture(p, solid(458, 343, 255, 0, 0), PictureSide::Left);
    EXPECT_EQ(p.count, 1);
    EXPECT_EQ(p.placement, PicturePlacement::Single);
    // One picture is shown from its own data, the report canvas holds it fitted.
    EXPECT_EQ(p.shown().width, 458);
    // The composition keeps the canvas width of 918 even while only one picture is shown.
    EXPECT_EQ(p.composition.width, 918);

    placePicture(p, solid(458, 343, 0, 255, 0), PictureSide::Right);
    EXPECT_EQ(p.count, 2);
    EXPECT_EQ(p.placement, PicturePlacement::NewOnRight);
    const RgbImage& c = p.composition;
    ASSERT_EQ(c.width, 918);
    ASSERT_EQ(c.height, 358);
    // With two pictures the shown image is the composition itself, checked by address.
    EXPECT_EQ(&p.shown(), &p.composition);
    // First into the left slot at x 0 (fitted 457 x 342 at y 8), second at x 462.
    EXPECT_EQ(at(c, 0, 8), red);
    EXPECT_EQ(at(c, 0, 7), white);
    EXPECT_EQ(at(c, 456, 100), red);
    EXPECT_EQ(at(c, 461, 100), white);
    EXPECT_EQ(at(c, 462, 100), green);
    EXPECT_EQ(at(c, 917, 100), green);
}

TEST(ReportPictures, ThirdPicturePushesTheOldestOut)
{
    ReportPictures p = onCanvas();
    placePicture(p, solid(458, 343, 255, 0, 0), PictureSide::Left);
    placePicture(p, solid(458, 343, 0, 255, 0), PictureSide::Right);
    placePicture(p, solid(458, 343, 0, 0, 255), PictureSide::Left);
    // The count stays at two: red, the oldest, is gone, blue takes the left and green keeps the
    // right.
    EXPECT_EQ(p.count, 2);
    EXPECT_EQ(p.placement, PicturePlacement::NewOnLeft);
    EXPECT_EQ(at(p.composition, 100, 100), blue);
    EXPECT_EQ(at(p.composition, 700, 100), green);
}

struct RemoveCase {
    const char* name;
    PictureSide secondSide;
    // The click's x in the 472-wide view.
    int x;
    std::string left; // colour left of the single remaining picture's centre
};

TEST(ReportPictures, DoubleClickRemovesThePictureOnTheClickedHalf)
{
    // Red first, green second; what remains is drawn alone across the canvas.
    const RemoveCase cases[] = {
        { "newer on right, click right: older stays", PictureSide::Right, 400, red },
        { "newer on right, click left: newer stays", PictureSide::Right, 10, green },
        { "newer on left, click left: older stays", PictureSide::Left, 10, red },
        { "newer on left, click right: newer stays", PictureSide::Left, 471, green },
        { "centre column counts as left", PictureSide::Right, 236, green },
    };
    for (const RemoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReportPictures p = onCanvas();
        placePicture(p, solid(458, 343, 255, 0, 0), PictureSide::Left);
        placePicture(p, solid(458, 343, 0, 255, 0), c.secondSide);
        // The click picks a half of the view. Which picture lives in that half depends on the side
        // the newer one was placed on, as the case names give.
        removeHalf(p, c.x, kVisibleWidth);
        EXPECT_EQ(p.count, 1);
        EXPECT_EQ(p.placement, PicturePlacement::Single);
        // (459, 179) is the canvas centre, 918 / 2 and 358 / 2. shown() holds the remaining
        // picture alone, so its corner has the same colour.
        EXPECT_EQ(at(p.composition, 459, 179), c.left);
        EXPECT_EQ(at(p.shown(), 0, 0), c.left);
    }
}

TEST(ReportPictures, SinglePictureGoesWhereverTheClickAndClearEmpties)
{
    // A lone picture is removed by a click anywhere, at either edge or in the middle.
    for (int x : { 0, 236, 471 }) {
        ReportPictures p = onCanvas();
        placePicture(p, solid(458, 343, 255, 0, 0), PictureSide::Right);
        removeHalf(p, x, kVisibleWidth);
        EXPECT_TRUE(p.empty());
        EXPECT_TRUE(p.shown().isNull());
        EXPECT_EQ(at(p.composition, 459, 179), white);
    }
    ReportPictures p = onCanvas();
    // Removing from an empty set changes nothing.
    removeHalf(p, 10, kVisibleWidth); // nothing there: nothing breaks
    EXPECT_TRUE(p.empty());
    placePicture(p, solid(458, 343, 255, 0, 0), PictureSide::Right);
    placePicture(p, solid(458, 343, 0, 255, 0), PictureSide::Right);
    // clear removes both pictures but keeps the canvas 918 wide and white.
    p.clear();
    EXPECT_TRUE(p.empty());
    EXPECT_EQ(p.composition.width, 918);
    EXPECT_EQ(at(p.composition, 100, 100), white);
}

// The canvas is white before any picture and after all are gone, at whatever
// size the capture geometry gave it last; pictures already composed keep theirs.
TEST(ReportPictures, EmptyCanvasIsWhiteAtItsCurrentSize)
{
    ReportPictures p;
    EXPECT_TRUE(p.composition.isNull()); // no size yet: nothing to hold
    p.resizeCanvas(kCanvas);
    EXPECT_EQ(p.composition.width, 918);
    EXPECT_EQ(p.composition.height, 358);
    EXPECT_EQ(at(p.composition, 917, 357), white);

    placePicture(p, solid(458, 343, 255, 0, 0), PictureSide::Left);
    // A new size given while a picture is composed leaves the composition at 918, with the red
    // picture in place.
    p.resizeCanvas({ 1477, 576, 735 });
    EXPECT_EQ(p.composition.width, 918);
    EXPECT_EQ(at(p.composition, 459, 179), red);

    // After clear, the latest size, 1477 × 576, takes effect.
    p.clear();
    EXPECT_EQ(p.composition.width, 1477);
    EXPECT_EQ(p.composition.height, 576);
    EXPECT_EQ(at(p.composition, 700, 300), white);
}

TEST(ReportPictures, OnlyPictureReplacesBoth)
{
    ReportPictures p = onCanvas();
    placePicture(p, solid(458, 343, 255, 0, 0), PictureSide::Left);
    placePicture(p, solid(458, 343, 0, 255, 0), PictureSide::Right);
    p.resizeCanvas({ 1477, 576, 735 });
    // The only picture drops both earlier ones, previous included, and is fitted to the 1477 × 576
    // canvas at x 378, as fitRect gives.
    setOnlyPicture(p, solid(720, 576, 0, 0, 255));
    EXPECT_EQ(p.count, 1);
    EXPECT_TRUE(p.previous.isNull());
    EXPECT_EQ(at(p.composition, 378, 0), blue);
    EXPECT_EQ(at(p.composition, 377, 0), white);
}

TEST(ReportPictures, DataThatIsNoPictureTakesItsPlaceAndShowsNothing)
{
    const std::string text = "not a picture";
    const RgbImage none
        = pictureFromBytes(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    EXPECT_TRUE(none.isNull());
    ReportPictures p = onCanvas();
    placePicture(p, solid(458, 343, 255, 0, 0), PictureSide::Left);
    // A null picture still takes a slot and counts as the second, but its half stays white.
    placePicture(p, none, PictureSide::Right);
    EXPECT_EQ(p.count, 2);
    EXPECT_EQ(at(p.composition, 100, 100), red);
    EXPECT_EQ(at(p.composition, 700, 100), white);

    const std::vector<std::uint8_t> bmp = platform::encodeBmp(solid(4, 3, 0, 0, 255));
    // BMP bytes decode back to the same 4 × 3 pixels.
    EXPECT_EQ(pictureFromBytes(bmp), solid(4, 3, 0, 0, 255));
}

} // namespace
} // namespace hc::report
