/*
 * Geometry of the bars that frame the capture region. When a drag starts, beginBarDrag records the
 * bar's coordinate, the mouse coordinate and the region's size along the bar's axis. For each
 * later mouse coordinate, dragBar returns a bar position, clamped by the preview and the minimum
 * size, together with the region that position leaves.
 */
#include "capture/region_bars.h"

namespace hc::capture {

bool isVertical(RegionBar bar)
{
    return bar == RegionBar::Left || bar == RegionBar::Right;
}

int barPosition(RegionBar bar, const CaptureRegion& r, BarOffset o)
{
    switch (bar) {
    case RegionBar::Left:
        // The left and top bars sit outside the region, one full thickness before its edge: left
        // 100 with offset 10 puts the bar at 105.
        return r.left + o.x - kBarThickness;
    case RegionBar::Right:
        return r.left + r.width + o.x;
    case RegionBar::Top:
        return r.top + o.y - kBarThickness;
    case RegionBar::Bottom:
        return r.top + r.height + o.y;
    }
    // Reached only by a value outside the four enumerators.
    return 0;
}

BarDrag beginBarDrag(RegionBar bar, const CaptureRegion& region, BarOffset offset, int mouse)
{
    return BarDrag { bar, barPosition(bar, region, offset), mouse,
                     isVertical(bar) ? region.width : region.height };
}

BarMove dragBar(const BarDrag& d, const CaptureRegion& region, BarOffset o, int mouse)
{
    BarMove m { d.startPosition + (mouse - d.startMouse), region };
    CaptureRegion& r = m.region;
    int& p = m.position;
    // The leading bars keep the far edge: their bound is 20 = 15 + the bar's thickness
    // short of it.
    switch (d.bar) {
    case RegionBar::Left:
        if (p > r.left + r.width + o.x - 20)
            p = r.left + r.width + o.x - 20;
        else if (p < o.x - kBarThickness)
            p = o.x - kBarThickness;
        r.left = p + kBarThickness - o.x;
        // The width comes from the start size, so the right edge stays put. With left 100, width
        // 200 and offset 10 the bar starts at 105; moving the mouse 30 gives 135, left 130 and
        // width 170, still ending at 300.
        r.width = d.startSize - (p - d.startPosition);
        break;
    case RegionBar::Top:
        if (p > r.top + r.height + o.y - 20)
            p = r.top + r.height + o.y - 20;
        else if (p < o.y - kBarThickness)
            p = o.y - kBarThickness;
        r.top = p + kBarThickness - o.y;
        r.height = d.startSize - (p - d.startPosition);
        break;
    case RegionBar::Right:
        // The right and bottom bars keep at least 15 pixels of region and stop at the preview's
        // far edge.
        if (p < r.left + o.x + kMinRegionSize)
            p = r.left + o.x + kMinRegionSize;
        else if (p > o.x + kPreviewWidth)
            p = o.x + kPreviewWidth;
        r.width = d.startSize + (p - d.startPosition);
        break;
    case RegionBar::Bottom:
        if (p < r.top + o.y + kMinRegionSize)
            p = r.top + o.y + kMinRegionSize;
        else if (p > o.y + kPreviewHeight)
            p = o.y + kPreviewHeight;
        r.height = d.startSize + (p - d.startPosition);
        break;
    }
    return m;
}

} // namespace hc::capture
