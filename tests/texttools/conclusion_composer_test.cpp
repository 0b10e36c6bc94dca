/*
 * Checks composeConclusion, which turns a QuickState into the impression text. The state holds
 * ticked organs, their marker selections and two effusion flags. stateOf builds it from a short
 * list of ticks. Three parameterised suites run case tables: the first and third use the default
 * rules, the second uses ConclusionRules whose urinary, genital, obstetric, adnexa, body-surface
 * and leg rules are local functions. Those functions echo their markers in braces, so each
 * expected text shows which selection reached which rule and where the composer placed the result.
 */
#include "texttools/conclusion_composer.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace hc::texttools;
using namespace hc::templates;

namespace {

// The two effusion boxes have no organ number; the tests give them one of their own.
constexpr int kPleural = -1;
// Both values are negative, and stateOf checks for them before any indexing, so they never reach
// ticked or selection. Their selections are ignored.
constexpr int kAscites = -2;

// A tick such as {kLiver} has an empty selection, which the composer reports as a normal organ
// name.
struct Tick {
    int organ;
    std::string selection = {};
};

// A later tick of the same organ overwrites the earlier selection. The state keeps no tick order,
// so expected texts follow the composer's own order, not the table's.
QuickState stateOf(const std::vector<Tick>& ticks)
{
    QuickState state;
    for (const Tick& t : ticks) {
        if (t.organ == kPleural) {
            state.pleuralEffusion = true;
        } else if (t.organ == kAscites) {
            state.ascites = true;
        } else {
            state.ticked[t.organ] = true;
            state.selection[t.organ] = t.selection;
        }
    }
    return state;
}

struct ConclusionCase {
    // Also the test name suffix through caseName, so it must be a valid identifier and unique
    // within its table.
    const char* name;
    std::vector<Tick> ticks;
    std::string expected;
};

// googletest finds PrintTo through argument-dependent lookup, so failure messages show the case
// name rather than a byte dump of the struct.
void PrintTo(const ConclusionCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string caseName(const testing::TestParamInfo<ConclusionCase>& info)
{
    return info.param.name;
}

// ---------------------------------------------------------------------------
// With the program's own rules, using organs whose rules are the heart, neck,
// breast and abdomen ones, and the other organs only without markers (no rule is
// called for them then).

class Conclusion : public testing::TestWithParam<ConclusionCase> { };

TEST_P(Conclusion, ComposesTheImpression)
{
    // Findings become numbered lines of the form "n、…。" ended by CR LF. The normal organs follow
    // as one run of names ending in 未见明显异常声像 with no CR LF, numbered only when items came before.
    // With items and no names, the text ends on the last item's CR LF. Groups keep a set order
    // from heart to bowel, and numbering goes past 9, as GroupOrderAndNumbering shows with 10 to
    // 13.
    const ConclusionCase& c = GetParam();
    // For paired organs, the right and left selections are compared as strings: ad with ad merges
    // into one 双 phrase, but ad with da gives two phrases. Appendix, bowel, body surface and legs
    // get their own sentences after the names. A pregnancy stage without items is held back and
    // written at the close, the earliest ticked stage winning. Mid-late pregnancy puts 母体 before
    // the names.
    EXPECT_EQ(composeConclusion(stateOf(c.ticks)), c.expected);
}

// clang-format off
const ConclusionCase kConclusionCases[] = {
    {"NothingTicked", {}, ""},
    {"UpperAbdomenAllNormal",
     {{kLiver}, {kGallbladder}, {kPancreas}, {kSpleen}, {kRightKidney}, {kLeftKidney}},
     "肝胆胰脾双肾双输尿管未见明显异常声像。"},
    {"FindingThenNormalOrgan", {{kLiver, "e"}, {kGallbladder}}, "1、肝囊肿。\r\n2、胆未见明显异常声像。"},
    {"OnlyItemsNoClosingNumber", {{kLiver, "e"}}, "1、肝囊肿。\r\n"},
    {"HeartNormalIsNamed", {{kHeart}, {kLiver}}, "心脏肝未见明显异常声像。"},
    {"HeartItemComesFirst", {{kLiver, "e"}, {kHeart, "a"}}, "1、心。\r\n2、肝囊肿。\r\n"},
    {"CarotidNormal", {{kCarotid}}, "双侧颈动脉未见明显异常声像。"},
    {"CarotidNamesNormalSide", {{kCarotid, "a"}}, "1、右颈动脉内中膜增厚。\r\n2、左侧颈动脉未见明显异常声像。"},
    {"CarotidBothSidesAffected", {{kCarotid, "ah"}}, "1、双侧颈动脉内中膜增厚。\r\n"},
    {"ThirdItemIsRightBreast",
     {{kHeart, "a"}, {kThyroid, "f"}, {kRightBreast, "a"}},
     "1、心。\r\n2、甲状腺囊肿。\r\n3、右乳腺小叶增生。\r\n"},
    // Fixed group order, whatever the order of ticking; numbers past 9.
    {"GroupOrderAndNumbering",
     {{kBowel, "a"},
      {kAppendix, "a"},
      {kSpleen, "a"},
      {kPancreas, "a"},
      {kGallbladder, "f"},
      {kLiver, "e"},
      {kStomach, "a"},
      {kRightBreast, "a"},
      {kThyroid, "a"},
      {kRightEye, "a"},
      {kCarotid, "ah"},
      {kHeart, "a"},
      {kLeftEye},
      {kLeftBreast}},
     "1、心。\r\n2、双侧颈动脉内中膜增厚。\r\n3、右眼白内障。\r\n4、单纯性甲状腺肿。\r\n5、右乳腺小叶增生。\r\n"
     "6、胃下垂。\r\n7、肝囊肿。\r\n8、胆囊结石。\r\n9、水肿型胰腺炎。\r\n10、脾肿大。\r\n"
     "11、阑尾区腊肠样盲管——考虑单纯性阑尾炎。\r\n12、考虑空肠梗阻可能。\r\n13、左眼左侧乳房未见明显异常声像。"},
    {"NormalNamesInGroupOrder",
     {{kLeftLeg},
      {kRightLeg},
      {kBodySurface},
      {kBowel},
      {kAppendix},
      {kLeftAdnexa},
      {kRightAdnexa},
      {kUterus},
      {kLeftTestis},
      {kRightTestis},
      {kSeminalVesicle},
      {kProstate},
      {kBladder},
      {kLeftKidney},
      {kRightKidney},
      {kSpleen},
      {kPancreas},
      {kGallbladder},
      {kLiver},
      {kStomach},
      {kLeftBreast},
      {kRightBreast},
      {kThyroid},
      {kLeftEye},
      {kRightEye},
      {kCarotid},
      {kHeart}},
     "心脏双侧颈动脉双眼甲状腺双侧乳房胃肝胆胰脾双肾双输尿管膀胱前列腺双侧精囊双侧睾丸子宫双侧附件"
     "未见明显异常声像，右下腹未见典型阑尾肿大声像，肠区扫查未发现明显异常声像。"
     "体表肿胀处扫查未见明显异常声像。双下肢血管扫查未见明显异常声像。"},

    // paired organs: eyes (side word passed to the rule)
    {"EyesBothNormal", {{kRightEye}, {kLeftEye}}, "双眼未见明显异常声像。"},
    {"EyesRightAffected", {{kRightEye, "a"}, {kLeftEye}}, "1、右眼白内障。\r\n2、左眼未见明显异常声像。"},
    {"EyesLeftAffected", {{kRightEye}, {kLeftEye, "a"}}, "1、左眼白内障。\r\n2、右眼未见明显异常声像。"},
    {"EyesSameItemsOtherOrderTwoPhrases",
     {{kRightEye, "ad"}, {kLeftEye, "da"}},
     "1、右眼白内障伴玻璃体出血。左眼白内障伴玻璃体出血。\r\n"},
    {"EyesIdenticalOnePhrase", {{kRightEye, "ad"}, {kLeftEye, "ad"}}, "1、双眼白内障伴玻璃体出血。\r\n"},
    {"EyeRightOnlyNormal", {{kRightEye}}, "右眼未见明显异常声像。"},
    {"EyeLeftOnlyNormal", {{kLeftEye}}, "左眼未见明显异常声像。"},
    {"EyeRightOnlyAffected", {{kRightEye, "k"}}, "1、右眼脉络膜脱离。\r\n"},
    {"EyeLeftOnlyAffected", {{kLeftEye, "k"}}, "1、左眼脉络膜脱离。\r\n"},

    // paired organs: breasts (side written by the composer)
    {"BreastsBothNormal", {{kRightBreast}, {kLeftBreast}}, "双侧乳房未见明显异常声像。"},
    {"BreastsRightAffected", {{kRightBreast, "a"}, {kLeftBreast}}, "1、右乳腺小叶增生。\r\n2、左侧乳房未见明显异常声像。"},
    {"BreastsLeftAffected", {{kRightBreast}, {kLeftBreast, "i"}}, "1、左乳腺囊肿。\r\n2、右侧乳房未见明显异常声像。"},
    {"BreastsDifferent", {{kRightBreast, "a"}, {kLeftBreast, "d"}}, "1、右乳腺小叶增生。左乳腺囊性增生。\r\n"},
    {"BreastsIdentical", {{kRightBreast, "ai"}, {kLeftBreast, "ai"}}, "1、双乳腺小叶增生伴乳腺囊肿。\r\n"},
    {"BreastRightOnlyNormal", {{kRightBreast}}, "右乳房未见明显异常声像。"},
    {"BreastLeftOnlyNormal", {{kLeftBreast}}, "左乳房未见明显异常声像。"},
    {"BreastLeftOnlyAffected", {{kLeftBreast, "f"}}, "1、左乳腺炎。\r\n"},

    // paired organs without markers: kidneys with ureters, testes
    {"KidneyRightOnlyNormal", {{kRightKidney}}, "右肾右输尿管未见明显异常声像。"},
    {"KidneyLeftOnlyNormal", {{kLeftKidney}}, "左肾左输尿管未见明显异常声像。"},
    {"TestesBothNormal", {{kRightTestis}, {kLeftTestis}}, "双侧睾丸未见明显异常声像。"},
    {"TestisRightOnlyNormal", {{kRightTestis}}, "右睾丸未见明显异常声像。"},
    {"TestisLeftOnlyNormal", {{kLeftTestis}}, "左睾丸未见明显异常声像。"},
    {"SeminalVesiclesNormal", {{kSeminalVesicle}}, "双侧精囊未见明显异常声像。"},

    // not shown
    {"GallbladderNotShownAlone", {{kGallbladder, "n"}}, "餐后胆囊未显示。"},
    {"NotShownAfterNormalNames",
     {{kLiver}, {kGallbladder, "fn"}, {kPancreas, "j"}, {kSpleen, "l"}},
     "肝未见明显异常声像，餐后胆囊未显示，胰腺因胃肠气干扰未显示，脾因肺下界掩盖未显示。"},
    {"NotShownWithItems",
     {{kLiver, "e"}, {kSpleen, "l"}},
     "1、肝囊肿。\r\n2、脾因肺下界掩盖未显示。"},
    {"SpleenNotFoundIsAnItem", {{kSpleen, "am"}}, "1、脾未探及。\r\n"},

    // appendix and bowel
    {"AppendixNormalAlone", {{kAppendix}}, "右下腹未见典型阑尾肿大声像。"},
    {"AppendixItem", {{kAppendix, "e"}}, "1、阑尾区腊肠样盲管伴管腔强回声团——考虑单纯性阑尾炎伴阑尾粪石。\r\n"},
    {"BowelNormalAlone", {{kBowel}}, "肠区扫查未见明显异常声像。"},
    {"BowelNormalAfterNames", {{kLiver}, {kBowel}}, "肝未见明显异常声像，肠区扫查未发现明显异常声像。"},
    {"BowelNormalAfterAppendix", {{kAppendix}, {kBowel}}, "右下腹未见典型阑尾肿大声像，肠区扫查未发现明显异常声像。"},
    {"BowelItem", {{kBowel, "d"}}, "1、腹部包块（考虑肠套叠可能）。\r\n"},

    // uterus, adnexa and ovulation without rule calls
    {"UterusNormal", {{kUterus}}, "子宫未见明显异常声像。"},
    {"UterusPouchEffusionOnly", {{kUterus, "x"}}, "1、子宫直肠窝积液。\r\n2、子宫未见明显异常声像。"},
    {"PouchEffusionBeforeOtherEffusions",
     {{kUterus, "x"}, {kPleural}},
     "1、子宫直肠窝积液。\r\n2、胸腔积液。\r\n3、子宫未见明显异常声像。"},
    {"AdnexaBothNormal", {{kRightAdnexa}, {kLeftAdnexa}}, "双侧附件未见明显异常声像。"},
    {"AdnexaRightOnlyNormal", {{kRightAdnexa}}, "右附件未见明显异常声像。"},
    {"AdnexaLeftOnlyNormal", {{kLeftAdnexa}}, "左附件未见明显异常声像。"},
    {"OvulationAlone", {{kOvulation}}, "侧卵巢见发展/优势/成熟卵泡。"},
    {"OvulationAfterClosing", {{kUterus}, {kOvulation}}, "子宫未见明显异常声像。侧卵巢见发展/优势/成熟卵泡。"},
    {"OvulationAfterItems", {{kLiver, "e"}, {kOvulation}}, "1、肝囊肿。\r\n侧卵巢见发展/优势/成熟卵泡。"},

    // pregnancy without items: pending texts
    {"EarlyPregnancyAlone", {{kEarlyPregnancy}}, "宫内早孕。"},
    {"EarlyPregnancyWithUterus", {{kEarlyPregnancy}, {kUterus}}, "宫内早孕。子宫未见明显异常声像。"},
    {"EarlyPregnancyAfterItems", {{kEarlyPregnancy}, {kLiver, "e"}, {kGallbladder}},
     "1、肝囊肿。\r\n2、宫内早孕。胆未见明显异常声像。"},
    {"EarlyPregnancyNumberedWithoutNames", {{kEarlyPregnancy}, {kLiver, "e"}}, "1、肝囊肿。\r\n2、宫内早孕。"},
    {"EarlyPregnancyEffusionOnly", {{kEarlyPregnancy, "i"}}, "1、子宫直肠窝积液。\r\n2、宫内早孕。"},
    {"VeryEarlyPregnancyAlone", {{kEarlyEarlyPregnancy}}, "宫内早早孕。"},
    {"VeryEarlyPregnancyEffusionOnly", {{kEarlyEarlyPregnancy, "k"}}, "1、子宫直肠窝积液。\r\n2、宫内早早孕。"},
    {"VeryEarlyPregnancyFirstOfStages", {{kEarlyPregnancy}, {kEarlyEarlyPregnancy}}, "宫内早早孕。"},
    {"EarlyMidPregnancyAlone", {{kEarlyMidPregnancy}}, "单活胎头位中孕（相当于孕周天）。"},
    {"EarlyMidBeforeMidLate", {{kMidLatePregnancy}, {kEarlyMidPregnancy}}, "单活胎头位中孕（相当于孕周天）。"},
    {"MidLatePregnancyAlone", {{kMidLatePregnancy}}, "单活胎头位中晚孕。"},
    {"MidLatePregnancyWithUterus", {{kMidLatePregnancy}, {kUterus}}, "单活胎头位中晚孕。母体子宫未见明显异常声像。"},
    {"MidLateAfterItemsWithNames", {{kMidLatePregnancy}, {kLiver, "e"}, {kGallbladder}},
     "1、肝囊肿。\r\n2、单活胎头位中晚孕。母体胆未见明显异常声像。"},
    {"MidLateAfterItemsWithoutNames", {{kMidLatePregnancy}, {kLiver, "e"}}, "1、肝囊肿。\r\n2、单活胎头位中晚孕。"},
    {"MidLateWithNotShownOnly", {{kMidLatePregnancy}, {kGallbladder, "n"}}, "单活胎头位中晚孕。母体餐后胆囊未显示。"},

    // effusions, body surface, legs
    {"PleuralEffusion", {{kPleural}}, "1、胸腔积液。\r\n"},
    {"BothEffusionsThenNames", {{kAscites}, {kPleural}, {kLiver}}, "1、胸腔积液。\r\n2、腹腔积液。\r\n3、肝未见明显异常声像。"},
    {"BodySurfaceNormal", {{kBodySurface}}, "体表肿胀处扫查未见明显异常声像。"},
    {"BodySurfaceAfterClosedNames", {{kLiver}, {kBodySurface}}, "肝未见明显异常声像。体表肿胀处扫查未见明显异常声像。"},
    {"LegRightOnlyNormal", {{kRightLeg}}, "右下肢血管扫查未见明显异常声像。"},
    {"LegLeftOnlyNormal", {{kLeftLeg}}, "左下肢血管扫查未见明显异常声像。"},
    {"LegsBothNormal", {{kRightLeg}, {kLeftLeg}}, "双下肢血管扫查未见明显异常声像。"},
    {"LegAfterClosedNames", {{kLiver}, {kRightLeg}}, "肝未见明显异常声像。右下肢血管扫查未见明显异常声像。"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Organs, Conclusion, testing::ValuesIn(kConclusionCases), caseName);

// ---------------------------------------------------------------------------
// The composer's procedures on their own: the rules of the urinary, genital,
// obstetric, vessel and body-surface organs are replaced by stand-ins whose
// phrases show what they were given ("{markers}") and whose flags follow the
// real lists' items (kidney "a" = ureter stone, adnexa "c" = bilateral,
// "p" = not shown, ...).

// A stand-in's result: the phrase, reported as a finding.
PhraseResult found(std::string phrase)
{
    // Every result built here counts as a finding; each function sets only the flags the composer
    // reads for its organ.
    PhraseResult r;
    r.phrase = std::move(phrase);
    r.finding = true;
    return r;
}

// Serves both kidneys. The side word passed by the composer leads the phrase, e.g. 右肾{h}。 for a
// right kidney with h.
PhraseResult stubKidney(std::string_view s, std::string_view side)
{
    PhraseResult r = found(std::string(side) + "肾{" + std::string(s) + "}。");
    // Only a clears this flag. With the right kidney at a and the left normal, the closing reads
    // 左肾左输尿管; with h it reads 左肾双输尿管.
    r.ureterClear = s.find('a') == std::string_view::npos;
    return r;
}

PhraseResult stubTestis(std::string_view s, std::string_view side)
{
    return found(std::string(side) + "睾丸{" + std::string(s) + "}。");
}

PhraseResult stubSeminalVesicle(std::string_view s, std::string_view)
{
    PhraseResult r = found("精囊{" + std::string(s) + "}。");
    // normalSide is copied into the closing names: c gives 右侧精囊, a gives 左侧精囊.
    r.normalSide = s.find('a') == std::string_view::npos ? "右侧精囊" : "左侧精囊";
    return r;
}

PhraseResult stubBladder(std::string_view s, std::string_view)
{
    PhraseResult r = found("膀胱{" + std::string(s) + "}。");
    // j marks the bladder as not shown. In NotShownSentencesInOrder, bj then yields only the
    // not-shown sentence and no numbered item, although found() marks a finding.
    r.shown = s.find('j') == std::string_view::npos;
    return r;
}

PhraseResult stubProstate(std::string_view s, std::string_view)
{
    PhraseResult r = found("前列腺{" + std::string(s) + "}。");
    // i does the same for the prostate.
    r.shown = s.find('i') == std::string_view::npos;
    return r;
}

PhraseResult stubUterus(std::string_view s, std::string_view)
{
    PhraseResult r = found("子宫{" + std::string(s) + "}。");
    // x asks for the pouch effusion item, placed after the uterus phrase, but only when y is
    // absent.
    r.effusion = s.find('x') != std::string_view::npos && s.find('y') == std::string_view::npos;
    return r;
}

PhraseResult stubEarlyEarly(std::string_view s, std::string_view)
{
    PhraseResult r = found("早早孕{" + std::string(s) + "}。");
    // k here, and i for early pregnancy below, adds the pouch effusion item after the pregnancy
    // item.
    r.effusion = s.find('k') != std::string_view::npos;
    return r;
}

PhraseResult stubEarly(std::string_view s, std::string_view)
{
    PhraseResult r = found("早孕{" + std::string(s) + "}。");
    r.effusion = s.find('i') != std::string_view::npos;
    return r;
}

// The later stages set no flags, so they return bare findings.
PhraseResult stubEarlyMid(std::string_view s, std::string_view)
{
    return found("早中孕{" + std::string(s) + "}。");
}

PhraseResult stubMidLate(std::string_view s, std::string_view)
{
    return found("中晚孕{" + std::string(s) + "}。");
}

PhraseResult stubAdnexa(std::string_view s, std::string_view)
{
    // The phrase has no side; the composer prefixes 右附件, 左附件 or 双附件, as the expected texts show.
    PhraseResult r = found("{" + std::string(s) + "}。");
    // p turns that side into a 显示不清 sentence. Both sides not shown give 膀胱不充盈，双附件显示不清。
    r.shown = s.find('p') == std::string_view::npos;
    // c is bilateral, so ticking just one side still yields 双附件{c}。
    r.bilateral = s.find('c') != std::string_view::npos;
    return r;
}

// A finding only for "a", so a string of other markers checks the no-finding path.
PhraseResult stubBodySurface(std::string_view s, std::string_view)
{
    // The empty result has no finding, so b adds neither an item nor a name. With nothing else
    // ticked, the whole text comes out empty.
    if (s.find('a') == std::string_view::npos)
        return {};
    return found("体表{" + std::string(s) + "}。");
}

// Legs have no merged form: identical right and left selections still give two phrases.
PhraseResult stubLeg(std::string_view s, std::string_view side)
{
    return found(std::string(side) + "下肢{" + std::string(s) + "}。");
}

// Thirteen rule fields are replaced; every other field keeps its value from a default-constructed
// ConclusionRules.
ConclusionRules stubRules()
{
    ConclusionRules rules;
    rules.kidney = stubKidney;
    rules.testis = stubTestis;
    rules.seminalVesicle = stubSeminalVesicle;
    rules.bladder = stubBladder;
    rules.prostate = stubProstate;
    rules.uterus = stubUterus;
    rules.earlyEarlyPregnancy = stubEarlyEarly;
    rules.earlyPregnancy = stubEarly;
    rules.earlyMidPregnancy = stubEarlyMid;
    rules.midLatePregnancy = stubMidLate;
    rules.adnexa = stubAdnexa;
    rules.bodySurface = stubBodySurface;
    rules.legVessels = stubLeg;
    return rules;
}

class ConclusionProcedure : public testing::TestWithParam<ConclusionCase> { };

TEST_P(ConclusionProcedure, ComposesTheImpression)
{
    const ConclusionCase& c = GetParam();
    // Kidney closings depend on which ureters are clear. With different selections, both clear
    // gives 双输尿管, and one involved names only the clear ureter. Identical involved kidneys leave
    // no closing. Not-shown sentences run gallbladder, pancreas, spleen, bladder, prostate, then
    // the appendix and bowel sentences, with the adnexa sentence last. Uterus y drops both adnexa
    // but keeps ovulation; w drops ovulation.
    EXPECT_EQ(composeConclusion(stateOf(c.ticks), stubRules()), c.expected);
}

// clang-format off
const ConclusionCase kProcedureCases[] = {
    // kidneys and ureter names
    {"KidneysBothNormal", {{kRightKidney}, {kLeftKidney}}, "双肾双输尿管未见明显异常声像。"},
    {"KidneyRightAffectedUreterClear", {{kRightKidney, "h"}, {kLeftKidney}},
     "1、右肾{h}。\r\n2、左肾双输尿管未见明显异常声像。"},
    {"KidneyRightAffectedUreterInvolved", {{kRightKidney, "a"}, {kLeftKidney}},
     "1、右肾{a}。\r\n2、左肾左输尿管未见明显异常声像。"},
    {"KidneyLeftAffectedUreterInvolved", {{kRightKidney}, {kLeftKidney, "a"}},
     "1、左肾{a}。\r\n2、右肾右输尿管未见明显异常声像。"},
    {"KidneyLeftAffectedUreterClear", {{kRightKidney}, {kLeftKidney, "g"}},
     "1、左肾{g}。\r\n2、右肾双输尿管未见明显异常声像。"},
    {"KidneysDifferentBothClear", {{kRightKidney, "h"}, {kLeftKidney, "g"}},
     "1、右肾{h}。左肾{g}。\r\n2、双输尿管未见明显异常声像。"},
    {"KidneysDifferentLeftClear", {{kRightKidney, "a"}, {kLeftKidney, "h"}},
     "1、右肾{a}。左肾{h}。\r\n2、左输尿管未见明显异常声像。"},
    {"KidneysDifferentRightClear", {{kRightKidney, "h"}, {kLeftKidney, "ha"}},
     "1、右肾{h}。左肾{ha}。\r\n2、右输尿管未见明显异常声像。"},
    {"KidneysIdenticalClear", {{kRightKidney, "h"}, {kLeftKidney, "h"}}, "1、双肾{h}。\r\n2、双输尿管未见明显异常声像。"},
    {"KidneysIdenticalInvolved", {{kRightKidney, "a"}, {kLeftKidney, "a"}}, "1、双肾{a}。\r\n"},
    {"KidneyRightOnlyClear", {{kRightKidney, "h"}}, "1、右肾{h}。\r\n2、右输尿管未见明显异常声像。"},
    {"KidneyLeftOnlyInvolved", {{kLeftKidney, "a"}}, "1、左肾{a}。\r\n"},
    {"UreterNamesFollowKidneyNames", {{kLiver}, {kRightKidney, "h"}, {kBladder}},
     "1、右肾{h}。\r\n2、肝右输尿管膀胱未见明显异常声像。"},

    // testes
    {"TestesRightAffected", {{kRightTestis, "a"}, {kLeftTestis}}, "1、右睾丸{a}。\r\n2、左睾丸未见明显异常声像。"},
    {"TestesLeftAffected", {{kRightTestis}, {kLeftTestis, "a"}}, "1、左睾丸{a}。\r\n2、右睾丸未见明显异常声像。"},
    {"TestesIdentical", {{kRightTestis, "ab"}, {kLeftTestis, "ab"}}, "1、双睾丸{ab}。\r\n"},
    {"TestesSameItemsOtherOrder", {{kRightTestis, "ab"}, {kLeftTestis, "ba"}}, "1、右睾丸{ab}。左睾丸{ba}。\r\n"},
    {"TestisLeftOnlyAffected", {{kLeftTestis, "e"}}, "1、左睾丸{e}。\r\n"},

    // seminal vesicles, bladder, prostate
    {"SeminalVesicleNormalSide", {{kSeminalVesicle, "c"}}, "1、精囊{c}。\r\n2、右侧精囊未见明显异常声像。"},
    {"BladderItem", {{kBladder, "b"}}, "1、膀胱{b}。\r\n"},
    {"NotShownSentencesInOrder",
     {{kRightAdnexa, "p"}, {kBowel}, {kAppendix}, {kProstate, "i"}, {kBladder, "bj"}, {kSpleen, "l"},
      {kPancreas, "j"}, {kGallbladder, "n"}},
     "餐后胆囊未显示，胰腺因胃肠气干扰未显示，脾因肺下界掩盖未显示，膀胱无尿未显示，前列腺未显示，"
     "右下腹未见典型阑尾肿大声像，肠区扫查未发现明显异常声像，右附件显示不清。"},
    {"BowelAloneBeforeAdnexaSentence", {{kBowel}, {kLeftAdnexa, "p"}}, "肠区扫查未见明显异常声像，左附件显示不清。"},

    // uterus
    {"UterusItem", {{kUterus, "a"}}, "1、子宫{a}。\r\n"},
    {"UterusEffusionFromRule", {{kUterus, "ax"}}, "1、子宫{ax}。\r\n2、子宫直肠窝积液。\r\n"},
    {"UterusAdnexaUnclearSkipsAdnexa", {{kUterus, "y"}, {kRightAdnexa, "a"}, {kLeftAdnexa}}, "1、子宫{y}。\r\n"},
    {"UterusAdnexaUnclearKeepsOvulation", {{kUterus, "ay"}, {kOvulation}},
     "1、子宫{ay}。\r\n侧卵巢见发展/优势/成熟卵泡。"},
    {"PrimordialUterusNoOvulation", {{kUterus, "w"}, {kOvulation}}, "1、子宫{w}。\r\n"},

    // pregnancy with items
    {"VeryEarlyPregnancyItem", {{kEarlyEarlyPregnancy, "a"}}, "1、早早孕{a}。\r\n"},
    {"VeryEarlyPregnancyItemWithEffusion", {{kEarlyEarlyPregnancy, "ak"}},
     "1、早早孕{ak}。\r\n2、子宫直肠窝积液。\r\n"},
    {"EarlyPregnancyItemWithEffusion", {{kEarlyPregnancy, "ia"}}, "1、早孕{ia}。\r\n2、子宫直肠窝积液。\r\n"},
    {"EarlyPregnancyItemIsNotPending", {{kEarlyPregnancy, "l"}, {kUterus}}, "1、早孕{l}。\r\n2、子宫未见明显异常声像。"},
    {"EarlyMidPregnancyItem", {{kEarlyMidPregnancy, "a"}}, "1、早中孕{a}。\r\n"},
    {"MidLatePregnancyItem", {{kMidLatePregnancy, "a"}, {kLiver}}, "1、中晚孕{a}。\r\n2、肝未见明显异常声像。"},

    // adnexa: both ticked
    {"AdnexaRightAffected", {{kRightAdnexa, "a"}, {kLeftAdnexa}}, "1、右附件{a}。\r\n2、左附件未见明显异常声像。"},
    {"AdnexaRightBilateral", {{kRightAdnexa, "c"}, {kLeftAdnexa}}, "1、双附件{c}。\r\n"},
    {"AdnexaRightNotShown", {{kRightAdnexa, "p"}, {kLeftAdnexa}}, "左附件未见明显异常声像，右附件显示不清。"},
    {"AdnexaLeftAffected", {{kRightAdnexa}, {kLeftAdnexa, "a"}}, "1、左附件{a}。\r\n2、右附件未见明显异常声像。"},
    {"AdnexaLeftBilateral", {{kRightAdnexa}, {kLeftAdnexa, "c"}}, "1、双附件{c}。\r\n"},
    {"AdnexaLeftNotShown", {{kRightAdnexa}, {kLeftAdnexa, "p"}}, "右附件未见明显异常声像，左附件显示不清。"},
    {"AdnexaDifferentBothShown", {{kRightAdnexa, "a"}, {kLeftAdnexa, "b"}}, "1、右附件{a}。左附件{b}。\r\n"},
    {"AdnexaDifferentLeftBilateral", {{kRightAdnexa, "a"}, {kLeftAdnexa, "c"}}, "1、双附件{a}。\r\n"},
    {"AdnexaDifferentRightBilateral", {{kRightAdnexa, "c"}, {kLeftAdnexa, "a"}}, "1、右附件{c}。左附件{a}。\r\n"},
    {"AdnexaDifferentOnlyRightShown", {{kRightAdnexa, "a"}, {kLeftAdnexa, "p"}}, "1、右附件{a}。\r\n2、左附件显示不清。"},
    {"AdnexaDifferentOnlyLeftShown", {{kRightAdnexa, "p"}, {kLeftAdnexa, "a"}}, "1、左附件{a}。\r\n2、右附件显示不清。"},
    {"AdnexaDifferentNeitherShown", {{kRightAdnexa, "p"}, {kLeftAdnexa, "ap"}}, "膀胱不充盈，双附件显示不清。"},
    {"AdnexaIdenticalShown", {{kRightAdnexa, "a"}, {kLeftAdnexa, "a"}}, "1、双附件{a}。\r\n"},
    {"AdnexaIdenticalNotShown", {{kRightAdnexa, "p"}, {kLeftAdnexa, "p"}}, "膀胱不充盈，双附件显示不清。"},
    // adnexa: one side ticked
    {"AdnexaRightOnlyAffected", {{kRightAdnexa, "a"}}, "1、右附件{a}。\r\n"},
    {"AdnexaRightOnlyBilateral", {{kRightAdnexa, "c"}}, "1、双附件{c}。\r\n"},
    {"AdnexaRightOnlyNotShown", {{kRightAdnexa, "p"}}, "右附件显示不清。"},
    {"AdnexaLeftOnlyAffected", {{kLeftAdnexa, "a"}}, "1、左附件{a}。\r\n"},
    {"AdnexaLeftOnlyBilateral", {{kLeftAdnexa, "c"}}, "1、双附件{c}。\r\n"},
    {"AdnexaLeftOnlyNotShown", {{kLeftAdnexa, "p"}}, "左附件显示不清。"},
    {"AdnexaUnclearAfterNames", {{kUterus}, {kLeftAdnexa, "p"}}, "子宫未见明显异常声像，左附件显示不清。"},

    // body surface and legs
    {"BodySurfaceFinding", {{kBodySurface, "a"}}, "1、体表{a}。\r\n"},
    {"BodySurfaceNoFindingNoItem", {{kLiver}, {kBodySurface, "b"}}, "肝未见明显异常声像。"},
    {"LegRightOnlyAffected", {{kRightLeg, "a"}}, "1、右下肢{a}。\r\n"},
    {"LegLeftOnlyAffected", {{kLeftLeg, "a"}}, "1、左下肢{a}。\r\n"},
    {"LegsRightAffected", {{kRightLeg, "a"}, {kLeftLeg}}, "1、右下肢{a}。\r\n2、左下肢血管扫查未见明显异常声像。"},
    {"LegsLeftAffected", {{kRightLeg}, {kLeftLeg, "a"}}, "1、左下肢{a}。\r\n2、右下肢血管扫查未见明显异常声像。"},
    {"LegsIdenticalHaveNoBothForm", {{kRightLeg, "a"}, {kLeftLeg, "a"}}, "1、右下肢{a}。左下肢{a}。\r\n"},

    // closing cases not reached with items alone
    {"ClosingConsideredNothingToSay", {{kBodySurface, "b"}}, ""},
    {"ClosingMidPendingConsideredNoNames", {{kMidLatePregnancy}, {kBodySurface, "b"}}, "单活胎头位中晚孕。"},
    {"ClosingEarlyPendingConsideredNoNames", {{kEarlyPregnancy}, {kBodySurface, "b"}}, "宫内早孕。"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Procedures, ConclusionProcedure, testing::ValuesIn(kProcedureCases), caseName);

// ---------------------------------------------------------------------------
// Examples that go through the real rules of the urinary, genital, obstetric,
// vessel and body-surface organs.

struct With47Case {
    const char* name;
    std::vector<Tick> ticks;
    std::string expected;
};

// Plays the same part as the PrintTo above, for this case type.
void PrintTo(const With47Case& c, std::ostream* os)
{
    *os << c.name;
}

class ConclusionWith47Organs : public testing::TestWithParam<With47Case> { };

TEST_P(ConclusionWith47Organs, ComposesTheImpression)
{
    const With47Case& c = GetParam();
    // Uses the default rules, with cases on the organs replaced in the previous suite. For
    // example, kidney x writes 左肾未探及 with no ureter name, and seminal vesicle cj gives the single
    // phrase 双侧精囊结石.
    EXPECT_EQ(composeConclusion(stateOf(c.ticks)), c.expected);
}

// clang-format off
const With47Case kWith47Cases[] = {
    {"KidneyCystLeftNormal", {{kRightKidney, "h"}, {kLeftKidney}},
     "1、右肾囊肿。\r\n2、左肾双输尿管未见明显异常声像。"},
    {"KidneyUreterStoneLeftNormal", {{kRightKidney, "ad"}, {kLeftKidney}},
     "1、右输尿管段结石伴右肾轻度积液。\r\n2、左肾左输尿管未见明显异常声像。"},
    {"KidneyNotFoundNoUreterName", {{kLeftKidney, "x"}}, "1、左肾未探及。\r\n"},
    {"TestesIdentical", {{kRightTestis, "a"}, {kLeftTestis, "a"}}, "1、双睾丸炎。\r\n"},
    {"SeminalVesiclesBoth", {{kSeminalVesicle, "cj"}}, "1、双侧精囊结石。\r\n"},
    {"SeminalVesicleRight", {{kSeminalVesicle, "c"}},
     "1、右精囊结石。\r\n2、左侧精囊未见明显异常声像。"},
    {"BladderNotShown", {{kBladder, "j"}}, "膀胱无尿未显示。"},
    {"ProstateNotShown", {{kProstate, "i"}}, "前列腺未显示。"},
    {"UterusWithPouchEffusion", {{kUterus, "ax"}}, "1、双子宫。\r\n2、子宫直肠窝积液。\r\n"},
    {"EarlyPregnancyPerisacFluid", {{kEarlyPregnancy, "l"}},
     "1、宫内早孕伴孕囊旁少量积液。\r\n"},
    {"MidLateFetalDeath", {{kMidLatePregnancy, "wa"}},
     "1、单胎头位晚孕，胎死宫内，脐带绕颈圈。\r\n"},
    {"AdnexaPolycysticIsBilateral", {{kRightAdnexa, "c"}}, "1、双附件多囊卵巢。\r\n"},
    {"AdnexaUnclear", {{kRightAdnexa, "p"}, {kLeftAdnexa, "p"}}, "膀胱不充盈，双附件显示不清。"},
    {"BodySurfaceNode", {{kBodySurface, "a"}},
     "1、皮下椭圆形结节（考虑淋巴结反应性增生）。\r\n"},
    {"LegRight", {{kRightLeg, "ak"}},
     "1、右下肢动脉硬化闭塞症，右下肢深静脉血栓形成。\r\n"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(RealRules, ConclusionWith47Organs, testing::ValuesIn(kWith47Cases),
    [](const testing::TestParamInfo<With47Case>& info) { return std::string(info.param.name); });

} // namespace
