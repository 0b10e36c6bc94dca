#pragma once

// What both workbook formats do to the cells of the export sheet: texts cut to
// what a spreadsheet cell holds, and column widths that fit the content.

#include <string>
#include <string_view>
#include <vector>

namespace hc::exporting {

// A cell of either format holds at most this many UTF-16 units.
inline constexpr std::size_t kCellUnits = 32767;

// Cuts the UTF-8 text to at most kCellUnits UTF-16 units, at a character
// boundary (a character outside the BMP takes two units and is kept whole or
// dropped whole). True when the text was cut.
bool fitToCell(std::string& text);

// CR LF pairs as LF: the line break a .xlsx cell holds (a CR there is
// written as the escape "_x000D_", which readers show as it is).
std::string withLfBreaks(std::string_view text);

// The widest column a width is made for; longer texts wrap inside it.
inline constexpr double kWidestColumn = 60;

// Column widths in characters of the default font, from the cells added: the
// widest line of each column (a CJK character counting two, as GBK bytes do)
// with a margin, at most kWidestColumn.
class ColumnWidths {
public:
    template <class Cells> void addRow(const Cells& cells)
    {
        std::size_t column = 0;
        for (const auto& text : cells)
            addCell(column++, text);
    }
    void addCell(std::size_t column, std::string_view text);
    std::vector<double> widths() const;

private:
    std::vector<int> m_columns; // widest line so far, in columns
};

} // namespace hc::exporting
