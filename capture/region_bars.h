#pragma once

#include "capture/capture_region.h"

// The four blue bars around the preview by which the user sets the capture
// region, and the rules of dragging them. Coordinates are in the parent of the
// bars; (ox, oy) is where the preview's top-left corner sits in that parent.
namespace hc::capture {

enum class RegionBar { Left, Right, Top, Bottom };

inline constexpr int kBarThickness = 5;
inline constexpr int kMinRegionSize = 15;

struct BarOffset {
    int x = 0;
    int y = 0;
};

// The bar's moving coordinate for a region: x for the vertical bars, y for the
// horizontal ones.
int barPosition(RegionBar bar, const CaptureRegion& region, BarOffset offset);

bool isVertical(RegionBar bar);

// What a drag remembers when the button goes down on a bar.
struct BarDrag {
    RegionBar bar = RegionBar::Left;
    int startPosition = 0; // the bar's coordinate
    int startMouse = 0; // the mouse's screen coordinate on the same axis
    int startSize = 0; // the region's width (vertical bars) or height
};

BarDrag beginBarDrag(RegionBar bar, const CaptureRegion& region, BarOffset offset, int mouse);

struct BarMove {
    int position = 0; // where the bar goes
    CaptureRegion region; // the region it leaves
};

// The bar follows the mouse but stops where the region would become narrower or
// lower than 15 pixels or reach beyond the preview; the opposite edge stays.
BarMove dragBar(const BarDrag& drag, const CaptureRegion& region, BarOffset offset, int mouse);

} // namespace hc::capture
