#pragma once

#include "capture/capture_region.h"

// The capture geometry: what a grab cuts out of the device frame and the sizes
// of the report picture canvases that follow from it. Pure integer arithmetic,
// no widgets.
namespace hc::capture {

struct PixelSize {
    int width = 0;
    int height = 0;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The preview label 视频标签, the same in both layouts.
inline constexpr PixelSize kPreviewSize { kPreviewWidth, kPreviewHeight };
// The diagnosis picture canvas 诊断画板 of each layout.
inline constexpr PixelSize kSmallDiagnosisCanvas { 472, 184 };
inline constexpr PixelSize kLargeDiagnosisCanvas { 592, 231 };

struct CaptureGeometry {
    PixelSize device; // 设备原始图片画板: the grabbed frame
    PixelSize capture; // 截图画板: the captured picture
    PixelSize report; // 模拟诊断画板: the report picture at full resolution
    PixelSize halfSlot; // 合并图片画板: one picture of a pair

    friend bool operator==(const CaptureGeometry&, const CaptureGeometry&) = default;
};

// Sizes of the hidden canvases for a device frame, a region in preview pixels,
// the preview size and the diagnosis canvas. Every product and quotient is taken
// in floating point in the order the formulas are written and truncated toward
// zero, so the sizes match pixel for pixel what earlier versions stored.
CaptureGeometry computeCaptureGeometry(
    PixelSize device, const CaptureRegion& region, PixelSize preview, PixelSize diagnosisCanvas);

// The rectangle of the device frame that a grab copies: the region scaled from
// preview pixels to device pixels. Its size is geometry.capture.
PixelRect captureSourceRect(PixelSize device, const CaptureRegion& region, PixelSize preview);

} // namespace hc::capture
