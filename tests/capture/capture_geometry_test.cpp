/*
 * Checks the geometry that turns a capture region, drawn over the preview, into pixel sizes and
 * rectangles on the device picture, and the bars that drag that region. computeCaptureGeometry is
 * checked for the capture, report and half-slot sizes on each hidden canvas. captureSourceRect and
 * cutCaptureRegion are checked for how the region is scaled onto the device and copied out of a
 * frame. barPosition, beginBarDrag and dragBar are checked for where the four bars sit and how a
 * drag is clamped: a drag is begun once with the press position, then fed each new mouse position
 * together with the current region.
 */
#include "capture/capture_geometry.h"
#include "capture/frame_grab.h"
#include "capture/region_bars.h"

#include <gtest/gtest.h>

namespace hc::capture {
namespace {

// One row of expectations: the device picture size, the region, which hidden canvas is used, and
// the sizes expected for the capture, the report and the half-slot.
struct GeometryCase {
    const char* name;
    PixelSize device;
    CaptureRegion region;
    PixelSize canvas;
    PixelSize capture;
    PixelSize report;
    PixelSize halfSlot;
};

TEST(CaptureGeometry, SizesOfTheHiddenCanvases)
{
    const CaptureRegion full;
    // The small and large canvases differ only by one pixel of report width (1477 against 1476,
    // 918 against 917). In the video-frame rows the report height is 358, the half-slot height,
    // though the picture is only 343 high.
    const GeometryCase cases[] = {
        { "small, card 720x576", { 720, 576 }, full, kSmallDiagnosisCanvas, { 720, 576 }, { 1477, 576 }, { 735, 576 } },
        { "small, video frame", { 458, 343 }, full, kSmallDiagnosisCanvas, { 458, 343 }, { 918, 358 }, { 457, 358 } },
        { "large, card 720x576", { 720, 576 }, full, kLargeDiagnosisCanvas, { 720, 576 }, { 1476, 576 }, { 735, 576 } },
        { "large, video frame", { 458, 343 }, full, kLargeDiagnosisCanvas, { 458, 343 }, { 917, 358 }, { 457, 358 } },
        // A narrow region: the picture is taller than a half-slot, its height rules.
        { "small, card, left 100 width 229", { 720, 576 }, { 100, 0, 229, 343 }, kSmallDiagnosisCanvas,
          { 360, 576 }, { 1477, 576 }, { 735, 576 } },
        // A flat region: the width rules.
        { "small, video frame, flat", { 458, 343 }, { 0, 100, 458, 100 }, kSmallDiagnosisCanvas, { 458, 100 },
          { 918, 358 }, { 457, 358 } },
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The region is given in kPreviewSize coordinates. In the narrow case a capture of 360 x
        // 576 is that region scaled onto the 720 x 576 device.
        const CaptureGeometry g = computeCaptureGeometry(c.device, c.region, kPreviewSize, c.canvas);
        EXPECT_EQ(g.device, c.device);
        EXPECT_EQ(g.capture, c.capture);
        EXPECT_EQ(g.report, c.report);
        EXPECT_EQ(g.halfSlot, c.halfSlot);
    }
}

TEST(CaptureGeometry, SourceRectangleScalesTheRegionToTheDevice)
{
    // Worked: 100 * 720 / 458 = 157.2 gives 157, 229 * 720 / 458 = 360, and the full 343 preview
    // height maps to all 576 device rows.
    EXPECT_EQ(captureSourceRect({ 720, 576 }, { 100, 0, 229, 343 }, kPreviewSize), (PixelRect { 157, 0, 360, 576 }));
    // A default region covers the whole preview, so the whole device picture is cut.
    EXPECT_EQ(captureSourceRect({ 720, 576 }, {}, kPreviewSize), (PixelRect { 0, 0, 720, 576 }));
    // A device picture of preview size leaves the region unchanged.
    EXPECT_EQ(captureSourceRect({ 458, 343 }, { 10, 20, 30, 40 }, kPreviewSize), (PixelRect { 10, 20, 30, 40 }));
    // No device picture yet: nothing to cut, and no zero size reaches the canvases.
    EXPECT_EQ(computeCaptureGeometry({ 0, 0 }, {}, kPreviewSize, kSmallDiagnosisCanvas).report, (PixelSize {}));
}

TEST(CaptureGeometry, CutCopiesTheRegionOfTheStretchedFrame)
{
    QImage frame(720, 576, QImage::Format_RGB888);
    frame.fill(Qt::black);
    // The red pixel at x 157 becomes column 0 of the cut. The green one at 157 + 360 - 1 = 516
    // becomes column 359, read as its green byte at 359 * 3 + 1 in the RGB row.
    frame.setPixelColor(157, 0, Qt::red); // first column of the cut
    frame.setPixelColor(516, 575, Qt::green); // last column of the cut
    frame.setPixelColor(156, 0, Qt::blue); // just outside
    const platform::RgbImage cut = cutCaptureRegion(frame, { 720, 576 }, { 100, 0, 229, 343 });
    ASSERT_EQ(cut.width, 360);
    ASSERT_EQ(cut.height, 576);
    EXPECT_EQ(cut.row(0)[0], 255);
    EXPECT_EQ(cut.row(575)[359 * 3 + 1], 255);

    // Video-frame mode: the preview-sized picture of a full region is 458 x 343.
    const platform::RgbImage preview = cutCaptureRegion(frame, { 458, 343 }, {});
    EXPECT_EQ(preview.width, 458);
    EXPECT_EQ(preview.height, 343);
    // A hand-edited region reaching beyond the preview is cut with black beyond the frame.
    const platform::RgbImage beyond = cutCaptureRegion(frame, { 458, 343 }, { 400, 0, 100, 343 });
    EXPECT_EQ(beyond.width, 100);
    EXPECT_EQ(beyond.row(0)[99 * 3], 0);
}

// One drag: which bar, how far the mouse moves from the press, and the bar position and region
// expected after it.
struct BarCase {
    const char* name;
    RegionBar bar;
    int mouseMove;
    int position;
    CaptureRegion region;
};

TEST(RegionBars, PositionsOfTheDefaultRegion)
{
    const CaptureRegion r;
    // The expected numbers put the left and top bars at the region edge plus the offset minus 5,
    // and the right and bottom bars at the far edge plus the offset: 0 + 11 - 5 = 6, 458 + 11 =
    // 469, 0 + 42 - 5 = 37, 343 + 42 = 385.
    const BarOffset small { 11, 42 };
    const BarOffset large { 38, 14 };
    EXPECT_EQ(barPosition(RegionBar::Left, r, small), 6);
    EXPECT_EQ(barPosition(RegionBar::Right, r, small), 469);
    EXPECT_EQ(barPosition(RegionBar::Top, r, small), 37);
    EXPECT_EQ(barPosition(RegionBar::Bottom, r, small), 385);
    EXPECT_EQ(barPosition(RegionBar::Left, r, large), 33);
    EXPECT_EQ(barPosition(RegionBar::Right, r, large), 496);
    EXPECT_EQ(barPosition(RegionBar::Top, r, large), 9);
    EXPECT_EQ(barPosition(RegionBar::Bottom, r, large), 357);
}

TEST(RegionBars, DragStopsAtTheBounds)
{
    const BarOffset small { 11, 42 };
    const CaptureRegion start { 40, 30, 300, 200 };
    // A region never gets narrower or lower than 15, the opposite edge stays where it was, and the
    // region is held inside the 458 x 343 preview: 40 + 418 = 458 and 30 + 313 = 343.
    const BarCase cases[] = {
        { "left far right: 15 wide, right edge kept", RegionBar::Left, 500, 331, { 325, 30, 15, 200 } },
        { "left far left: stops at the preview", RegionBar::Left, -500, 6, { 0, 30, 340, 200 } },
        { "left a little", RegionBar::Left, 10, 56, { 50, 30, 290, 200 } },
        { "right far left: 15 wide", RegionBar::Right, -500, 66, { 40, 30, 15, 200 } },
        { "right far right: stops at the preview", RegionBar::Right, 500, 469, { 40, 30, 418, 200 } },
        { "top far down: 15 high, bottom kept", RegionBar::Top, 500, 252, { 40, 215, 300, 15 } },
        { "top far up", RegionBar::Top, -500, 37, { 40, 0, 300, 230 } },
        { "bottom far down: stops at 385", RegionBar::Bottom, 900, 385, { 40, 30, 300, 313 } },
        { "bottom far up: 15 high", RegionBar::Bottom, -500, 87, { 40, 30, 300, 15 } },
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The press is at mouse 1000 and dragBar gets 1000 + move, so each case moves relative to
        // the press.
        const BarDrag drag = beginBarDrag(c.bar, start, small, 1000);
        const BarMove m = dragBar(drag, start, small, 1000 + c.mouseMove);
        EXPECT_EQ(m.position, c.position);
        EXPECT_EQ(m.region, c.region);
        // The reported position always agrees with barPosition for the resulting region.
        EXPECT_EQ(barPosition(c.bar, m.region, small), m.position);
    }
}

TEST(RegionBars, DefaultRegionLeftBarDraggedFarRight)
{
    const BarOffset small { 11, 42 };
    const CaptureRegion r;
    const BarDrag drag = beginBarDrag(RegionBar::Left, r, small, 200);
    // Live moves: each step starts from the region the previous one left.
    BarMove m = dragBar(drag, r, small, 300);
    // The second step gets the region left by the first one, 500 past the press at 200. The right
    // edge stays at 458, so left is 443 and the bar sits at 443 + 6 = 449.
    m = dragBar(drag, m.region, small, 700);
    EXPECT_EQ(m.region.width, 15);
    EXPECT_EQ(m.region.left + m.region.width, 458);
    EXPECT_EQ(m.position, 449);
}

} // namespace
} // namespace hc::capture
