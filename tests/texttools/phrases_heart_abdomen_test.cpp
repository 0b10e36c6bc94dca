/*
 * Checks the phrase rules for heart, carotid, eye, thyroid, breast and abdominal organs. A table
 * of cases is run through one parameterised body that compares the phrase and the finding, shown
 * and normalSide flags. The rows fix the precedence the rules keep: table order rather than marker
 * order, alternatives of which only one survives, and findings that suppress others, such as
 * cirrhosis over chronic change or a duct stone over dilation. "Not shown" empties the phrase
 * ahead of "not found". In carotid rows, normalSide names the untouched side when every selected
 * finding lies on one side.
 */
#include "texttools/phrase_rule.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace hc::texttools;

namespace {

// One row holds the rule, its marker letters, the side word, and the phrase and flags expected.
struct PhraseCase {
    const char* name;
    PhraseRule rule;
    std::string selection;
    std::string side;
    std::string phrase;
    // Defaults keep most rows short. A row spells out finding and shown only when the rule writes
    // nothing.
    bool finding = true;
    bool shown = true;
    // In these rows it is empty except for carotid selections confined to one side, where it names
    // the other side's carotid (for example "r" gives 右侧颈动脉).
    std::string normalSide = {};
};

void PrintTo(const PhraseCase& c, std::ostream* os)
{
    *os << c.name;
}

class HeartNeckAbdomenPhrase : public testing::TestWithParam<PhraseCase> { };

// All four outputs are compared on every row, so a row that leaves the defaults also asserts them:
// a finding, shown, and no normal side.
TEST_P(HeartNeckAbdomenPhrase, GivesPhraseAndFlags)
{
    const PhraseCase& c = GetParam();
    const PhraseResult r = c.rule(c.selection, c.side);
    // In the appendix rows the first marker other than "e" picks the kind of appendicitis and
    // later ones are ignored ("cb" writes only c). "e" adds 伴阑尾粪石, or alone gives the simple kind
    // with a faecolith.
    EXPECT_EQ(r.phrase, c.phrase);
    // In this table finding is false exactly where the expected phrase is empty.
    EXPECT_EQ(r.finding, c.finding);
    // shown is false only in the gallbladder "n", pancreas "j" and spleen "l" rows. Those rows
    // also clear finding and empty the phrase, even when gallbladder "o" (not found) is selected
    // too.
    EXPECT_EQ(r.shown, c.shown);
    EXPECT_EQ(r.normalSide, c.normalSide);
}

// clang-format off
const PhraseCase kCases[] = {
    // heart: one item
    {"HeartItem", phrases::heart, "a", "", "心。"},
    {"HeartWithoutItem", phrases::heart, "", "", "", false},

    // carotid: side pairs in table order, comma list, normal side
    {"CarotidBothSidesMerge", phrases::carotid, "ah", "", "双侧颈动脉内中膜增厚。", true, true, ""},
    {"CarotidBilateralThenLeft", phrases::carotid, "ahm", "", "双侧颈动脉内中膜增厚，左椎动脉发育细小。"},
    {"CarotidSmallVertebralsFirst", phrases::carotid, "fm", "", "双椎动脉发育细小。"},
    {"CarotidSmallVertebralsLater", phrases::carotid, "mahf", "", "双侧颈动脉内中膜增厚，双侧椎动脉发育细小。"},
    {"CarotidStealRightWins", phrases::carotid, "rq", "", "右锁骨下动脉盗血。"},
    {"CarotidStealLeftAlone", phrases::carotid, "r", "", "左锁骨下动脉盗血。", true, true, "右侧颈动脉"},
    {"CarotidStealBeforeTortuous", phrases::carotid, "gq", "", "右锁骨下动脉盗血，右椎动脉走行扭曲。", true, true,
     "左侧颈动脉"},
    {"CarotidVertebralPlaques", phrases::carotid, "po", "", "双侧椎动脉附壁斑块。"},
    {"CarotidLeftOnlyNamesRightNormal", phrases::carotid, "kh", "", "左颈动脉内中膜增厚，左颈内动脉附壁斑块。", true,
     true, "右侧颈动脉"},
    {"CarotidRightOnlyNamesLeftNormal", phrases::carotid, "ec", "", "右颈总动脉附壁斑块，右颈外动脉附壁斑块。", true,
     true, "左侧颈动脉"},
    {"CarotidMixedSidesNoNormalName", phrases::carotid, "bn", "", "右颈动脉局部内膜粗糙，左椎动脉走行扭曲。", true,
     true, ""},

    // eyes: side word + 眼 + accompanied list
    {"EyeRight", phrases::eye, "da", "右", "右眼白内障伴玻璃体出血。"},
    {"EyeBoth", phrases::eye, "f", "双", "双眼部分性玻璃体后脱离。"},
    {"EyeLeftTableOrder", phrases::eye, "mg", "左", "左眼完全性玻璃体后脱离伴脉络膜黑色素瘤。"},

    // thyroid
    {"ThyroidAccompanied", phrases::thyroid, "hb", "", "结节性甲状腺肿伴甲状腺癌。"},

    // breasts: the three hyperplasias are alternatives; table order, not marker order
    {"BreastSclerosingWins", phrases::breast, "abc", "", "乳腺硬化腺病型增生。"},
    {"BreastFibroadenosisOverLobular", phrases::breast, "ab", "", "乳腺纤维腺病型增生。"},
    {"BreastGalactoceleBeforeCyst", phrases::breast, "ij", "", "乳腺积乳囊肿伴乳腺囊肿。"},
    {"BreastHyperplasiaThenOthers", phrases::breast, "ea", "", "乳腺小叶增生伴乳腺低回声实性结节（BI-RADS分类3类）。"},
    {"BreastLymphoma", phrases::breast, "m", "", "乳腺实性占位（考虑乳腺淋巴瘤可能）。"},

    // stomach
    {"StomachTableOrder", phrases::stomach, "ni", "", "胃粘腊隆起样病变（胃息肉可能）伴贲门胃底静脉曲张。"},

    // liver: conditions
    {"LiverCirrhosisSuppressesChronic", phrases::liver, "st", "", "肝硬化。"},
    {"LiverStoneSuppressesDilation", phrases::liver, "mj", "", "肝外胆管结石。"},
    {"LiverAmpullaSuppressesDilation", phrases::liver, "my", "", "壶腹部实质性占位（壶腹部癌可能）。"},
    {"LiverDilationAlone", phrases::liver, "m", "", "肝外胆管扩张（可见于部分正常老年人，不排除肝外胆管远端梗阻可能）。"},
    {"LiverPatchyFattyInsteadOfFatty", phrases::liver, "bc", "", "非均匀性脂肪肝（脂肪肝中存在局部相对正常肝组织）。"},
    {"LiverFattySuppressesChronic", phrases::liver, "sb", "", "脂肪肝。"},
    {"LiverCongestionSuppressesChronic", phrases::liver, "sd", "", "肝淤血。"},
    {"LiverChronicAfterPatchyFatty", phrases::liver, "sc", "",
     "非均匀性脂肪肝（脂肪肝中存在局部相对正常肝组织）伴肝实质回声弥漫性增粗（慢性肝病可能）。"},
    {"LiverTableOrder", phrases::liver, "at", "", "肝硬化伴肝增大。"},
    {"LiverIntrahepaticDilationGivesNothing", phrases::liver, "le", "", "肝囊肿。"},

    // gallbladder: not shown beats everything, not found replaces the phrase
    {"GallbladderStone", phrases::gallbladder, "cf", "", "胆囊结石伴急性胆囊炎。"},
    {"GallbladderOedema", phrases::gallbladder, "b", "", "胆囊壁水肿(见于右心衰、肝硬化、急性肝炎等)。"},
    {"GallbladderNotShown", phrases::gallbladder, "fn", "", "", false, false},
    {"GallbladderNotShownBeatsNotFound", phrases::gallbladder, "on", "", "", false, false},
    {"GallbladderNotFound", phrases::gallbladder, "fo", "", "胆囊未探及。"},

    // pancreas
    {"PancreasAccompanied", phrases::pancreas, "ha", "", "水肿型胰腺炎伴胰腺癌。"},
    {"PancreasNotShown", phrases::pancreas, "aj", "", "", false, false},

    // spleen
    {"SpleenTableOrder", phrases::spleen, "ac", "", "脾钙化灶伴脾肿大。"},
    {"SpleenNotFound", phrases::spleen, "am", "", "脾未探及。"},
    {"SpleenNotShown", phrases::spleen, "la", "", "", false, false},

    // appendix: the faecolith changes the one phrase written
    {"AppendixFaecolithAlone", phrases::appendix, "e", "", "阑尾区腊肠样盲管伴管腔强回声团——考虑单纯性阑尾炎伴阑尾粪石。"},
    {"AppendixSimple", phrases::appendix, "a", "", "阑尾区腊肠样盲管——考虑单纯性阑尾炎。"},
    {"AppendixFirstMarkerOnly", phrases::appendix, "cb", "", "阑尾区腊肠样肿物——考虑化脓性阑尾炎。"},
    {"AppendixGangrenousWithFaecolith", phrases::appendix, "ec", "", "阑尾区肿物伴强回声团——考虑坏疽性阑尾炎伴阑尾粪石。"},
    {"AppendixAbscessWithFaecolith", phrases::appendix, "de", "", "阑尾区混合回声包块——考虑阑尾周围脓肿伴阑尾粪石。"},
    {"AppendixNothing", phrases::appendix, "", "", "", false},

    // bowel
    {"BowelAccompanied", phrases::bowel, "fb", "", "考虑回肠梗可能伴肠系膜间低回声结节（考虑肠系膜淋巴结肿大）。"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Rules, HeartNeckAbdomenPhrase, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<PhraseCase>& info) { return std::string(info.param.name); });

} // namespace
