/*
 * Tests wrapLines, which cuts text into lines no longer than a width counted in bytes, so each
 * Chinese character takes two and 37 of them fill 74 exactly. Each table entry is one parameter of
 * WrapTextTest and is checked by CutsTheStatedLines; the named cases cover punctuation that may
 * not start or end a line, whole words moving down, CR LF breaks and widths of zero and one. The
 * last tests check that wrapText joins the same lines with CR LF, and that withCrLf turns lone
 * line feeds into CR LF.
 */
#include "report/wrap_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using hc::report::wrapLines;
using hc::report::wrapText;
using Lines = std::vector<std::string>;

// Concatenates n copies of s; n of zero or less gives an empty string.
std::string times(std::string_view s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// One table row: what names the case in failure output, width is the byte limit, and lines is the
// exact expected cut.
struct WrapCase {
    const char* what;
    std::string text;
    int width;
    Lines lines;
};

class WrapTextTest : public testing::TestWithParam<WrapCase> { };

TEST_P(WrapTextTest, CutsTheStatedLines)
{
    const WrapCase& c = GetParam();
    // For example, 37 × 肝 then a comma at width 74: the comma may not start a line, so the 37th 肝
    // moves down with it, giving 36 × 肝 and "肝，".
    EXPECT_EQ(wrapLines(c.text, c.width), c.lines) << c.what;
}

// "腎" is a two-byte character whose second GBK byte is below 127; "肝" and
// the punctuation have both bytes above.
INSTANTIATE_TEST_SUITE_P(Table, WrapTextTest,
    testing::Values(
        WrapCase { "fits", times("肝", 37), 74, { times("肝", 37) } },
        WrapCase { "37 characters and a comma: the 37th moves down with it", times("肝", 37) + "，", 74,
            { times("肝", 36), "肝，" } },
        WrapCase { "a ten-letter word crossing the limit moves down whole", times("肝", 35) + "abcdefghij", 74,
            { times("肝", 35), "abcdefghij" } },
        WrapCase { "a word that starts the line is cut at the limit", times("abcdefghij", 8), 74,
            { times("abcdefghij", 7) + "abcd", "efghij" } },
        WrapCase { "the word after a space moves; the space stays", times("a", 70) + " bcdefghi", 74,
            { times("a", 70) + " ", "bcdefghi" } },
        WrapCase { "an opening bracket never ends a line", times("肝", 36) + "（肾）", 74,
            { times("肝", 36), "（肾）" } },
        WrapCase { "a two-byte character never straddles the limit", "a" + times("肝", 37), 74,
            { "a" + times("肝", 36), "肝" } },
        WrapCase { "a single-byte last character moves down with a closing mark", times("a", 74) + "，", 74,
            { times("a", 73), "a，" } },
        WrapCase { "CR LF ends a line and is not doubled", times("肝", 10) + "\r\n" + times("肾", 40), 74,
            { times("肝", 10), times("肾", 37), times("肾", 3) } },
        WrapCase { "CR LF inside a short text still breaks the line", "肝\r\n肾", 74, { "肝", "肾" } },
        WrapCase { "an empty line between two CR LF stays", "肝\r\n\r\n肾", 74, { "肝", "", "肾" } },
        WrapCase { "empty text", "", 74, {} },
        // Cases that never ended or split a character or a CR LF pair as first written.
        WrapCase { "an opening bracket before a word longer than the line", "（" + times("a", 80), 74,
            { "（", times("a", 74), times("a", 6) } },
        WrapCase { "a closing mark right after a CR LF leaves the pair whole",
            times("肝", 10) + "\r\n，" + times("肾", 40), 74,
            { times("肝", 10), "，" + times("肾", 36), times("肾", 4) } },
        WrapCase { "a two-byte character moving down is never split", times("肝", 36) + "腎，", 74,
            { times("肝", 36), "腎，" } },
        WrapCase { "a width of one byte still takes whole characters", "肝肾", 1, { "肝", "肾" } },
        WrapCase { "a width of zero takes one character a line", "ab", 0, { "a", "b" } },
        WrapCase { "one character followed by a closing mark on a narrow line", "肝，肾", 2, { "肝", "，", "肾" } }),
    [](const testing::TestParamInfo<WrapCase>& info) { return "case" + std::to_string(info.index); });

TEST(WrapText, EndsEveryLineButTheLastWithCrLf)
{
    // The lines wrapLines would give, with CR LF between lines and none after the last. In the
    // second case the original CR LF is kept as one break, not doubled.
    EXPECT_EQ(wrapText(times("肝", 37) + "，", 74), times("肝", 36) + "\r\n肝，");
    EXPECT_EQ(wrapText(times("肝", 10) + "\r\n" + times("肾", 40), 74),
        times("肝", 10) + "\r\n" + times("肾", 37) + "\r\n" + times("肾", 3));
}

TEST(WrapText, LoneLineFeedsBecomeCrLf)
{
    // A lone LF gains a CR, an existing CR LF is left alone, and a trailing LF also becomes CR LF.
    EXPECT_EQ(hc::report::withCrLf("a\nb\r\nc\n"), "a\r\nb\r\nc\r\n");
}

} // namespace
