#include "export/sheet_cells.h"

#include <algorithm>

namespace hc::exporting {

namespace {

constexpr bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// UTF-16 units of the character a lead byte starts (a stray byte counts as
// the one replacement character readers make of it).
constexpr std::size_t unitsOf(unsigned char lead)
{
    return lead >= 0xF0 ? 2 : 1;
}

// Display columns of the character a lead byte starts: two for a three- or
// four-byte sequence (CJK and beyond), one otherwise.
constexpr int columnsOf(unsigned char lead)
{
    return lead >= 0xE0 ? 2 : 1;
}

} // namespace

bool fitToCell(std::string& text)
{
    // Fewer bytes than units cannot be over the limit.
    if (text.size() <= kCellUnits)
        return false;
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (isContinuation(c) && i > 0)
            continue;
        units += unitsOf(c);
        if (units > kCellUnits) {
            text.resize(i);
            return true;
        }
    }
    return false;
}

std::string withLfBreaks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i];
    }
    return out;
}

namespace {
constexpr int kMargin = 2;
constexpr int kWidestLine = static_cast<int>(kWidestColumn) - kMargin;
} // namespace

void ColumnWidths::addCell(std::size_t column, std::string_view text)
{
    if (column >= m_columns.size())
        m_columns.resize(column + 1, 0);
    int& widest = m_columns[column];
    int line = 0;
    for (const char ch : text) {
        if (widest >= kWidestLine)
            return;
        const auto b = static_cast<unsigned char>(ch);
        if (b == '\r' || b == '\n') {
            line = 0;
        } else if (!isContinuation(b)) {
            line += columnsOf(b);
            widest = std::max(widest, line);
        }
    }
}

std::vector<double> ColumnWidths::widths() const
{
    std::vector<double> widths;
    widths.reserve(m_columns.size());
    for (const int w : m_columns)
        widths.push_back(std::min(kWidestColumn, static_cast<double>(w + kMargin)));
    return widths;
}

} // namespace hc::exporting
