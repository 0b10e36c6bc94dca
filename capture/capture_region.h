#pragma once

namespace hc::capture {

// The size of the live preview the region is set on.
inline constexpr int kPreviewWidth = 458;
inline constexpr int kPreviewHeight = 343;

// The capture region, in pixels of the 458 × 343 preview.
struct CaptureRegion {
    int left = 0; // set/jtqzb
    int top = 0; // set/jtqdb
    int width = kPreviewWidth; // set/jtqkd
    int height = kPreviewHeight; // set/jtqgd

    friend bool operator==(const CaptureRegion&, const CaptureRegion&) = default;
};

} // namespace hc::capture
