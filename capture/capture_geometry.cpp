/*
 * Scales a capture region from preview pixels to device pixels, and from the captured size derives
 * the report and half-slot canvas sizes, all in double arithmetic truncated toward zero.
 */
#include "capture/capture_geometry.h"

namespace hc::capture {

namespace {

int truncated(double value)
{
    return static_cast<int>(value);
}

} // namespace

PixelRect captureSourceRect(PixelSize device, const CaptureRegion& region, PixelSize preview)
{
    // Either size empty gives an all-zero rectangle, and computeCaptureGeometry then returns after
    // recording only the device size.
    if (device.isEmpty() || preview.isEmpty())
        return {};
    const double devW = device.width;
    const double devH = device.height;
    // Example: with a 1920-wide device and a region left of 100 on the 458-wide preview, the left
    // edge is 1920 × 100 / 458 = 419.2, truncated to 419.
    return PixelRect {
        truncated(devW * region.left / preview.width),
        truncated(devH * region.top / preview.height),
        truncated(devW * region.width / preview.width),
        truncated(devH * region.height / preview.height),
    };
}

CaptureGeometry computeCaptureGeometry(
    PixelSize device, const CaptureRegion& region, PixelSize preview, PixelSize canvas)
{
    CaptureGeometry g;
    g.device = device;
    const PixelRect source = captureSourceRect(device, region, preview);
    g.capture = { source.width, source.height };
    if (g.capture.isEmpty() || canvas.isEmpty())
        return g;

    const double W = canvas.width;
    const double H = canvas.height;
    const double half = static_cast<double>((canvas.width - 2) / 2);
    const double cw = g.capture.width;
    const double ch = g.capture.height;
    int simH = 0;
    int mergeW = 0;
    // Example: with a 1920 × 1080 capture and a 472 × 184 canvas, half is 235, and 1080 × 235 <
    // 1920 × 184. So simH = trunc(1920 × (184 / 235)) = 1503, mergeW = trunc(1503 × 235 / 184) =
    // 1919 and report width = trunc(472 / 184 × 1503) = 3855.
    if (ch * half >= cw * H) {
        simH = g.capture.height;
        mergeW = truncated(ch * (half / H));
    } else {
        simH = truncated(cw * (H / half));
        mergeW = truncated(simH * (half / H));
    }
    g.report = { truncated((W / H) * simH), simH };
    g.halfSlot = { mergeW, simH };
    return g;
}

} // namespace hc::capture
