#pragma once

#include "capture/capture_geometry.h"
#include "platform/imaging.h"

#include <QImage>

namespace hc::capture {

// The captured picture: the frame drawn stretched onto the device picture
// (device size), the capture region copied out of it at the geometry's capture
// size. Parts of the region outside the frame (a hand-edited region) are black.
platform::RgbImage cutCaptureRegion(
    const QImage& frame, PixelSize device, const CaptureRegion& region, PixelSize preview = kPreviewSize);

// A picture made small for the thumbnail list: fitted, undistorted, into a white
// square of the given side.
QImage thumbnail(const QImage& picture, int side);

} // namespace hc::capture
