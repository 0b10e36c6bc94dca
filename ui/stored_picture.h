#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

namespace hc::ui {

// The stored report picture (field 图象, JPEG file bytes) as an image to show.
// Anything that is not a readable JPEG gives a null image: the area stays blank.
// The decode reuses the buffer of the last picture when nobody holds it any more,
// so one picture is decoded at a time: any thread, but the caller waits for each.
QImage decodeStoredPicture(const std::vector<std::uint8_t>& jpeg);

} // namespace hc::ui
