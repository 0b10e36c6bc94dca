/*
 * Checks the genitourinary and obstetric phrase rules. Each rule takes a string of marker letters
 * for the ticked items and a side word, and returns a result holding a phrase and several flags.
 * One parameterised body runs the table, naming each instance after its case, and separate tests
 * check the flags ureterClear, shown, bilateral, effusion, normalSide and finding on chosen
 * selections. The expected phrases fix the rules' precedence: table order rather than marker
 * order, findings that replace or outrank others, and the side word repeated before each organ it
 * applies to.
 */
#include "texttools/phrase_rule.h"

#include <gtest/gtest.h>

#include <string>

using namespace hc::texttools;

namespace {

// One table row holds the rule under test, its marker letters, the side word and the exact phrase
// expected.
struct PhraseCase {
    const char* name;
    PhraseRule rule;
    std::string selection;
    std::string side;
    std::string phrase;
};

// Lets GoogleTest print a failing parameter by its case name instead of dumping the struct's
// bytes.
void PrintTo(const PhraseCase& c, std::ostream* os) { *os << c.name; }

class GenitourinaryPhrase : public testing::TestWithParam<PhraseCase> {};

TEST_P(GenitourinaryPhrase, WritesThePhrase)
{
    const PhraseCase& c = GetParam();
    // Only the phrase is compared here. The result's flags are covered by the plain tests further
    // down.
    EXPECT_EQ(c.rule(c.selection, c.side).phrase, c.phrase);
}

// For example, with "h" selected the whole kidney phrase becomes 右肾未探及 whatever else is ticked,
// and "abd" writes the end stone in place of the ureter stone. Where a grade, week or count is
// part of the phrase, as in 前列腺度 or 孕周天, the number is left out of the text.
const PhraseCase kCases[] = {
    // kidney with ureter
    {"KidneyUreterStoneWithHydronephrosis", phrases::kidney, "ad", "右", "右输尿管段结石伴右肾轻度积液。"},
    {"KidneyStoneNamedOnce", phrases::kidney, "ge", "左", "左肾结石伴左肾中度积液。"},
    {"KidneyNotFoundReplacesAll", phrases::kidney, "hgxa", "右", "右肾未探及。"},
    {"KidneyDilationBothSides", phrases::kidney, "cf", "双", "双输尿管近段扩张伴双肾重度积液(考虑双输尿管远段结石可能)。"},
    {"KidneyEndStoneBeatsUreterStone", phrases::kidney, "abd", "右", "右输尿管末端结石伴右肾轻度积液。"},
    {"KidneyMildestGradeWins", phrases::kidney, "fd", "右", "右肾轻度积液。"},
    {"KidneyOrderIsTableOrder", phrases::kidney, "ghu", "左", "左肾重复肾伴左肾囊肿伴左肾结石。"},
    {"KidneyIntramuralStone", phrases::kidney, "bk", "右", "右输尿管膀胱壁内段结石伴右肾皮质内钙化灶。"},
    // bladder, prostate
    {"BladderTableOrder", phrases::bladder, "ba", "", "膀胱高度充盈伴膀胱结石。"},
    {"ProstateGradeLeftBlank", phrases::prostate, "ec", "", "前列腺度良性增生伴前列腺内外腺间结石。"},
    // seminal vesicles
    {"SeminalBothStones", phrases::seminalVesicle, "cj", "", "双侧精囊结石。"},
    {"SeminalMissingSideHasNoOtherFinding", phrases::seminalVesicle, "gc", "", "右精囊未探及。"},
    {"SeminalCommaList", phrases::seminalVesicle, "fi", "", "右精囊发育不良，左侧精囊慢性精囊炎。"},
    {"SeminalBothMissing", phrases::seminalVesicle, "gn", "", "双侧精囊未探及。"},
    // testis
    {"TestisSideWord", phrases::testis, "ba", "右", "右睾丸炎伴睾丸鞘膜积液。"},
    {"TestisBoth", phrases::testis, "d", "双", "双附睾炎。"},
    // uterus
    {"UterusThickeningGivesWay", phrases::uterus, "mo", "", "子宫实质性占位（子宫内膜癌可能）。"},
    {"UterusThickeningAlone", phrases::uterus, "m", "", "子宫内膜增厚。"},
    {"UterusCervicalStump", phrases::uterus, "tg", "", "宫颈残端伴宫颈囊肿。"},
    {"UterusReplaceDropsEarlier", phrases::uterus, "ahu", "", "子宫全切术后，仅见阴道闭合气线回声。"},
    {"UterusUnclear", phrases::uterus, "axy", "", "膀胱不充盈，子宫附件图象模糊难辨。"},
    // pregnancy
    {"VeryEarlyTwins", phrases::earlyEarlyPregnancy, "ijfa", "", "双子宫伴宫内双孕囊早早孕（双胎？）伴孕囊旁积液伴宫颈囊肿。"},
    {"VeryEarlyEffusionOnlyStillAFinding", phrases::earlyEarlyPregnancy, "k", "", "宫内早早孕。"},
    {"EarlyFluidOnly", phrases::earlyPregnancy, "l", "", "宫内早孕伴孕囊旁少量积液。"},
    {"EarlyArrestWithFluid", phrases::earlyPregnancy, "lo", "", "胚胎萎小未见胎心（考虑胚胎停止发育）伴孕囊旁少量积液。"},
    {"EarlyTwinsFirst", phrases::earlyPregnancy, "mjd", "", "子宫浆膜下肌瘤伴宫内双孕囊双胎早孕。"},
    {"EarlyMidDefault", phrases::earlyMidPregnancy, "ab", "", "单活胎头位中孕（相当于孕周天），单脐动脉，脐带绕颈圈。"},
    {"EarlyMidDemise", phrases::earlyMidPregnancy, "kf", "", "单胎头位中孕（相当于孕周天），胎死宫内，脑膨出。"},
    {"MidLateDemise", phrases::midLatePregnancy, "wa", "", "单胎头位晚孕，胎死宫内，脐带绕颈圈。"},
    {"MidLateRenalPelvisBetweenTables", phrases::midLatePregnancy, "dcnv", "",
     "单活胎头位晚孕，Dandy-Walker综合征，双侧肾窦分离，致死性软骨发育不全可能。"},
    {"MidLateRightPelvis", phrases::midLatePregnancy, "c", "", "单活胎头位晚孕，右侧肾窦分离。"},
    // adnexa, body surface, legs
    {"AdnexaAccompanied", phrases::adnexa, "ea", "", "囊性回声（卵泡囊肿可能）伴囊性占位（巧克力囊肿可能）。"},
    {"AdnexaUnclear", phrases::adnexa, "ap", "", "附件显示不清。"},
    {"BodySurfaceCommaList", phrases::bodySurface, "2a", "", "皮下椭圆形结节（考虑淋巴结反应性增生），腹股沟区囊实混合性肿物（考虑股疝）。"},
    {"LegSideOnEveryPhrase", phrases::legVessels, "ka", "右", "右下肢动脉硬化闭塞症，右下肢深静脉血栓形成。"},
    {"LegVeinOrder", phrases::legVessels, "hl", "左", "左下肢血栓性静脉炎，左下肢深静脉瓣功能不全。"},
};

// The generator turns each case name into the instance name, so names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, GenitourinaryPhrase, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// In these cases the flag is cleared by "a", "c" or "x", even alongside "h", and it stays set for
// "ge", "h" alone and "d" alone.
TEST(GenitourinaryFlags, KidneyUreterClear)
{
    EXPECT_FALSE(phrases::kidney("ad", "右").ureterClear);
    EXPECT_TRUE(phrases::kidney("ge", "左").ureterClear);
    EXPECT_TRUE(phrases::kidney("h", "右").ureterClear);
    EXPECT_TRUE(phrases::kidney("d", "右").ureterClear);
    EXPECT_FALSE(phrases::kidney("c", "右").ureterClear);
    EXPECT_FALSE(phrases::kidney("hx", "右").ureterClear);
}

// shown turns false for bladder "j", prostate "i" and adnexa "p", even with "a" also selected.
TEST(GenitourinaryFlags, NotShown)
{
    EXPECT_FALSE(phrases::bladder("aj", "").shown);
    EXPECT_TRUE(phrases::bladder("a", "").shown);
    EXPECT_FALSE(phrases::prostate("ai", "").shown);
    EXPECT_FALSE(phrases::adnexa("p", "").shown);
    EXPECT_TRUE(phrases::adnexa("a", "").shown);
}

// bilateral is set for adnexa "c" and "ad" but not "ae". For the uterus, "ax" sets effusion but
// "xy" does not, and early pregnancy "k" alone leaves it unset.
TEST(GenitourinaryFlags, BilateralAndEffusion)
{
    EXPECT_TRUE(phrases::adnexa("c", "").bilateral);
    EXPECT_TRUE(phrases::adnexa("ad", "").bilateral);
    EXPECT_FALSE(phrases::adnexa("ae", "").bilateral);
    EXPECT_TRUE(phrases::uterus("ax", "").effusion);
    EXPECT_FALSE(phrases::uterus("xy", "").effusion);
    EXPECT_TRUE(phrases::earlyEarlyPregnancy("ak", "").effusion);
    EXPECT_TRUE(phrases::earlyPregnancy("i", "").effusion);
    EXPECT_FALSE(phrases::earlyPregnancy("k", "").effusion);
}

// When only one side has a finding, normalSide names the other seminal vesicle, and it is empty
// when both sides have one.
TEST(GenitourinaryFlags, SeminalNormalSide)
{
    EXPECT_EQ(phrases::seminalVesicle("j", "").normalSide, "右侧精囊");
    EXPECT_EQ(phrases::seminalVesicle("c", "").normalSide, "左侧精囊");
    EXPECT_EQ(phrases::seminalVesicle("cj", "").normalSide, "");
}

// finding follows whether a phrase was written, so an empty selection gives none.
TEST(GenitourinaryFlags, BodySurfaceFindingOnlyWithAPhrase)
{
    EXPECT_TRUE(phrases::bodySurface("a", "").finding);
    EXPECT_FALSE(phrases::bodySurface("", "").finding);
}

} // namespace
