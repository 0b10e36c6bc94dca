#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

namespace hc::ui {

// The stored report picture (field 图象, JPEG file bytes) as an image to show.
// Anything that is not a readable JPEG gives a null image: the area stays blank.
QImage decodeStoredPicture(const std::vector<std::uint8_t>& jpeg);

} // namespace hc::ui
