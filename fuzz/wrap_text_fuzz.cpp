// Wrap text over any UTF-8 (or not) text and any width the report sheet may
// ask for, zero and negative widths and damaged UTF-8 included: no crash,
// no endless loop, no read outside the text.

#include "report/wrap_text.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const int width = static_cast<int>(data[0]) - 8; // widths from -8 to 247, zero and negative included
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    (void)hc::report::wrapText(text, width);
    (void)hc::report::wrapLines(text, width);
    (void)hc::report::withCrLf(text);
    return 0;
}
