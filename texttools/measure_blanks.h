#pragma once

// The measurement blanks of composed report text: the templates write
// "大小约mmXmm", "厚约mm", and the physician types the numbers in. A blank is
// each "mm" that no digit precedes ("mmXmmXmm" holds three; "8mm" none).
// Positions are UTF-16 units, as the text boxes count them.

#include <string_view>
#include <vector>

namespace hc::texttools {

// The position of the "m" that starts each blank, in order.
std::vector<int> measureBlanks(std::u16string_view text);

// Where Tab goes from the cursor: the first blank after it, else the first of
// all (round again); -1 when there is none. Backward: the last blank before
// the cursor, else the last of all.
enum class BlankDirection { Forward, Backward };
int nextBlank(std::u16string_view text, int cursor, BlankDirection direction);

} // namespace hc::texttools
