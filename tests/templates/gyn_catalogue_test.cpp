// Disease lists and findings rules of 子宫, 附件, 早早孕, 早孕, 早中孕 and 中晚孕.
#include "templates/catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace hc::templates;

namespace {

using CatalogueFn = const OrganCatalogue& (*)();

// Passed as the cdfi argument of findings. The property suites loop over this value and kBMode, so
// every rule is checked in both report types.
constexpr bool kColour = true; // 彩超报告
constexpr bool kBMode = false; // B超报告

// The marker of the i-th item (1-based) of a list of at most 26 items.
std::string markerOf(std::size_t i)
{
    // Adds i - 1 to 'a', so 1 gives 'a', 2 gives 'b' and 25 gives 'y'. A position of 0 or above 26
    // falls outside a to z. Callers therefore pass only positions of lists with at most 26 items;
    // the longest list here has 25.
    return std::string(1, static_cast<char>('a' + i - 1));
}

// Calls the organ's findings rule with an empty side word, so every result checked through this
// helper depends only on the selection string and the cdfi flag.
FindingsResult run(CatalogueFn organ, std::string_view selection, bool cdfi)
{
    return organ().findings(selection, "", cdfi);
}

// ---------------------------------------------------------------------------
// Disease lists

struct ListCase {
    // Used by the instantiation lambda as the generated test name, so each label must be a valid
    // gtest parameter name and unique within its suite.
    const char* name;
    CatalogueFn organ;
    // Exact item count of the list. It is asserted before any spot is indexed.
    std::size_t size;
    // Sampled items as 1-based positions. Position 1 reads diseases[0], so a spot at 25 reads the
    // last item of the 25-item uterus list.
    std::vector<std::pair<std::size_t, std::string_view>> spots; // 1-based position, text
};

// Empty fixture; each TEST_P reads its case through GetParam.
class GynDiseaseList : public testing::TestWithParam<ListCase> { };

// Checks the count with ASSERT first, so a list that is too short stops the test before a spot
// indexes past its end. Then it compares each sampled item and finally requires that a findings
// rule is set.
TEST_P(GynDiseaseList, HasTheItemsInListOrder)
{
    const ListCase& c = GetParam();
    const auto diseases = c.organ().diseases;
    ASSERT_EQ(diseases.size(), c.size);
    // position - 1 turns the 1-based spot into a vector index; the streamed position names the
    // item that failed.
    for (const auto& [position, text] : c.spots)
        EXPECT_EQ(diseases[position - 1], text) << "item " << position;
    // Every other suite calls findings on the same organ, so an unset rule is caught here before
    // those calls.
    ASSERT_NE(c.organ().findings, nullptr);
}

// A std::set of string_views compares by content, so two equal texts collapse into one entry and
// leave the set smaller than the list. The count of "" separately catches an empty item.
TEST_P(GynDiseaseList, ItemsAreDistinctAndNotEmpty)
{
    const auto diseases = GetParam().organ().diseases;
    const std::set<std::string_view> distinct(diseases.begin(), diseases.end());
    // For example, a 16-item list with one repeated text builds a set of 15 and fails here.
    EXPECT_EQ(distinct.size(), diseases.size());
    EXPECT_EQ(distinct.count(""), 0u);
}

// clang-format off
const ListCase kListCases[] = {
    { "uterus", &catalogue::uterus, 25,
        { { 1, "双子宫" }, { 8, "浆膜下肌瘤" }, { 13, "子宫内膜增厚" }, { 20, "宫颈残端" },
            { 25, "子宫附件显示不清" } } },
    { "adnexa", &catalogue::adnexa, 16,
        { { 1, "卵泡囊肿" }, { 3, "多囊卵巢" }, { 4, "黄素囊肿" }, { 16, "显示不清" } } },
    { "earlyEarly", &catalogue::earlyEarlyPregnancy, 11,
        { { 1, "双子宫" }, { 9, "双孕囊" }, { 11, "子宫直肠窝积液" } } },
    { "early", &catalogue::earlyPregnancy, 16,
        { { 9, "子宫直肠窝积液" }, { 13, "难免流产" }, { 16, "过期流产" } } },
    { "earlyMid", &catalogue::earlyMidPregnancy, 11,
        { { 1, "脐带绕颈" }, { 3, "胎盘前置状态" }, { 11, "胎死宫内" } } },
    { "midLate", &catalogue::midLatePregnancy, 23,
        { { 1, "脐带绕颈" }, { 5, "低置胎盘" }, { 14, "Dandy－Walker综合征" }, { 23, "胎死宫内" } } },
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Gyn, GynDiseaseList, testing::ValuesIn(kListCases),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Properties every item of every list keeps

struct OrganCase {
    const char* name;
    CatalogueFn organ;
    // Letters of the items whose single-item result must report cdfiStated. Their order does not
    // matter, because each marker is looked up with find. The flag is expected in both report
    // types, not only in colour reports.
    std::string_view cdfiItems; // the † items
    // Markers skipped by the B-mode CDFI check. For earlyPregnancy "m" is listed because its text
    // carries "CDFI未探及胎心搏动" even in a B超 report, as InevitableAbortionIsOneTextInBothTypes shows.
    std::string_view bModeCdfiItems; // items whose fixed text mentions CDFI in both report types
};

class GynRuleProperties : public testing::TestWithParam<OrganCase> { };

// For each item the selection is that item's single marker, and cdfiStated must equal its
// membership in cdfiItems whatever the cdfi flag. For example, uterus "i" reports true under
// kBMode even though its B-mode text drops the CDFI clause.
TEST_P(GynRuleProperties, SingleItemReportsCdfiStatedExactlyForDaggerItems)
{
    const OrganCase& c = GetParam();
    for (std::size_t i = 1; i <= c.organ().diseases.size(); ++i) {
        const std::string m = markerOf(i);
        // A one-letter find in the marker string decides the expected flag. An empty cdfiItems, as
        // for earlyMid and midLate, makes every item expect false.
        const bool dagger = c.cdfiItems.find(m) != std::string_view::npos;
        for (bool cdfi : { kColour, kBMode })
            EXPECT_EQ(run(c.organ, m, cdfi).cdfiStated, dagger) << "item " << m << " cdfi " << cdfi;
    }
}

// The final character "。" takes three bytes in the UTF-8 text this comparison assumes, so the last
// three bytes of each single-item text are compared with it.
TEST_P(GynRuleProperties, EverySingleItemEndsInOneFullStop)
{
    const OrganCase& c = GetParam();
    for (std::size_t i = 1; i <= c.organ().diseases.size(); ++i) {
        // Both report types are checked for every item, which gives two runs per list item for
        // each organ.
        for (bool cdfi : { kColour, kBMode }) {
            const std::string text = run(c.organ, markerOf(i), cdfi).text;
            // ASSERT stops a shorter text before substr computes size() - 3, which would wrap
            // around as an unsigned size_t.
            ASSERT_GE(text.size(), 3u) << "item " << markerOf(i);
            EXPECT_EQ(text.substr(text.size() - 3), "。") << "item " << markerOf(i) << " cdfi " << cdfi;
        }
    }
}

// In a B超 report no single item may write "CDFI", except the markers in bModeCdfiItems. Those are
// skipped rather than checked for the opposite.
TEST_P(GynRuleProperties, BModeTextCarriesNoCdfiClause)
{
    const OrganCase& c = GetParam();
    for (std::size_t i = 1; i <= c.organ().diseases.size(); ++i) {
        const std::string m = markerOf(i);
        // continue skips the whole check for a listed marker, so its B-mode text is neither
        // required nor forbidden to contain CDFI.
        if (c.bModeCdfiItems.find(m) != std::string_view::npos)
            continue;
        EXPECT_EQ(run(c.organ, m, kBMode).text.find("CDFI"), std::string::npos) << "item " << m;
    }
}

// Runs every unordered pair of distinct items in both orders and both report types, and requires
// identical text and flags. Each rule must therefore build its output from the set of ticked
// items, not from the order of the letters.
TEST_P(GynRuleProperties, CheckOrderDoesNotMatter)
{
    const OrganCase& c = GetParam();
    // n is read from the organ's own list, so adding an item to a catalogue automatically extends
    // the pairs checked here.
    const std::size_t n = c.organ().diseases.size();
    for (std::size_t i = 1; i <= n; ++i) {
        // Starting j at i + 1 visits each pair once and never pairs an item with itself. For the
        // 25-item uterus list that is 300 pairs, each run four times: two orders times two report
        // types.
        for (std::size_t j = i + 1; j <= n; ++j) {
            // For example, i = 1 and j = 3 give "ac" forward and "ca" backward.
            const std::string forward = markerOf(i) + markerOf(j);
            const std::string backward = markerOf(j) + markerOf(i);
            for (bool cdfi : { kColour, kBMode }) {
                const FindingsResult a = run(c.organ, forward, cdfi);
                const FindingsResult b = run(c.organ, backward, cdfi);
                // The forward string and the mode are streamed on failure, so a message such as
                // "ac cdfi 1" identifies the pair; the bool prints as 1 or 0.
                EXPECT_EQ(a.text, b.text) << forward << " cdfi " << cdfi;
                EXPECT_EQ(a.cdfiStated, b.cdfiStated) << forward;
                EXPECT_EQ(a.bilateral, b.bilateral) << forward;
            }
        }
    }
}

// clang-format off
const OrganCase kOrganCases[] = {
    { "uterus", &catalogue::uterus, "hklijnopqrsm", "" },
    { "adnexa", &catalogue::adnexa, "abcdefghijklno", "" },
    { "earlyEarly", &catalogue::earlyEarlyPregnancy, "de", "" },
    { "early", &catalogue::earlyPregnancy, "demnop", "m" },
    { "earlyMid", &catalogue::earlyMidPregnancy, "", "" },
    { "midLate", &catalogue::midLatePregnancy, "", "" },
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Gyn, GynRuleProperties, testing::ValuesIn(kOrganCases),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Whole findings texts

struct TextCase {
    const char* name;
    CatalogueFn organ;
    // Marker letters of the ticked items, in any order. "" ticks nothing: most organs then give
    // their normal text, while adnexa gives an empty text.
    std::string_view selection;
    bool cdfi;
    // The whole expected text, compared byte for byte. Punctuation such as the doubled "，，" before
    // 宫腔区域间见 in the submucosal fibroid cases must be reproduced exactly.
    std::string_view text;
    // Expected flag. It can stay true when the text that set it was dropped: in uterus "tha", the
    // cervical stump text replaces the fibroid of "h", yet the flag remains, and "iu" keeps it
    // after the hysterectomy text replaces "i".
    bool cdfiStated;
    // Defaults to false, so only adnexa cases spell it out. "pc" keeps true from "c" even though
    // "p" replaces the whole text with 附件显示不清.
    bool bilateral = false;
};

class GynFindingsText : public testing::TestWithParam<TextCase> { };

// Uses EXPECT rather than ASSERT, so one run reports a wrong text and wrong flags together.
TEST_P(GynFindingsText, IsExactlyTheComposedText)
{
    const TextCase& c = GetParam();
    // run passes an empty side word, so the bilateral result here comes from the selection alone.
    const FindingsResult r = run(c.organ, c.selection, c.cdfi);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.cdfiStated, c.cdfiStated);
    EXPECT_EQ(r.bilateral, c.bilateral);
}

// 子宫
// clang-format off
const TextCase kUterusCases[] = {
    { "NoItemIsTheNormalUterus", &catalogue::uterus, "", kColour,
        "子宫前位，大小mmXmmXmm，轮廓规整，前后壁对称，子宫肌壁回声均匀，宫腔线居中，内膜厚mm。", false },
    { "IntramuralFibroidColour", &catalogue::uterus, "i", kColour,
        "子宫前位，大小mmXmmXmm，轮廓规整，子宫壁肌壁间见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡样，CDFI病灶内部及边缘未见血流信号/病灶边缘可见血流信号，宫腔线居中/偏离中心，内膜厚mm。",
        true },
    { "IntramuralFibroidBMode", &catalogue::uterus, "i", kBMode,
        "子宫前位，大小mmXmmXmm，轮廓规整，子宫壁肌壁间见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡样，宫腔线居中/偏离中心，内膜厚mm。",
        true },
    { "NotShownWinsOverEverything", &catalogue::uterus, "hy", kColour,
        "膀胱不充盈，子宫及双附件图象模糊难辨，建议充盈膀胱后复查。", false },
    { "NotShownWinsOverEverythingBMode", &catalogue::uterus, "ynx", kBMode,
        "膀胱不充盈，子宫及双附件图象模糊难辨，建议充盈膀胱后复查。", false },
    { "HysterectomyDropsTheIud", &catalogue::uterus, "ud", kColour,
        "盆腔正中、膀胱后方无子宫结构，仅见阴道闭合气线回声。", false },
    { "SubmucosalFibroidKeepsTheDoubleComma", &catalogue::uterus, "j", kColour,
        "子宫前位，大小mmXmmXmm，轮廓规整，前后壁对称，子宫肌壁回声均匀，，宫腔区域间见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡样，CDFI病灶内部及边缘未见血流信号/病灶边缘可见血流信号。",
        true },
    { "SubmucosalFibroidBMode", &catalogue::uterus, "j", kBMode,
        "子宫前位，大小mmXmmXmm，轮廓规整，前后壁对称，子宫肌壁回声均匀，，宫腔区域间见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡样。",
        true },
    { "PouchFluidJoinsTheSentence", &catalogue::uterus, "x", kBMode,
        "子宫前位，大小mmXmmXmm，轮廓规整，前后壁对称，子宫肌壁回声均匀，宫腔线居中，内膜厚mm，子宫直肠窝可见片状无回声区，范围mmXmm。",
        false },
    { "SubserosalFibroidOnDoubleUterusColour", &catalogue::uterus, "ha", kColour,
        "子宫前位，大小mmXmmXmm，子宫横切面见两个宫腔，可见两个宫颈及两条阴道气体回声，子宫表面局部隆起，子宫壁浆膜下见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡样，CDFI低回声区内部及边缘未见血流信号/低回声区边缘可见血流信号，宫腔线居中，内膜厚mm。",
        true },
    { "SubserosalFibroidOnDoubleUterusBMode", &catalogue::uterus, "ha", kBMode,
        "子宫前位，大小mmXmmXmm，子宫横切面见两个宫腔，可见两个宫颈及两条阴道气体回声，子宫表面局部隆起，子宫壁浆膜下见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡样，宫腔线居中，内膜厚mm。",
        true },
    { "SeptateOutlineWinsOverDoubleAndBicornuate", &catalogue::uterus, "bca", kBMode,
        "子宫前位，大小mmXmmXmm，子宫横切面见宫底平滑，横径增宽，其内可见两个宫腔内膜回声，中央有一条状等回声的隔，前后壁对称，子宫肌壁回声均匀，宫腔线居中，内膜厚mm。",
        false },
    { "BicornuateOutlineWinsOverDouble", &catalogue::uterus, "ab", kColour,
        "子宫前位，大小mmXmmXmm，子宫横面见宫底有一凹陷，子宫中段至宫底可见两个宫腔，只见单个宫颈，前后壁对称，子宫肌壁回声均匀，宫腔线居中，内膜厚mm。",
        false },
    { "ThreeOutlineAdditionsInOrder", &catalogue::uterus, "lkh", kBMode,
        "子宫前位，大小mmXmmXmm，子宫表面局部隆起，形态失常，表面凹凸不平，形态饱满，表面光滑，子宫壁浆膜下见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡样，子宫肌层内见多个大小不等的类圆形不均质低回声区，边缘欠清晰，内呈旋涡样，最大的大小mmXmmXmm，子宫壁肌层增厚，回声粗糙，内见多个小无回声区，宫腔线偏离中心/居中，内膜厚mm。",
        true },
    { "MultipleAndIntramuralFibroidsBothWriteACavity", &catalogue::uterus, "ik", kColour,
        "子宫前位，大小mmXmmXmm，形态失常，表面凹凸不平，子宫肌层内见多个大小不等的类圆形不均质低回声区，边缘欠清晰，内呈旋涡样，最大的大小mmXmmXmm，CDFI低回声区内部及边缘未见血流信号/低回声区边缘可见血流信号，子宫壁肌壁间见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡样，CDFI病灶内部及边缘未见血流信号/病灶边缘可见血流信号，宫腔线偏离中心/居中，内膜厚mm，宫腔线居中/偏离中心，内膜厚mm。",
        true },
    { "CavityItemsInListOrderBMode", &catalogue::uterus, "ponj", kBMode,
        "子宫前位，大小mmXmmXmm，轮廓规整，前后壁对称，子宫肌壁回声均匀，，宫腔区域间见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡样，子宫内膜厚mm，子宫内膜局部回声增强不均匀，内见一椭圆形/舌状/乳头状高回声团，大小mmXmmXmmm，边界清无包膜，内膜不规则增厚，最厚处约mm，宫腔内呈蜂窝状充满大小不等的无回声区。",
        true },
    { "CompleteMoleColour", &catalogue::uterus, "p", kColour,
        "子宫前位，大小mmXmmXmm，轮廓规整，前后壁对称，子宫肌壁回声均匀，宫腔内呈蜂窝状充满大小不等的无回声区，CDFI蜂窝状回声区可见稀疏星点状血流信号，PI>1，RI0.78±0.07。",
        true },
    { "InvasiveMoleThenChoriocarcinomaColour", &catalogue::uterus, "rq", kColour,
        "子宫前位，大小mmXmmXmm，轮廓规整，子宫肌层内见一蜂窝状回声不均区，大小mmXmmXmm，内充满大小不等的无回声区，CDFI蜂窝状回声区可见五彩血流信号，RI<0.4，子宫肌层见一回声极度不均区，大小mmXmmXmm，内可见不规则强回声、弱回声、无回声，CDFI病灶可见五彩血流信号，RI<0.4，宫腔线居中，内膜厚mm。",
        true },
    { "ThickEndometriumColour", &catalogue::uterus, "m", kColour,
        "子宫前位，大小mmXmmXmm，轮廓规整，前后壁对称，子宫肌壁回声均匀，子宫内膜均匀性增厚，边缘规整，最厚处达mm，呈均匀高回声，宫腔线居中，CDFI子宫内膜未探及流信号。",
        true },
    { "ThickEndometriumBModeWithIud", &catalogue::uterus, "dm", kBMode,
        "子宫前位，大小mmXmmXmm，轮廓规整，前后壁对称，子宫肌壁回声均匀，子宫内膜均匀性增厚，边缘规整，最厚处达mm，呈均匀高回声，宫腔线居中，宫腔正中探及节育环强回声。",
        true },
    { "ThickEndometriumOnlyFillsAnEmptyCavity", &catalogue::uterus, "mi", kBMode,
        "子宫前位，大小mmXmmXmm，轮廓规整，子宫壁肌壁间见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡样，宫腔线居中/偏离中心，内膜厚mm。",
        true },
    { "IudTextsInListOrder", &catalogue::uterus, "fed", kColour,
        "子宫前位，大小mmXmmXmm，轮廓规整，前后壁对称，子宫肌壁回声均匀，宫腔线居中，内膜厚mm，宫腔正中探及节育环强回声，宫内探及节育环强回声，下缘位于宫颈内口，上缘距宫腔底>20mm，宫内探及节育环强回声，节育环偏离子宫内膜，位于子宫肌壁低回声内。",
        false },
    { "CervicalStumpAlone", &catalogue::uterus, "t", kColour,
        "子宫次全切除手术后宫颈残端大小mmXmm，形态规则，实质回声尚均匀。", false },
    { "CervicalStumpDropsEarlierSlotsButKeepsTheDagger", &catalogue::uterus, "tha", kColour,
        "子宫次全切除手术后宫颈残端大小mmXmm，形态规则，实质回声尚均匀。", true },
    { "CervicalStumpWithCystAndIud", &catalogue::uterus, "tgd", kBMode,
        "子宫次全切除手术后宫颈残端大小mmXmm，形态规则，实质回声尚均匀，子宫颈部探及一小囊样无回声区，大小mmXmm，宫腔正中探及节育环强回声。",
        false },
    { "CervicalCystBeforeNormalCavity", &catalogue::uterus, "g", kColour,
        "子宫前位，大小mmXmmXmm，轮廓规整，子宫颈部探及一小囊样无回声区，大小mmXmm，宫腔线居中，内膜厚mm。",
        false },
    { "CervicalCancerColour", &catalogue::uterus, "s", kColour,
        "子宫前位，大小mmXmmXmm，轮廓规整，宫颈外口处见一欠规则低回声区，大小mmXmmXmm，边界尚清，内部回声尚均匀，CDFI病灶可见丰富血流信号，频谱为呈高速低阻型动脉血流，宫腔线居中，内膜厚mm。",
        true },
    { "CervicalCancerBMode", &catalogue::uterus, "s", kBMode,
        "子宫前位，大小mmXmmXmm，轮廓规整，宫颈外口处见一欠规则低回声区，大小mmXmmXmm，边界尚清，内部回声尚均匀，宫腔线居中，内膜厚mm。",
        true },
    { "InfantileUterusKeepsPouchFluid", &catalogue::uterus, "xv", kColour,
        "子宫前位，大小mmXmmXmm，体积较小，内膜线居中，宫颈相对较长，宫体与宫颈长度比小于1，子宫直肠窝可见片状无回声区，范围mmXmm。",
        false },
    { "PrimordialUterusWinsOverInfantile", &catalogue::uterus, "wv", kBMode,
        "膀胱后方未见典型子宫图像，仅见条索状低回声，其内未见宫腔线，可见阴道气线。", false },
    { "HysterectomyWinsOverPrimordial", &catalogue::uterus, "wu", kBMode,
        "盆腔正中、膀胱后方无子宫结构，仅见阴道闭合气线回声。", false },
    { "ReplacementKeepsTheDaggerOfADroppedFibroid", &catalogue::uterus, "iu", kColour,
        "盆腔正中、膀胱后方无子宫结构，仅见阴道闭合气线回声。", true },
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Uterus, GynFindingsText, testing::ValuesIn(kUterusCases),
    [](const auto& info) { return std::string(info.param.name); });

// 右附件 / 左附件: the rule writes no side.
// clang-format off
const TextCase kAdnexaCases[] = {
    { "NoItemWritesNothing", &catalogue::adnexa, "", kColour, "", false, false },
    { "FollicularCystBMode", &catalogue::adnexa, "a", kBMode,
        "卵巢探及一类圆形无回声区，大小mmXmmXmm，壁薄光滑，内部透声好，后方回声增强。", true, false },
    { "FollicularCystColour", &catalogue::adnexa, "a", kColour,
        "卵巢探及一类圆形无回声区，大小mmXmmXmm，壁薄光滑，内部透声好，后方回声增强，CDFI其内部及边缘未见血流信号。",
        true, false },
    { "TwoItemsGiveTwoSentencesInListOrder", &catalogue::adnexa, "ba", kColour,
        "卵巢探及一类圆形无回声区，大小mmXmmXmm，壁薄光滑，内部透声好，后方回声增强，CDFI其内部及边缘未见血流信号。卵巢/附件区探及一类圆形无回声区，大小mmXmmXmm，壁薄/偏厚尚光滑，内部透声欠佳/内见网状回声，后方回声增强，CDFI其内部及边缘未见血流信号。//CDFI周边见血流信号环绕，其内未见血流信号。",
        true, false },
    { "PolycysticOvariesAreBilateral", &catalogue::adnexa, "c", kBMode,
        "双侧卵巢增大，包膜增厚回声增强，双侧卵巢均可见12个以上卵泡，直径在2—9mm左右，分布于卵巢周边呈蜂窝状或项链状，卵巢髓质面积增大回声增强。",
        true, true },
    { "LuteinCystsMakeTheWholeTextBilateral", &catalogue::adnexa, "da", kColour,
        "卵巢探及一类圆形无回声区，大小mmXmmXmm，壁薄光滑，内部透声好，后方回声增强，CDFI其内部及边缘未见血流信号。双侧卵巢增大，大小mmXmmXmm，双侧卵巢内探及类圆形多房无回声区，壁薄光滑，分隔纤细，透声好，后方回声增强，CDFI边缘可见血流信号。",
        true, true },
    { "SolidTumourStatesNoCdfi", &catalogue::adnexa, "m", kColour,
        "附件区探及一类圆形低回声实质性占位，大小mmXmmXmm，边界清晰。", false, false },
    { "SolidTumourThenRupturedEctopicBMode", &catalogue::adnexa, "om", kBMode,
        "附件区探及一类圆形低回声实质性占位，大小mmXmmXmm，边界清晰。附件区见一形态欠规则的杂乱回声团，大小mmXmmXmm，边界欠清。",
        true, false },
    { "UnrupturedEctopicColour", &catalogue::adnexa, "n", kColour,
        "附件区见一类圆形厚壁嚢状暗区，大小mmXmmXmm，边界清楚，内未见明显卵黄嚢及胎芽声像，CDFI病灶周边可见半环形低阻动脉血流。",
        true, false },
    { "NotShownReplacesEverything", &catalogue::adnexa, "ap", kColour, "附件显示不清。", false, false },
    { "NotShownKeepsTheBilateralFlag", &catalogue::adnexa, "pc", kBMode, "附件显示不清。", false, true },
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Adnexa, GynFindingsText, testing::ValuesIn(kAdnexaCases),
    [](const auto& info) { return std::string(info.param.name); });

// 早早孕
// clang-format off
const TextCase kEarlyEarlyCases[] = {
    { "NoItem", &catalogue::earlyEarlyPregnancy, "", kColour,
        "子宫增大，大小mmXmmXmm，子宫肌壁回声均匀，宫腔内见一囊状暗区，大小mmXmmXmm，囊壁厚呈高回声，其内未见胎芽及卵黄囊。",
        false },
    { "TwoSacsWithFluidBeside", &catalogue::earlyEarlyPregnancy, "ji", kBMode,
        "子宫增大，大小mmXmmXmm，子宫肌壁回声均匀，宫腔内见两个独立的囊状暗区，大小分别为mmXmmXmm、mmXmmXmm，囊壁厚呈高回声，其内未见胎芽及卵黄囊，囊状暗区旁可见无回声区，范围mmXmm。",
        false },
    { "Iud", &catalogue::earlyEarlyPregnancy, "g", kColour,
        "子宫增大，大小mmXmmXmm，子宫肌壁回声均匀，宫腔内见一囊状暗区，大小mmXmmXmm，囊壁厚呈高回声，其内未见胎芽及卵黄囊，囊状暗区旁可见节育环强回声。",
        false },
    { "DisplacedIudWins", &catalogue::earlyEarlyPregnancy, "hg", kColour,
        "子宫增大，大小mmXmmXmm，子宫肌壁回声均匀，宫腔内见一囊状暗区，大小mmXmmXmm，囊壁厚呈高回声，其内未见胎芽及卵黄囊，子宫处探及节育环强回声。",
        false },
    { "TwoFibroidsColour", &catalogue::earlyEarlyPregnancy, "ed", kColour,
        "子宫增大，大小mmXmmXmm，子宫表面局部隆起，子宫壁浆膜下见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡样，CDFI病灶内部及边缘未见血流信号/病灶边缘可见血流信号，子宫壁肌壁间见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡样，CDFI病灶内部及边缘未见血流信号/病灶边缘可见血流信号，宫腔内见一囊状暗区，大小mmXmmXmm，囊壁厚呈高回声，其内未见胎芽及卵黄囊。",
        true },
    { "TwoFibroidsBMode", &catalogue::earlyEarlyPregnancy, "ed", kBMode,
        "子宫增大，大小mmXmmXmm，子宫表面局部隆起，子宫壁浆膜下见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡样，子宫壁肌壁间见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡样，宫腔内见一囊状暗区，大小mmXmmXmm，囊壁厚呈高回声，其内未见胎芽及卵黄囊。",
        true },
    { "BicornuateWithCervicalCyst", &catalogue::earlyEarlyPregnancy, "fb", kColour,
        "子宫增大，大小mmXmmXmm，子宫横面见宫底有一凹陷，子宫中段至宫底可见两个宫腔，只见单个宫颈，子宫颈部探及一小囊样无回声区，大小mmXmmXmm，宫腔内见一囊状暗区，大小mmXmmXmm，囊壁厚呈高回声，其内未见胎芽及卵黄囊。",
        false },
    { "PouchFluid", &catalogue::earlyEarlyPregnancy, "k", kBMode,
        "子宫增大，大小mmXmmXmm，子宫肌壁回声均匀，宫腔内见一囊状暗区，大小mmXmmXmm，囊壁厚呈高回声，其内未见胎芽及卵黄囊，子宫直肠窝可见片状无回声区，范围mmXmm。",
        false },
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(EarlyEarlyPregnancy, GynFindingsText, testing::ValuesIn(kEarlyEarlyCases),
    [](const auto& info) { return std::string(info.param.name); });

// 早孕
// clang-format off
const TextCase kEarlyCases[] = {
    { "NoItem", &catalogue::earlyPregnancy, "", kColour,
        "子宫增大，大小mmXmmXmm，子宫肌壁回声均匀，宫内见一孕囊，大小mmXmmXmm，孕囊内可见胚胎及卵黄囊，顶臀长mm（相当于孕周天），可见胎心搏动。",
        false },
    { "InevitableAbortionIgnoresFluidBesideSac", &catalogue::earlyPregnancy, "ml", kColour,
        "子宫增大，大小mmXmmXmm，子宫肌壁回声均匀，宫内见一皱缩变形孕囊，边缘缺损，胎囊位置下移，胚胎长mm，CDFI未探及胎心搏动，孕囊旁可见无回声区，范围mmXmm。",
        true },
    { "InevitableAbortionIsOneTextInBothTypes", &catalogue::earlyPregnancy, "lm", kBMode,
        "子宫增大，大小mmXmmXmm，子宫肌壁回声均匀，宫内见一皱缩变形孕囊，边缘缺损，胎囊位置下移，胚胎长mm，CDFI未探及胎心搏动，孕囊旁可见无回声区，范围mmXmm。",
        true },
    { "TwinSacsWithFluidBeside", &catalogue::earlyPregnancy, "lj", kBMode,
        "子宫增大，大小mmXmmXmm，子宫肌壁回声均匀，宫腔内见两个独立孕囊，大小分别为mmXmmXmm、mmXmmXmm，两孕囊内均可见胚胎及胎心搏动，顶臀长分别为mm（相当于孕周天）、mm（相当于孕周天），孕囊旁可见无回声区，范围mmXmm。",
        false },
    { "TwinsInOneSacWinOverTwinSacs", &catalogue::earlyPregnancy, "kj", kColour,
        "子宫增大，大小mmXmmXmm，子宫肌壁回声均匀，宫腔内见一孕囊，大小mmXmmXmm，孕囊内可见两个胚胎，两个胚胎均可见胎心博动，顶臀长分别为mm（相当于孕周天）、mm（相当于孕周天）。",
        false },
    { "IncompleteAbortionWinsOverInevitable", &catalogue::earlyPregnancy, "nm", kColour,
        "子宫增大，大小mmXmmXmm，子宫肌壁回声均匀，宫腔内未见正常孕囊，宫腔内见不规则高回声组织，大小mmXmmXmm，内可见少量无回声区，CDFI高回声内未探及血流信号。",
        true },
    { "IncompleteAbortionIgnoresFluidBesideSacBMode", &catalogue::earlyPregnancy, "nl", kBMode,
        "子宫增大，大小mmXmmXmm，子宫肌壁回声均匀，宫腔内未见正常孕囊，宫腔内见不规则高回声组织，大小mmXmmXmm，内可见少量无回声区。",
        true },
    { "ArrestedEmbryoWinsOverIncompleteColour", &catalogue::earlyPregnancy, "on", kColour,
        "子宫增大，大小mmXmmXmm，子宫肌壁回声均匀，宫内见一形态欠规整孕囊，大小mmXmmXmm，胚胎萎小，长mm，CDFI无心管搏动，卵黄囊结构不清。",
        true },
    { "ArrestedEmbryoKeepsFluidBesideSacBMode", &catalogue::earlyPregnancy, "lo", kBMode,
        "子宫增大，大小mmXmmXmm，子宫肌壁回声均匀，宫内见一形态欠规整孕囊，大小mmXmmXmm，胚胎萎小，长mm，卵黄囊结构不清，孕囊旁可见无回声区，范围mmXmm。",
        true },
    { "MissedAbortionReplacesSacAndSizeColour", &catalogue::earlyPregnancy, "po", kColour,
        "子宫小于停经孕周，子宫肌壁回声均匀，宫腔内回声杂乱，孕囊变形/结构不清，残存胚胎呈不规则形高回声，可见宫腔积液，CDFI宫腔内未探及血流信号。",
        true },
    { "MissedAbortionIgnoresFluidBesideSacBMode", &catalogue::earlyPregnancy, "lp", kBMode,
        "子宫小于停经孕周，子宫肌壁回声均匀，宫腔内回声杂乱，孕囊变形/结构不清，残存胚胎呈不规则形高回声，可见宫腔积液。",
        true },
    { "DisplacedIudAndPouchFluid", &catalogue::earlyPregnancy, "ihg", kColour,
        "子宫增大，大小mmXmmXmm，子宫肌壁回声均匀，宫内见一孕囊，大小mmXmmXmm，孕囊内可见胚胎及卵黄囊，顶臀长mm（相当于孕周天），可见胎心搏动，子宫处探及节育环强回声，子宫直肠窝可见片状无回声区，范围mmXmm。",
        false },
    { "SubserosalFibroidOnSeptateUterusBMode", &catalogue::earlyPregnancy, "dc", kBMode,
        "子宫增大，大小mmXmmXmm，子宫横切面见宫底平滑，横径增宽，其内可见两个宫腔内膜回声，中央有一条状等回声的隔，子宫表面局部隆起，子宫壁浆膜下见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡样，宫内见一孕囊，大小mmXmmXmm，孕囊内可见胚胎及卵黄囊，顶臀长mm（相当于孕周天），可见胎心搏动。",
        true },
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(EarlyPregnancy, GynFindingsText, testing::ValuesIn(kEarlyCases),
    [](const auto& info) { return std::string(info.param.name); });

// 早中孕: inner full stops stay, only the last mark becomes "。".
// clang-format off
constexpr std::string_view kEarlyMidDeathBMode
    = "宫内可见1个胎儿，胎方位位，颅骨呈叠瓦状，双顶径mm，颅内结构不清，脊柱排列规整，头臀长mm，股骨长mm，胸廓塌陷，胎心胎动消失，胸腹部及肢体皮下组织层呈双层回声，胎盘肿胀厚达mm，羊水减少，羊水无回声区内悬浮斑点状回声，深径mm。";
// clang-format on
// clang-format off
const TextCase kEarlyMidCases[] = {
    { "NoItem", &catalogue::earlyMidPregnancy, "", kColour,
        "宫内可见1个胎儿，胎方位位，颅骨光环完整，双顶径mm，头围mm，脊柱排列规整，头臀长mm，股骨长mm，可见胎心博动及胎动，心率次/分，律齐，腹部未见明显异常回声，胎盘0级附着于壁，厚mm，羊水深径mm。",
        false },
    { "FetalDeathBModeEndsWithTheFluid", &catalogue::earlyMidPregnancy, "k", kBMode, kEarlyMidDeathBMode,
        false },
    { "FetalDeathColour", &catalogue::earlyMidPregnancy, "k", kColour,
        "宫内可见1个胎儿，胎方位位，颅骨呈叠瓦状，双顶径mm，颅内结构不清，脊柱排列规整，头臀长mm，股骨长mm，胸廓塌陷，胎心胎动消失，胸腹部及肢体皮下组织层呈双层回声，胎盘肿胀厚达mm，羊水减少，羊水无回声区内悬浮斑点状回声，深径mm，未探及脐带血流信号。",
        false },
    { "FetalDeathBModeKeepsSingleArtery", &catalogue::earlyMidPregnancy, "kb", kBMode,
        "宫内可见1个胎儿，胎方位位，颅骨呈叠瓦状，双顶径mm，颅内结构不清，脊柱排列规整，头臀长mm，股骨长mm，胸廓塌陷，胎心胎动消失，胸腹部及肢体皮下组织层呈双层回声，胎盘肿胀厚达mm，羊水减少，羊水无回声区内悬浮斑点状回声，深径mm，脐带仅见一条脐动脉一条脐静脉。",
        false },
    { "FetalDeathColourReplacesSingleArtery", &catalogue::earlyMidPregnancy, "bk", kColour,
        "宫内可见1个胎儿，胎方位位，颅骨呈叠瓦状，双顶径mm，颅内结构不清，脊柱排列规整，头臀长mm，股骨长mm，胸廓塌陷，胎心胎动消失，胸腹部及肢体皮下组织层呈双层回声，胎盘肿胀厚达mm，羊水减少，羊水无回声区内悬浮斑点状回声，深径mm，未探及脐带血流信号。",
        false },
    { "SingleArteryColour", &catalogue::earlyMidPregnancy, "b", kColour,
        "宫内可见1个胎儿，胎方位位，颅骨光环完整，双顶径mm，头围mm，脊柱排列规整，头臀长mm，股骨长mm，可见胎心博动及胎动，心率次/分，律齐，腹部未见明显异常回声，胎盘0级附着于壁，厚mm，羊水深径mm，CDFI仅见一条脐动脉一条脐静脉。",
        false },
    { "SingleArteryBMode", &catalogue::earlyMidPregnancy, "b", kBMode,
        "宫内可见1个胎儿，胎方位位，颅骨光环完整，双顶径mm，头围mm，脊柱排列规整，头臀长mm，股骨长mm，可见胎心博动及胎动，心率次/分，律齐，腹部未见明显异常回声，胎盘0级附着于壁，厚mm，羊水深径mm，脐带仅见一条脐动脉一条脐静脉。",
        false },
    { "CordPraeviaAndCircumvallate", &catalogue::earlyMidPregnancy, "eca", kBMode,
        "宫内可见1个胎儿，胎方位位，颅骨光环完整，双顶径mm，头围mm，可见脐带绕颈圈，脊柱排列规整，头臀长mm，股骨长mm，可见胎心博动及胎动，心率次/分，律齐，腹部未见明显异常回声，胎盘0级附着于壁，厚mm，胎盘下缘达到\\覆盖宫颈内口，胎盘侧局部呈柱状体样横越羊膜腔与对侧胎盘相连，柱体内部回声与胎盘实质回声相似，羊水深径mm。",
        false },
    { "Abruption", &catalogue::earlyMidPregnancy, "d", kColour,
        "宫内可见1个胎儿，胎方位位，颅骨光环完整，双顶径mm，头围mm，脊柱排列规整，头臀长mm，股骨长mm，可见胎心博动及胎动，心率次/分，律齐，腹部未见明显异常回声，胎盘0级附着于壁，厚mm，胎盘与子宫壁间见形态不规则边缘粗糙的无回声区，内散在斑点状强回声，胎盘明显增厚达mm，向羊膜腔膨出，羊水深径mm，羊水指数mm，羊水中散在点状高回声。",
        false },
    { "AnencephalyWinsOverEncephaloceleWithSpineAndWall", &catalogue::earlyMidPregnancy, "jigf", kBMode,
        "宫内可见1个胎儿，胎方位位，头部未见圆形颅骨光环，仅见一团强回声，大小约mmXmmXmm，脊柱失去正常平行结构，腰骶部回声紊乱，向外突起一包块，大小约mmXmmXmm，股骨长mm，可见胎心博动及胎动，心率次/分，律齐，腹壁连续性中断，腹腔脏器由此脱入羊水中，在羊水中漂浮，胎盘0级附着于壁，厚mm，羊水深径mm。",
        false },
    { "Encephalocele", &catalogue::earlyMidPregnancy, "f", kColour,
        "宫内可见1个胎儿，胎方位位，颅骨光环连续性中断，宽约cm，缺口处可见囊实性包块向外突出，双顶径mm，脊柱排列规整，头臀长mm，股骨长mm，可见胎心博动及胎动，心率次/分，律齐，腹部未见明显异常回声，胎盘0级附着于壁，厚mm，羊水深径mm。",
        false },
    { "SingleVentricleColour", &catalogue::earlyMidPregnancy, "h", kColour,
        "宫内可见1个胎儿，胎方位位，颅骨光环完整，双顶径mm，头围mm，脊柱排列规整，头臀长mm，股骨长mm，心脏四腔结构消失，仅见一个心房一个心室，CDFI只显示一条房室血流，心率次/分，律齐，腹部未见明显异常回声，胎盘0级附着于壁，厚mm，羊水深径mm。",
        false },
    { "SingleVentricleBMode", &catalogue::earlyMidPregnancy, "h", kBMode,
        "宫内可见1个胎儿，胎方位位，颅骨光环完整，双顶径mm，头围mm，脊柱排列规整，头臀长mm，股骨长mm，心脏四腔结构消失，仅见一个心房一个心室，心率次/分，律齐，腹部未见明显异常回声，胎盘0级附着于壁，厚mm，羊水深径mm。",
        false },
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(EarlyMidPregnancy, GynFindingsText, testing::ValuesIn(kEarlyMidCases),
    [](const auto& info) { return std::string(info.param.name); });

// 中晚孕: no finish; the closing sentence always comes last.
// clang-format off
const TextCase kMidLateCases[] = {
    { "NoItemColour", &catalogue::midLatePregnancy, "", kColour,
        "宫内可见1个胎儿，胎方位位，颅骨光环完整，双顶径mm，头围mm，脑中线居中，侧脑室未见扩张，后颅窝池未见增宽，无脐带绕颈，脊柱连续整齐，股骨长mm，四腔心切面可见，心率次/分，律齐，双侧胎肺呈均匀中等回声，腹壁完整，肝脏、胃泡、肾、膀胱可见，腹围mm，胎盘位于子宫壁，厚mm，成熟度级，下缘距宫颈内口mm，羊水深径mm，羊水指数mm，脐带可见2根脐动脉及1根脐静脉，脐动脉血流S/D=。受胎儿体位所限，部分颜面部、四肢及腹壁脐带入口处显示不清。",
        false },
    { "LowPlacentaAddsNothingBMode", &catalogue::midLatePregnancy, "e", kBMode,
        "宫内可见1个胎儿，胎方位位，颅骨光环完整，双顶径mm，头围mm，脑中线居中，侧脑室未见扩张，后颅窝池未见增宽，无脐带绕颈，脊柱连续整齐，股骨长mm，四腔心切面可见，心率次/分，律齐，双侧胎肺呈均匀中等回声，腹壁完整，肝脏、胃泡、肾、膀胱可见，腹围mm，胎盘位于子宫壁，厚mm，成熟度级，下缘距宫颈内口mm，羊水深径mm，羊水指数mm，脐带可见2根脐动脉及1根脐静脉。受胎儿体位所限，部分颜面部、四肢及腹壁脐带入口处显示不清。",
        false },
    { "SingleArteryColour", &catalogue::midLatePregnancy, "b", kColour,
        "宫内可见1个胎儿，胎方位位，颅骨光环完整，双顶径mm，头围mm，脑中线居中，侧脑室未见扩张，后颅窝池未见增宽，无脐带绕颈，脊柱连续整齐，股骨长mm，四腔心切面可见，心率次/分，律齐，双侧胎肺呈均匀中等回声，腹壁完整，肝脏、胃泡、肾、膀胱可见，腹围mm，胎盘位于子宫壁，厚mm，成熟度级，下缘距宫颈内口mm，羊水深径mm，羊水指数mm，脐带横切面呈“吕”字形，CDFI仅见一条脐动脉一条脐静脉，脐动脉血流S/D=，受胎儿体位所限，部分颜面部、四肢及腹壁脐带入口处显示不清。",
        false },
    { "SingleArteryBMode", &catalogue::midLatePregnancy, "b", kBMode,
        "宫内可见1个胎儿，胎方位位，颅骨光环完整，双顶径mm，头围mm，脑中线居中，侧脑室未见扩张，后颅窝池未见增宽，无脐带绕颈，脊柱连续整齐，股骨长mm，四腔心切面可见，心率次/分，律齐，双侧胎肺呈均匀中等回声，腹壁完整，肝脏、胃泡、肾、膀胱可见，腹围mm，胎盘位于子宫壁，厚mm，成熟度级，下缘距宫颈内口mm，羊水深径mm，羊水指数mm，脐带横切面呈“吕”字形，受胎儿体位所限，部分颜面部、四肢及腹壁脐带入口处显示不清。",
        false },
    { "FetalDeathColour", &catalogue::midLatePregnancy, "w", kColour,
        "宫内可见1个胎儿，胎方位位，颅骨呈叠瓦状，双顶径mm，颅内结构不清，无脐带绕颈，脊柱连续整齐，股骨长mm，胸廓塌陷，胎心胎动消失，胸腹部及肢体皮下组织层呈双层回声，腹壁完整，肝脏、胃泡、肾、膀胱可见，腹围mm，胎盘肿胀厚达mm，羊水减少，羊水无回声区内悬浮斑点状回声，深径mm，脐带未探及血流信号。受胎儿体位所限，部分颜面部、四肢及腹壁脐带入口处显示不清。",
        false },
    { "FetalDeathBModeReplacesSingleArtery", &catalogue::midLatePregnancy, "bw", kBMode,
        "宫内可见1个胎儿，胎方位位，颅骨呈叠瓦状，双顶径mm，颅内结构不清，无脐带绕颈，脊柱连续整齐，股骨长mm，胸廓塌陷，胎心胎动消失，胸腹部及肢体皮下组织层呈双层回声，腹壁完整，肝脏、胃泡、肾、膀胱可见，腹围mm，胎盘肿胀厚达mm，羊水减少，羊水无回声区内悬浮斑点状回声，深径mm，脐带可见2根脐动脉及1根脐静脉。受胎儿体位所限，部分颜面部、四肢及腹壁脐带入口处显示不清。",
        false },
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(MidLatePregnancy, GynFindingsText, testing::ValuesIn(kMidLateCases),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Slot overrides of the long fetal text: the listed pieces appear in this order,
// back to back, and the dropped pieces do not appear.

struct SlotCase {
    const char* name;
    CatalogueFn organ;
    std::string_view selection;
    bool cdfi;
    // Must occur as one contiguous substring of the result, which proves the listed pieces sit
    // back to back in that order. For example, "gf" needs 成熟度级， followed directly by the partial
    // praevia clause and then 羊水深径mm.
    std::string_view run; // consecutive text inside the result
    // Texts that a winning item must have removed; none may appear anywhere in the result. An
    // empty vector checks nothing beyond the run and the closing sentence.
    std::vector<std::string_view> absent;
};

class GynFindingsSlots : public testing::TestWithParam<SlotCase> { };

// Besides the run and the absent pieces, every midLate result checked here must end with the
// closing sentence, exactly once.
TEST_P(GynFindingsSlots, WriteTheOverridingTexts)
{
    const SlotCase& c = GetParam();
    const std::string text = run(c.organ, c.selection, c.cdfi).text;
    // The full text is streamed on failure, since a missing run alone does not show where the
    // output differs.
    EXPECT_NE(text.find(c.run), std::string::npos) << text;
    for (std::string_view piece : c.absent)
        EXPECT_EQ(text.find(piece), std::string::npos) << piece;
    // The sentence the midLate rule places after every other piece, whatever is selected.
    constexpr std::string_view closing = "受胎儿体位所限，部分颜面部、四肢及腹壁脐带入口处显示不清。";
    // find returns the first occurrence, so equality with size() - closing.size() means the first
    // occurrence is also the end of the text. A second copy anywhere earlier makes find return a
    // smaller offset and fails the check.
    EXPECT_EQ(text.find(closing), text.size() - closing.size()) << "the closing sentence comes last, once";
}

// clang-format off
const SlotCase kMidLateSlotCases[] = {
    { "CordAroundNeck", &catalogue::midLatePregnancy, "a", kColour,
        "后颅窝池未见增宽，脐带绕颈圈，脊柱连续整齐，", { "无脐带绕颈" } },
    { "CleftLipFollowsTheHead", &catalogue::midLatePregnancy, "l", kBMode,
        "后颅窝池未见增宽，面部冠状切面见唇弓回声中断，呈溃堤状，上唇结节回声消失，无脐带绕颈，", {} },
    { "PartialPraeviaWinsOverMarginal", &catalogue::midLatePregnancy, "gf", kColour,
        "腹围mm，胎盘位于子宫壁，厚mm，成熟度级，胎盘部分实质回声覆盖子宫颈内口，羊水深径mm，",
        { "下缘紧靠子宫颈内口", "下缘距宫颈内口mm" } },
    { "CentralPraeviaWinsOverPartial", &catalogue::midLatePregnancy, "fhg", kBMode,
        "腹围mm，胎盘位于子宫下段，厚mm，成熟度级，胎盘实质回声完全覆盖子宫颈内口，羊水深径mm，",
        { "胎盘部分实质回声", "下缘紧靠子宫颈内口" } },
    { "CircumvallateAfterMarginalPraevia", &catalogue::midLatePregnancy, "if", kColour,
        "胎盘位于子宫壁，厚mm，成熟度级，下缘紧靠子宫颈内口，未覆盖子宫颈内口，胎盘边缘呈环状/片/柱状突向羊膜腔，胎盘边缘突起处的内部回声与胎盘实质回声相似，羊水深径mm，",
        {} },
    { "AccretaColour", &catalogue::midLatePregnancy, "j", kColour,
        "下缘距宫颈内口mm，胎盘部明显增厚，内见多个不规则无回声区，其内呈翻滚云雾状，内未见血流信号，胎盘后间隙消失，胎盘附着处子宫肌层菲薄/消失，血流信号丰富，羊水深径mm，",
        {} },
    { "AccretaBMode", &catalogue::midLatePregnancy, "j", kBMode,
        "下缘距宫颈内口mm，胎盘部明显增厚，内见多个不规则无回声区，其内呈翻滚云雾状，胎盘后间隙消失，胎盘附着处子宫肌层菲薄/消失，羊水深径mm，",
        { "血流信号丰富", "内未见血流信号" } },
    { "AbruptionAfterAccreta", &catalogue::midLatePregnancy, "kj", kBMode,
        "胎盘附着处子宫肌层菲薄/消失，胎盘与子宫壁间见形态不规则边缘粗糙的无回声区，内散在斑点状强回声，胎盘明显增厚达mm，向羊膜腔膨出，羊水深径mm，羊水指数mm，羊水中散在点状高回声，脐带可见",
        {} },
    { "Hydrocephalus", &catalogue::midLatePregnancy, "m", kColour,
        "胎方位位，颅骨光环完整，双顶径mm，头围mm，脑中线居中，侧脑室扩大，脑组织受压，脑室率>0.5，无脐带绕颈，",
        {} },
    { "DandyWalkerWinsOverHydrocephalus", &catalogue::midLatePregnancy, "nm", kColour,
        "胎方位位，颅骨光环完整，双顶径mm，头围mm，脑中线居中，侧脑室无扩张，两侧小脑半球分开，蚓部缺如，颅后窝池明显增大，第四脑室增大，两者呈管状连通，无脐带绕颈，",
        { "侧脑室扩大" } },
    { "EncephaloceleWinsOverDandyWalker", &catalogue::midLatePregnancy, "on", kBMode,
        "胎方位位，颅骨光环连续性中断，宽约cm，缺口处可见囊实性包块向外突出，双顶径mm，头围mm，脑中线居中，侧脑室未见扩张，无脐带绕颈，",
        { "蚓部缺如" } },
    { "AnencephalyWinsOverEncephalocele", &catalogue::midLatePregnancy, "po", kBMode,
        "胎方位位，头部未见圆形颅骨光环，仅见一团强回声，大小约mmXmmXmm，无脐带绕颈，",
        { "颅骨光环连续性中断" } },
    { "SingleVentricleColour", &catalogue::midLatePregnancy, "q", kColour,
        "股骨长mm，心脏四腔结构消失，仅见一个心房一个心室，CDFI只显示一条房室血流，心率次/分，律齐，双侧胎肺呈均匀中等回声，腹壁完整，",
        { "四腔心切面可见" } },
    { "SingleVentricleBMode", &catalogue::midLatePregnancy, "q", kBMode,
        "股骨长mm，心脏四腔结构消失，仅见一个心房一个心室，心率次/分，律齐，双侧胎肺呈均匀中等回声，腹壁完整，",
        {} },
    { "SpinaBifida", &catalogue::midLatePregnancy, "r", kColour,
        "无脐带绕颈，脊柱失去正常平行结构，腰骶部回声紊乱，向外突起一包块，大小约mmXmmXmm，股骨长mm，",
        { "脊柱连续整齐" } },
    { "AbdomenAdditionsInFixedOrder", &catalogue::midLatePregnancy, "dcuts", kBMode,
        "双侧胎肺呈均匀中等回声，腹壁连续性中断，腹腔脏器由此脱入羊水中，在羊水中漂浮，左上腹见两个相通的无回声区，大小分别为mmXmm、mmXmm，腹腔见肠袢扩张内径大于23mm，右肾窦分离mm，左肾窦分离mm，腹围mm，胎盘位于子宫壁，",
        { "腹壁完整" } },
    { "LethalDysplasia", &catalogue::midLatePregnancy, "v", kColour,
        "胎方位位，颅骨光环增大，双顶径mm，头围mm，脑中线居中，侧脑室未见扩张，无脐带绕颈，脊柱连续整齐，四肢长骨明显缩短，股骨长约mm，肱骨长约mm，胸围明显缩小，约mm，四腔心切面可见，心率次/分，律齐，双侧胎肺呈均匀中等回声，腹部明显膨隆，腹壁完整，肝脏、胃泡、肾、膀胱可见，腹围mm，胎盘位于子宫壁，",
        { "后颅窝池未见增宽" } },
    { "LethalDysplasiaHeadWinsOverAnencephaly", &catalogue::midLatePregnancy, "pv", kBMode,
        "胎方位位，颅骨光环增大，双顶径mm，头围mm，脑中线居中，侧脑室未见扩张，无脐带绕颈，",
        { "头部未见圆形颅骨光环" } },
    { "FetalDeathOverDysplasia", &catalogue::midLatePregnancy, "vw", kColour,
        "胎方位位，颅骨呈叠瓦状，双顶径mm，颅内结构不清，无脐带绕颈，脊柱连续整齐，四肢长骨明显缩短，股骨长约mm，肱骨长约mm，胸围明显缩小，约mm，胸廓塌陷，胎心胎动消失，胸腹部及肢体皮下组织层呈双层回声，腹部明显膨隆，腹壁完整，肝脏、胃泡、肾、膀胱可见，腹围mm，胎盘肿胀厚达mm，",
        { "颅骨光环增大" } },
    { "FetalDeathColourDropsPlacentaAdditions", &catalogue::midLatePregnancy, "wkih", kColour,
        "腹围mm，胎盘肿胀厚达mm，羊水减少，羊水无回声区内悬浮斑点状回声，深径mm，脐带未探及血流信号。",
        { "胎盘位于", "胎盘边缘", "胎盘与子宫壁间", "羊水指数" } },
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(MidLatePregnancy, GynFindingsSlots, testing::ValuesIn(kMidLateSlotCases),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The worked examples, as the composer uses them

// clang-format off
TEST(GynExamples, UterusWithIntramuralFibroid)
{
    // Same selection and expectation as IntramuralFibroidColour in the uterus table, but called on
    // catalogue::uterus directly rather than through run.
    EXPECT_EQ(catalogue::uterus().findings("i", "", true).text,
        "子宫前位，大小mmXmmXmm，轮廓规整，子宫壁肌壁间见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡样，CDFI病灶内部及边缘未见血流信号/病灶边缘可见血流信号，宫腔线居中/偏离中心，内膜厚mm。");
}

// The adnexa rule writes no side, so the side word is prefixed to its text by the caller. This is
// checked together with bilateral being false for "a".
TEST(GynExamples, RightAdnexaWithFollicularCystInBMode)
{
    const FindingsResult r = catalogue::adnexa().findings("a", "", false);
    EXPECT_FALSE(r.bilateral);
    // Prefixing "右" gives 右卵巢…, because the rule's text for "a" starts at 卵巢.
    EXPECT_EQ(
        "右" + r.text, "右卵巢探及一类圆形无回声区，大小mmXmmXmm，壁薄光滑，内部透声好，后方回声增强。");
}

// The doubled comma between 子宫肌壁回声均匀 and 宫腔区域间见 is expected output for "j" in a colour report and
// must be kept.
TEST(GynExamples, UterusWithSubmucosalFibroidHasTwoCommas)
{
    EXPECT_NE(catalogue::uterus().findings("j", "", true).text.find("子宫肌壁回声均匀，，宫腔区域间见"),
        std::string::npos);
}

// With colour, the single-artery vessel slot ends with a comma and the closing sentence follows it
// directly. The no-item text instead closes the body with "。" before the closing sentence.
TEST(GynExamples, MidLateSingleArteryVesselSlotThenClosingOnce)
{
    // Run with cdfi true, so the text includes the CDFI clause and the S/D= piece that
    // SingleArteryBMode in the table lacks.
    const std::string text = catalogue::midLatePregnancy().findings("b", "", true).text;
    EXPECT_NE(text.find("脐带横切面呈“吕”字形，CDFI仅见一条脐动脉一条脐静脉，脐动脉血流S/D=，受胎儿体位所限，部分颜面部、四肢及腹壁脐带入口处显示不清。"),
        std::string::npos);
    // find and rfind agree only when the phrase occurs exactly once, so the vessel slot must not
    // bring a second copy of the closing sentence.
    EXPECT_EQ(text.find("受胎儿体位所限"), text.rfind("受胎儿体位所限"));
}

// Same text as NoItemColour in the midLate table. The body ends with "S/D=。" and the closing
// sentence follows with no other piece between.
TEST(GynExamples, MidLateRuleWithoutItemsMatchesTheNormalFetalText)
{
    // With no item the rule gives exactly the sentence the composer writes for a
    // ticked 中晚孕 without diseases.
    EXPECT_EQ(catalogue::midLatePregnancy().findings("", "", true).text,
        "宫内可见1个胎儿，胎方位位，颅骨光环完整，双顶径mm，头围mm，脑中线居中，侧脑室未见扩张，后颅窝池未见增宽，无脐带绕颈，脊柱连续整齐，股骨长mm，四腔心切面可见，心率次/分，律齐，双侧胎肺呈均匀中等回声，腹壁完整，肝脏、胃泡、肾、膀胱可见，腹围mm，胎盘位于子宫壁，厚mm，成熟度级，下缘距宫颈内口mm，羊水深径mm，羊水指数mm，脐带可见2根脐动脉及1根脐静脉，脐动脉血流S/D=。受胎儿体位所限，部分颜面部、四肢及腹壁脐带入口处显示不清。");
}

// Compares adnexa "ce" under 右, 左 and 双 with the empty side word. "c" alone is bilateral in the
// adnexa table, yet no side word, not even 双, changes the text the rule writes.
TEST(GynExamples, SideWordIsIgnored)
{
    // Each literal converts to a string_view and yields one comparison, so three side words give
    // three checks.
    for (std::string_view side : { "右", "左", "双" })
        EXPECT_EQ(catalogue::adnexa().findings("ce", side, true).text,
            catalogue::adnexa().findings("ce", "", true).text);
}
// clang-format on

} // namespace
