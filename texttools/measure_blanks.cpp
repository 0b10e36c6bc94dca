/*
 * Finds the measurement blanks in report text and picks the one Tab moves to; nextBlank rescans
 * the whole text through measureBlanks on every call.
 */
#include "texttools/measure_blanks.h"

namespace hc::texttools {

namespace {

bool isDigit(char16_t c)
{
    // Full-width digits count too, so "８mm" holds no blank.
    return (c >= u'0' && c <= u'9') || (c >= u'０' && c <= u'９');
}

} // namespace

std::vector<int> measureBlanks(std::u16string_view text)
{
    std::vector<int> out;
    for (std::size_t i = 0; i + 1 < text.size();) {
        if (text[i] == u'm' && text[i + 1] == u'm') {
            if (i == 0 || !isDigit(text[i - 1]))
                out.push_back(static_cast<int>(i));
            // Skipping both units means "mmmm" yields blanks at 0 and 2, not 0, 1 and 2.
            i += 2;
        } else {
            ++i;
        }
    }
    return out;
}

int nextBlank(std::u16string_view text, int cursor, BlankDirection direction)
{
    const std::vector<int> blanks = measureBlanks(text);
    if (blanks.empty())
        return -1;
    if (direction == BlankDirection::Forward) {
        for (const int b : blanks) {
            if (b > cursor)
                return b;
        }
        return blanks.front();
    }
    for (auto it = blanks.rbegin(); it != blanks.rend(); ++it) {
        if (*it < cursor)
            return *it;
    }
    return blanks.back();
}

} // namespace hc::texttools
