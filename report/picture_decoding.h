#pragma once

#include "platform/imaging.h"

#include <cstdint>
#include <optional>
#include <span>

// Pictures whose kind is told by their content, not by a file name: the
// user's logo is kept under the name "标志图片.bmp" whatever it holds.
namespace hc::report {

// BMP, JPEG or GIF (the first frame, transparent pixels white). Anything
// else, or a damaged picture, gives nullopt.
std::optional<platform::RgbImage> decodePicture(std::span<const std::uint8_t> bytes);

std::optional<platform::RgbImage> decodeGif(std::span<const std::uint8_t> bytes);

} // namespace hc::report
