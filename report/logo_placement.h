#pragma once

#include <string>
#include <string_view>

// The arithmetic of the logo window's four placement rows (横移, 纵移, 增宽,
// 增高). The boxes show millimetres as decimal text; the settings keep
// hundredths of a millimetre.
namespace hc::report {

// The number in the text with all spaces removed; text that is not a plain
// decimal number counts as 0.
double millimetresIn(std::string_view text);

// Decimal text of a number of millimetres: 0, 3, 1.5, -0.3.
std::string millimetreText(double millimetres);

// The stored value: the number × 100, truncated toward zero.
int hundredthsIn(std::string_view text);

// What a box shows for a stored value: 150 → "1.5".
std::string textOfHundredths(int hundredths);

// The box after a move button (±1) or a spinner step (±0.1).
std::string steppedText(std::string_view text, double step);

} // namespace hc::report
