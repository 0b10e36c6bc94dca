#include "platform/gbk_text.h"

#include <gtest/gtest.h>

#include <string>

using namespace hc::platform;

namespace {

struct GbkCase {
    std::string utf8;
    std::string gbk;
};

class GbkRoundTrip : public testing::TestWithParam<GbkCase> { };

TEST_P(GbkRoundTrip, ConvertsBothWays)
{
    const GbkCase& c = GetParam();
    EXPECT_EQ(toGbk(c.utf8), c.gbk);
    EXPECT_EQ(fromGbk(c.gbk), c.utf8);
    EXPECT_EQ(gbkLength(c.utf8), c.gbk.size());
}

INSTANTIATE_TEST_SUITE_P(Texts, GbkRoundTrip,
    testing::Values(GbkCase { "", "" }, GbkCase { "abc=1", "abc=1" }, GbkCase { "中", "\xD6\xD0" },
        GbkCase { "[肝脏]\r\n", "[\xB8\xCE\xD4\xE0]\r\n" }, GbkCase { "§", "\xA1\xEC" },
        GbkCase { "★◎◆", "\xA1\xEF\xA1\xF2\xA1\xF4" }, GbkCase { "△▲", "\xA1\xF7\xA1\xF8" },
        GbkCase { "ＣＤＦＩ", "\xA3\xC3\xA3\xC4\xA3\xC6\xA3\xC9" },
        GbkCase { "€", "\x80" }, // code page 936, not plain GBK
        GbkCase { "16开纸", "16\xBF\xAA\xD6\xBD" }));

TEST(GbkConversion, CharactersGbkLacksBecomeQuestionMarks)
{
    EXPECT_EQ(toGbk("a😀b"), "a?b");
    EXPECT_EQ(toGbk("한"), "?");
    EXPECT_EQ(gbkLength("a😀b"), 3u);
}

TEST(GbkConversion, NamesEachCharacterGbkLacksOnce)
{
    EXPECT_EQ(charactersGbkLacks("清河医院超声影像报告单 A-1?"), "");
    EXPECT_EQ(charactersGbkLacks("청河😀医院청😀"), "청😀");
    EXPECT_EQ(charactersGbkLacks(std::string("a\xFF") + "b"), "\xEF\xBF\xBD");
}

TEST(GbkConversion, DamagedInputNeverStopsTheConversion)
{
    // Invalid UTF-8: a lone continuation byte, a truncated sequence, an
    // overlong form; each bad byte becomes one "?", the rest survives.
    EXPECT_EQ(toGbk("a\x80"
                    "b"),
        "a?b");
    EXPECT_EQ(toGbk("中\xE4\xB8"), "\xD6\xD0??");
    EXPECT_EQ(toGbk("\xC0\xAF"
                    "x"),
        "??x");
    // Invalid GBK: a lead byte without a trail byte, a bad trail byte, 0xFF.
    EXPECT_EQ(fromGbk("\xD6"), "\xEF\xBF\xBD");
    EXPECT_EQ(fromGbk("a\xFF"
                      "b"),
        "a\xEF\xBF\xBD"
        "b");
    EXPECT_EQ(fromGbk("\xD6\xD0\xD6"), "中\xEF\xBF\xBD");

    std::string everyByte;
    for (int i = 0; i < 256; ++i)
        everyByte += static_cast<char>(i);
    EXPECT_FALSE(fromGbk(everyByte + everyByte).empty());
    EXPECT_FALSE(toGbk(everyByte).empty());
}

TEST(GbkLength, CountsLegacyFieldWidth)
{
    EXPECT_EQ(gbkLength(""), 0u);
    EXPECT_EQ(gbkLength("abc"), 3u);
    EXPECT_EQ(gbkLength("张三"), 4u);
    EXPECT_EQ(gbkLength("肝囊肿mmXmm"), 11u);
}

TEST(Utf8CharLength, WholeCharactersAndStrayBytes)
{
    EXPECT_EQ(utf8CharLength(""), 0u);
    EXPECT_EQ(utf8CharLength("ab"), 1u);
    EXPECT_EQ(utf8CharLength("张三"), 3u);
    EXPECT_EQ(utf8CharLength("\xF0\x9F\x98\x80"), 4u);
    EXPECT_EQ(utf8CharLength("\xE5\xBC"), 1u); // cut short: the byte stands for itself
    EXPECT_EQ(utf8CharLength("\x80" "a"), 1u);
}

TEST(GbkLeft, NeverSplitsACharacter)
{
    EXPECT_EQ(gbkLeft("张三丰", 4), "张三");
    EXPECT_EQ(gbkLeft("张三丰", 5), "张三");
    EXPECT_EQ(gbkLeft("a张三", 2), "a");
    EXPECT_EQ(gbkLeft("abc", 10), "abc");
    EXPECT_EQ(gbkLeft("张", 1), "");
}

struct MapCase {
    std::string input;
    std::string expected;
};

class HalfWidth : public testing::TestWithParam<MapCase> { };

TEST_P(HalfWidth, Converts)
{
    EXPECT_EQ(toHalfWidth(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, HalfWidth,
    testing::Values(MapCase { "ａｂｃ１２３", "abc123" }, MapCase { "ＡＢ　Ｃ", "AB C" },
        MapCase { "！～", "!~" }, MapCase { "中文，。", "中文,。" }, MapCase { "mixed ｍｉｘ", "mixed mix" },
        MapCase { "bad\xFF"
                  "ｘ",
            "bad\xFF"
            "x" }));

class SpacesRemoved : public testing::TestWithParam<MapCase> { };

TEST_P(SpacesRemoved, RemovesAsciiAndFullWidthSpaces)
{
    EXPECT_EQ(removeAllSpaces(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, SpacesRemoved,
    testing::Values(MapCase { " 张 三 ", "张三" }, MapCase { "张　三", "张三" }, MapCase { "   ", "" },
        MapCase { "a\tb", "a\tb" }, MapCase { "", "" }));

struct ContainsCase {
    std::string haystack;
    std::string needle;
    bool expected;
};

class IgnoringCase : public testing::TestWithParam<ContainsCase> { };

TEST_P(IgnoringCase, Contains)
{
    const ContainsCase& c = GetParam();
    EXPECT_EQ(containsIgnoringCase(c.haystack, c.needle), c.expected) << c.haystack << " / " << c.needle;
}

INSTANTIATE_TEST_SUITE_P(Texts, IgnoringCase,
    testing::Values(ContainsCase { "CDFI：未见异常", "cdfi", true }, ContainsCase { "cdfi", "CDFI", true },
        ContainsCase { "ＣＤＦＩ血流", "ｃｄｆｉ", true }, ContainsCase { "ＣＤＦＩ", "cdfi", false },
        ContainsCase { "肝囊肿", "囊肿", true }, ContainsCase { "肝囊肿", "胆囊", false },
        ContainsCase { "ΑΒΓ", "αβ", true }, ContainsCase { "anything", "", true },
        ContainsCase { "", "a", false }));

TEST(IgnoringCase, EqualityFoldsLettersOnly)
{
    EXPECT_TRUE(equalsIgnoringCase("SjKs", "sjks"));
    EXPECT_TRUE(equalsIgnoringCase("内科", "内科"));
    EXPECT_FALSE(equalsIgnoringCase("内科", "外科"));
    EXPECT_FALSE(equalsIgnoringCase("a", "a "));
}

} // namespace
