// The measurement blanks Tab moves between in the report boxes.

#include "texttools/measure_blanks.h"

#include <gtest/gtest.h>

namespace {

using namespace hc::texttools;

// Each case lists the UTF-16 indices where a blank "mm" starts. A pair right after a digit, half-
// or full-width, is a filled value and is skipped. A space before the pair does not count as a
// digit. "mmm" gives only index 0, because the pair at index 1 overlaps the first match.
TEST(MeasureBlanks, EachMmNoDigitPrecedes)
{
    const struct {
        std::u16string_view text;
        std::vector<int> blanks;
    } cases[] = {
        { u"大小约mmXmm", { 3, 6 } },
        { u"mmXmmXmm", { 0, 3, 6 } },
        { u"大小约8mmX6mm", {} },
        { u"大小约8mmXmm，厚约mm", { 7, 12 } },
        { u"厚约１２mm，长约 mm", { 10 } },
        { u"mmm", { 0 } },
        { u"未见异常", {} },
        { u"", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(measureBlanks(c.text), c.blanks) << std::string(c.text.begin(), c.text.end()).size();
}

// Blanks in this text start at 3, 6 and 11. A cursor already on a blank moves on to the next one,
// and both directions wrap round. Forward from 11, or from the end at 13, gives 3, and backward
// from 3 or 0 gives 11.
TEST(MeasureBlanks, NextAndPreviousGoRound)
{
    const std::u16string_view text = u"大小约mmXmm，厚约mm";
    const struct {
        int cursor;
        BlankDirection direction;
        int to;
    } cases[] = {
        { 0, BlankDirection::Forward, 3 },
        { 3, BlankDirection::Forward, 6 },
        { 6, BlankDirection::Forward, 11 },
        { 11, BlankDirection::Forward, 3 },
        { 13, BlankDirection::Forward, 3 },
        { 13, BlankDirection::Backward, 11 },
        { 11, BlankDirection::Backward, 6 },
        { 3, BlankDirection::Backward, 11 },
        { 0, BlankDirection::Backward, 11 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(nextBlank(text, c.cursor, c.direction), c.to) << c.cursor;
    // A text whose only "mm" follows a digit has no blank, so the search answers -1.
    EXPECT_EQ(nextBlank(u"8mm", 0, BlankDirection::Forward), -1);
}

} // namespace
