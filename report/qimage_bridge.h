#pragma once

// Our pictures as QImages and back, for what Qt draws and shows. The decoders
// behind them take untrusted bytes like those of platform/imaging.h.

#include "platform/imaging.h"

#include <QImage>

#include <cstdint>
#include <span>

namespace hc::report {

// Deep copies.
QImage toQImage(const platform::RgbImage& image);
platform::RgbImage fromQImage(const QImage& image);
// A null QImage when the bytes are not a JPEG.
QImage decodeJpegToQImage(std::span<const std::uint8_t> bytes);
// Decodes into `target` (RGB888), reusing its buffer when it has the size and
// nobody else shares it, so that showing one stored picture after another does
// not take fresh megabytes each time. False (target unspecified) when the bytes
// are not a JPEG.
// With a size to show it in, at the smallest scale that still fills it (see
// platform::decodeJpegRows).
bool decodeJpegInto(std::span<const std::uint8_t> bytes, QImage& target, QSize showIn = {});

} // namespace hc::report
