#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

namespace hc::ui {

// The stored report picture (field 图象, JPEG file bytes) as an image to show.
// Anything that is not a readable JPEG gives a null image: the area stays blank.
// The decode reuses the buffer of the last picture when nobody holds it any more,
// so one picture is decoded at a time: any thread, but the caller waits for each.
// With a size to show it in, a large picture is decoded at a smaller scale
// that still fills it (for the screen; printing reads the stored bytes).
QImage decodeStoredPicture(const std::vector<std::uint8_t>& jpeg, QSize showIn = {});

} // namespace hc::ui
