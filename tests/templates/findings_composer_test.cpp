/*
 * Checks composeFindings, which turns a state built with StateBuilder and a colour Doppler flag
 * into the whole findings text. tick adds an organ without diseases, and select adds an organ with
 * a letter selection. The parameterised cases compare exact text for combinations of organs:
 * sentences in a fixed organ order, a shared CDFI summary written only in colour and only when a
 * written organ asks for it, paired organs merged under one side word, and line breaks around
 * fetal, heart, carotid and leg blocks. Further tests cover testis and kidney merging, a uterus
 * item that hides the adnexa, adnexa side words, and repeated composing.
 */
#include "quick_state_builder.h"

#include "templates/catalogue.h"
#include "templates/findings_composer.h"

#include <gtest/gtest.h>

#include <string>

using namespace hc::templates;

namespace {

// clang-format off
// Sentences of organs ticked without diseases.
const std::string tLiver = "肝脏形态大小正常，被膜光滑连续，实质回声均匀，肝脏管状结构无扩张。";
const std::string tGallbladder = "胆囊形态大小正常，壁薄光滑，胆汁透声性好，囊腔内未见异常回声。";
// Right and left kidney ticked together give this single sentence with both-side words.
// LeftKidneyAlone shows the one-side form, and KidneysNeverMerge shows kidneys with selections
// written one after the other.
const std::string tBothKidneys =
    "双肾形态大小正常，轮廓光滑规整，皮质髓质结构清晰，实质回声分布均匀，肾窦未见分离。双输尿管无扩张。";
// Written once after the organ sentences, only in colour and only when a written organ asks for
// it. Appendix, ovulation and the pancreas not-shown item alone do not ask for it. A heart,
// carotid, mid-late fetus or pancreas "hj" in the report drops it, while an early-mid fetus keeps
// it. The effusion boxes come after it.
const std::string tSummary = "CDFI：上述脏器未探及异常血流信号。";
// Ends without a full stop: the colour cases add the heart's own CDFI clause and a full stop after
// it.
const std::string tHeart =
    "心脏各房室不大，心室壁不厚，室间隔与左室后壁运动协调，各瓣膜形态运动未见明显异常，心包腔未见异常";
// Also unterminated. Colour adds a full stop and the carotid CDFI sentence, B mode only the full
// stop. Either way a CRLF separates it from the organs after it, since the carotid block is
// written first.
const std::string tCarotid =
    "双侧颈总动脉、颈内动脉及颈外动脉和椎动脉走行正常，管腔内径测值正常，管壁光滑，内中膜不厚，管腔内未见明显异常回声";
// Unterminated too: in colour the umbilical artery clause follows, in B mode a full stop, then
// tMidLateFetusTail. Beside maternal organs, the fetus goes under one heading and the mother's
// organs under another, after a blank line.
const std::string tMidLateFetus =
    "宫内可见1个胎儿，胎方位位，颅骨光环完整，双顶径mm，头围mm，脑中线居中，侧脑室未见扩张，后颅窝池未见增宽，无脐带绕颈，脊柱连续整齐，股骨长mm，四腔心切面可见，心率次/分，律齐，双侧胎肺呈均匀中等回声，腹壁完整，肝脏、胃泡、肾、膀胱可见，腹围mm，胎盘位于子宫壁，厚mm，成熟度级，下缘距宫颈内口mm，羊水深径mm，羊水指数mm，脐带可见2根脐动脉及1根脐静脉";
const std::string tMidLateFetusTail = "受胎儿体位所限，部分颜面部、四肢及腹壁脐带入口处显示不清。";
// Already ends with a full stop and adds no CDFI clause. When both fetal stages are ticked, only
// this one is written (EarlyMidBeforeMidLate).
const std::string tEarlyMidFetus =
    "宫内可见1个胎儿，胎方位位，颅骨光环完整，双顶径mm，头围mm，脊柱排列规整，顶臀长mm，股骨长mm，可见胎心博动及胎动，心率次/分，律齐，胎盘0级附着于壁，厚mm，羊水深径mm。";
const std::string tAppendix = "右下腹扫查未见典型阑尾肿大声像，肠管未见扩张，肠蠕动可。";
const std::string tPancreasNotShown = "胰腺因胃肠气干扰未显示。";
// Both adnexa ticked merge into this sentence; a single ticked side uses tRightAdnexa or
// tLeftAdnexa.
const std::string tBothAdnexa = "双侧附件区未见明显异常回声。";
const std::string tRightAdnexa = "右侧附件区未见明显异常回声。";
const std::string tLeftAdnexa = "左侧附件区未见明显异常回声。";
const std::string tOvulation = "双侧卵巢可见大小不等的卵泡回声，右侧卵巢最大卵泡mmXmm，左侧卵巢最大卵泡mmXmm。";
// The two effusion boxes come after the summary, pleural before ascites, whatever order they were
// ticked in.
const std::string tPleural =
    "胸腔/肺底/肋膈角探及片状无回声区，范围mmXmmXmm，内部透声好。标记穿刺点进针深度不宜超过皮下mm。";
const std::string tAscites =
    "腹部探及片状无回声区，范围mmXmmXmm，内部透声好，可见肠管飘浮其间。标记穿刺点进针深度不宜超过皮下mm。";

// Normal leg text for one side word: two paragraphs indented by four spaces, arteries then veins,
// joined by CRLF. It carries its CDFI wording in B mode too, and both legs merge under one side
// word. A leg after other text is preceded by one CRLF, and a leg alone by none.
std::string legNormal(const std::string& side)
{
    return "    " + side
        + "股总、股深、股浅、腘、胫前、胫后、足背动脉走行正常，血管管壁不厚，管腔内径正常，内膜连续性完整光滑，血管腔内透声好，CDFI管腔内血流信号充盈完整，PW频谱形态、流速、阻力指数等在正常范围。\r\n    "
        + side
        + "股总、股深、股浅、腘、胫前、胫后、大隐、小隐静脉走行正常，内膜显示清晰，深静脉瓣膜显示清晰，开启自然，血管腔内无异常回声，探头加压后管腔能被完全压瘪，血流信号充盈良好。CDFI示血流回流通畅，瓦氏试验、远端肢体挤压试验未见异常反流。";
}

// One case: the builder state, the colour flag and the whole expected text; name becomes the gtest
// case name.
struct ComposeCase {
    const char* name;
    StateBuilder state;
    bool cdfi;
    std::string expected;
};

// Empty fixture; the suite below supplies the cases and names them from ComposeCase::name.
class ComposeFindings : public testing::TestWithParam<ComposeCase> {};

TEST_P(ComposeFindings, WritesExactlyTheText)
{
    // Compared as one string, so any change in spacing, punctuation or CRLF fails the case.
    EXPECT_EQ(composeFindings(GetParam().state, GetParam().cdfi), GetParam().expected);
}

// The order of the output is fixed by organ, not by tick order: DigestiveOrderStomachToBowel ticks
// bowel first and still gets stomach, liver, spleen, appendix, bowel. When early and early-early
// pregnancy are both ticked, only the early-early text is written. With nothing ticked the result
// is empty even in colour, so the summary needs at least one organ.
INSTANTIATE_TEST_SUITE_P(
    QuickTemplate, ComposeFindings,
    testing::Values(
        ComposeCase{"NothingTicked", StateBuilder(), true, ""},
        ComposeCase{"WorkedExample", StateBuilder().tick(kLiver).tick(kGallbladder).tick(kRightKidney).tick(kLeftKidney),
                    true, tLiver + tGallbladder + tBothKidneys + tSummary},
        ComposeCase{"WorkedExampleBMode",
                    StateBuilder().tick(kLiver).tick(kGallbladder).tick(kRightKidney).tick(kLeftKidney), false,
                    tLiver + tGallbladder + tBothKidneys},
        ComposeCase{"WorkedExampleWithHeart",
                    StateBuilder().tick(kHeart).tick(kLiver).tick(kGallbladder).tick(kRightKidney).tick(kLeftKidney),
                    true, tHeart + "，CDFI各瓣口未探及异常血流信号。" + tLiver + tGallbladder + tBothKidneys},
        ComposeCase{"WorkedExampleWithHeartAndMidLateFetus",
                    StateBuilder()
                        .tick(kMidLatePregnancy)
                        .tick(kHeart)
                        .tick(kLiver)
                        .tick(kGallbladder)
                        .tick(kRightKidney)
                        .tick(kLeftKidney),
                    true,
                    "胎儿：\r\n" + tMidLateFetus + "，脐动脉血流S/D=。" + tMidLateFetusTail + "\r\n\r\n母体：\r\n" + tHeart
                        + "，CDFI各瓣口未探及异常血流信号。" + tLiver + tGallbladder + tBothKidneys},
        ComposeCase{"AppendixAloneRequestsNoSummary", StateBuilder().tick(kAppendix), true, tAppendix},
        ComposeCase{"PancreasNotShownRequestsNoSummary", StateBuilder().select(kPancreas, "j"), true,
                    tPancreasNotShown},
        ComposeCase{"PancreasNotShownBesideLiverKeepsTheLiversSummary",
                    StateBuilder().tick(kLiver).select(kPancreas, "j"), true, tLiver + tPancreasNotShown + tSummary},
        ComposeCase{"PancreasNotShownWithCarcinomaStatesCdfi",
                    StateBuilder().tick(kLiver).select(kPancreas, "hj"), true, tLiver + tPancreasNotShown},
        ComposeCase{"SpleenHiddenByLungStatesNoCdfi", StateBuilder().select(kSpleen, "ld"), true,
                    "脾被肺下界掩盖未显示。" + tSummary},
        ComposeCase{"CarotidFirstAndNoSummary", StateBuilder().tick(kLiver).tick(kCarotid), true,
                    tCarotid
                        + "。CDFI双侧颈动脉、椎动脉彩色血流充盈良好，频谱形态正常，血流速度、阻力指数、搏动指数等在正常范围。\r\n"
                        + tLiver},
        ComposeCase{"CarotidBModeKeepsLineBreak", StateBuilder().tick(kLiver).tick(kCarotid), false,
                    tCarotid + "。\r\n" + tLiver},
        ComposeCase{"DigestiveOrderStomachToBowel",
                    StateBuilder().tick(kBowel).tick(kAppendix).tick(kSpleen).tick(kStomach).tick(kLiver), false,
                    "胃饮水600ml扫查，贲门形态规整，液体通过顺利，胃内未见潴留食物，胃壁层次均匀清晰连续，胃壁厚度正常，粘膜皱襞无明显增粗，未见明显肿块和溃疡灶，胃小弯高于脐，胃蠕动正常，幽门开放自然，十二指肠球形态大小及内部回声未见异常。"
                        + tLiver + "脾脏形态大小正常，实质回声均匀，脾门处脾静脉内径未见增宽。" + tAppendix
                        + "肠区扫查未见明显异常声像。"},
        ComposeCase{"BothEyesStateCdfi", StateBuilder().tick(kRightEye).tick(kLeftEye), true,
                    "双眼大小形态及结构正常，层次清晰，晶状体和玻璃体透声好，球后组织及视神经显示清晰，CDFI眼球壁无血流信号，视网膜中央动静脉可见。"},
        ComposeCase{"LeftEyeAloneBMode", StateBuilder().tick(kLeftEye), false,
                    "左眼大小形态及结构正常，左眼层次清晰，晶状体和玻璃体透声好，球后组织及视神经显示清晰。"},
        ComposeCase{"ThyroidAndBreastsRequestSummary",
                    StateBuilder().tick(kThyroid).tick(kRightBreast).tick(kLeftBreast), true,
                    "甲状腺大小形态正常，右侧叶mmXmmXmm，甲状腺左侧叶mmXmmXmm，峡部mm，腺体组织回声均匀，未见占位性病变。双乳形态正常，结构层次清晰，Cooper氏韧带走行正常，腺体回声规整，乳头下导管不宽，未见明确囊、实性占位。"
                        + tSummary},
        ComposeCase{"RightBreastAlone", StateBuilder().tick(kRightBreast), false,
                    "右乳房形态正常，结构层次清晰，Cooper氏韧带走行正常，腺体回声规整，乳头下导管不宽，未见明确囊、实性占位。"},
        ComposeCase{"LeftKidneyAlone", StateBuilder().tick(kLeftKidney), false,
                    "左肾形态大小正常，轮廓光滑规整，皮质髓质结构清晰，实质回声分布均匀，肾窦未见分离。左输尿管无扩张。"},
        ComposeCase{"MalePelvis",
                    StateBuilder().tick(kBladder).tick(kProstate).tick(kSeminalVesicle).tick(kRightTestis).tick(kLeftTestis),
                    true,
                    "膀胱充盈，壁光滑连续，腔内未见异常回声。前列腺形态规则，大小mmXmmXmm，包膜连续，实质回声均匀，内外腺比例正常。精囊位于前列腺基底部后外侧膀胱后方，呈梭形低回声囊样结构，大小正常，囊壁光滑完整。双侧睾丸大小形态正常，包膜完整，实质回声细密，分布均匀，内未见明显异常回声，附睾头大小形态正常，内未见明显占位性回声。"
                        + tSummary},
        ComposeCase{"UterusAndBothAdnexa", StateBuilder().tick(kUterus).tick(kRightAdnexa).tick(kLeftAdnexa), true,
                    "子宫前位，大小mmXmmXmm，轮廓规整，前后壁对称，子宫肌壁回声均匀，宫腔线居中，内膜厚mm。" + tBothAdnexa
                        + tSummary},
        ComposeCase{"EarlyPregnancyAndRightAdnexa", StateBuilder().tick(kEarlyPregnancy).tick(kRightAdnexa), false,
                    "子宫增大，大小mmXmmXmm，宫内见一孕囊，大小mmXmmXmm，孕囊内可见胚胎及卵黄囊，顶臀长mm（相当于孕周天），可见胎心搏动。"
                        + tRightAdnexa},
        ComposeCase{"EarlyEarlyPregnancyComesFirst", StateBuilder().tick(kEarlyPregnancy).tick(kEarlyEarlyPregnancy),
                    false, "子宫增大，大小mmXmmXmm，宫内见一mmXmmXmm囊状暗区，囊壁厚呈高回声，其内未见胎芽及卵黄囊。"},
        ComposeCase{"LeftAdnexaAlone", StateBuilder().tick(kLeftAdnexa), false, tLeftAdnexa},
        ComposeCase{"OvulationRequestsNoSummary", StateBuilder().tick(kOvulation), true, tOvulation},
        ComposeCase{"EffusionsFollowTheSummary",
                    StateBuilder().tick(kAscitesBox).tick(kPleuralEffusionBox).tick(kGallbladder), true,
                    tGallbladder + tSummary + tPleural + tAscites},
        ComposeCase{"BodySurfaceAfterEffusion", StateBuilder().tick(kBodySurface).tick(kAscitesBox), true,
                    tAscites + "肿胀处扫查见皮下各层组织层次清晰规整，未探及明显囊、实性占位，CDFI未见异常血流信号。"},
        ComposeCase{"BodySurfaceBMode", StateBuilder().tick(kBodySurface), false,
                    "肿胀处扫查见皮下各层组织层次清晰规整，未探及明显囊、实性占位。"},
        ComposeCase{"EarlyMidFetusAlone", StateBuilder().tick(kEarlyMidPregnancy), true, tEarlyMidFetus},
        ComposeCase{"EarlyMidBeforeMidLate", StateBuilder().tick(kMidLatePregnancy).tick(kEarlyMidPregnancy), true,
                    tEarlyMidFetus},
        ComposeCase{"MidLateFetusAloneBMode", StateBuilder().tick(kMidLatePregnancy), false,
                    tMidLateFetus + "。" + tMidLateFetusTail},
        ComposeCase{"MidLateFetusStatesCdfiForTheMother", StateBuilder().tick(kMidLatePregnancy).tick(kLiver), true,
                    "胎儿：\r\n" + tMidLateFetus + "，脐动脉血流S/D=。" + tMidLateFetusTail + "\r\n\r\n母体：\r\n" + tLiver},
        ComposeCase{"EarlyMidFetusLeavesTheSummary", StateBuilder().tick(kEarlyMidPregnancy).tick(kLiver), true,
                    "胎儿：\r\n" + tEarlyMidFetus + "\r\n\r\n母体：\r\n" + tLiver + tSummary},
        ComposeCase{"RightLegAloneHasNoLeadingLineBreak", StateBuilder().tick(kRightLeg), true, legNormal("右侧")},
        ComposeCase{"LegFollowsLiverAndSummaryAfterOneLineBreak", StateBuilder().tick(kRightLeg).tick(kLiver), true,
                    tLiver + tSummary + "\r\n" + legNormal("右侧")},
        ComposeCase{"BothLegsSameInBMode", StateBuilder().tick(kRightLeg).tick(kLeftLeg), false, legNormal("双侧")},
        ComposeCase{"LeftLegAfterEffusion", StateBuilder().tick(kLeftLeg).tick(kPleuralEffusionBox), false,
                    tPleural + "\r\n" + legNormal("左侧")}),
    [](const testing::TestParamInfo<ComposeCase>& info) { return info.param.name; });

// clang-format on

TEST(ComposeFindingsRules, HeartWithDiseasesIsFollowedByABlankLine)
{
    // The heart's report states its own colour Doppler, so no summary follows the liver.
    const std::string text = composeFindings(StateBuilder().select(kHeart, "a").tick(kLiver), true);
    // Only the head and tail are checked, since the middle is long. The tail shows a blank line of
    // two CRLFs between the heart report and the liver, and no summary after the liver even in
    // colour.
    EXPECT_TRUE(text.starts_with("心脏超声检查：\r\n    二维侧量值：左心室舒张末期内径mm，")) << text;
    EXPECT_TRUE(text.ends_with("左肺动脉根部与降主动脉之间未见异常通道；心包腔未见积液。\r\n\r\n" + tLiver))
        << text;
}

TEST(ComposeFindingsRules, TestesMergeOnlyForIdenticalSelections)
{
    // Expected one-side or merged text for selection "ab"; the CDFI clause appears only in colour.
    const auto testis = [](const std::string& side, bool cdfi) {
        return side + "侧睾丸增大，大小mmXmmXmm，包膜完整，内部回声不均匀，可见多个形态不规则片状回声减低区，"
            + (cdfi ? "CDFI睾丸内可见丰富彩色血流信号，PW呈高速低阻血流，" : "")
            + "附睾头大小形态正常，内未见明显占位性回声，鞘膜腔内见无回声区，最宽达mm。";
    };
    // Both modes run in one test; SCOPED_TRACE labels which mode failed.
    for (const bool cdfi : { true, false }) {
        SCOPED_TRACE(cdfi ? "彩超" : "B超");
        EXPECT_EQ(composeFindings(StateBuilder().select(kRightTestis, "ab").select(kLeftTestis, "ab"), cdfi),
            testis("双", cdfi));
        // The same letters in another order count as a different selection, so each side gets its
        // own sentence, right first.
        EXPECT_EQ(composeFindings(StateBuilder().select(kRightTestis, "ab").select(kLeftTestis, "ba"), cdfi),
            testis("右", cdfi) + testis("左", cdfi));
    }
}

TEST(ComposeFindingsRules, KidneysNeverMerge)
{
    // Expected sentence for item h on one side, naming the ureter of the same side.
    const auto cyst = [](const std::string& side) {
        return side
            + "肾大小正常，皮质髓质结构清晰，实质内见一类圆形无回声区凸出肾表面，大小mmXmmXmm，壁薄光滑，后方"
              "回声增强，"
              "肾窦未见分离，"
            + side + "输尿管无扩张。";
    };
    // Identical selections on both kidneys still give two sentences, unlike the testes.
    EXPECT_EQ(composeFindings(StateBuilder().select(kRightKidney, "h").select(kLeftKidney, "h"), false),
        cyst("右") + cyst("左"));
    // A selected right kidney beside a ticked left one gives the one-side normal sentence for the
    // left.
    EXPECT_EQ(composeFindings(StateBuilder().select(kRightKidney, "h").tick(kLeftKidney), false),
        cyst("右")
            + "左肾形态大小正常，轮廓光滑规整，皮质髓质结构清晰，实质回声分布均匀，肾窦未见分离。左输尿管无扩"
              "张。");
}

TEST(ComposeFindingsRules, UterusShowingNoAdnexaSkipsAdnexaAndOvulation)
{
    // Uterus item y with right adnexa ticked, left adnexa selected and ovulation ticked must give
    // the same text as uterus y alone, in both modes.
    const StateBuilder withAdnexa
        = StateBuilder().select(kUterus, "y").tick(kRightAdnexa).select(kLeftAdnexa, "a").tick(kOvulation);
    const StateBuilder without = StateBuilder().select(kUterus, "y");
    for (const bool cdfi : { true, false })
        EXPECT_EQ(composeFindings(withAdnexa, cdfi), composeFindings(without, cdfi));
    // Control: with item a instead of y the ovulation sentence is still written, so the equality
    // above comes from y.
    EXPECT_NE(composeFindings(StateBuilder().select(kUterus, "a").tick(kOvulation), false).find(tOvulation),
        std::string::npos)
        << "without y the ovulation sentence is written";
}

// Which side word the adnexa sentence gets, and when the bilateral text stands alone.
TEST(ComposeFindingsRules, AdnexaSidesAndBilateralTexts)
{
    // 多囊卵巢 speaks of both ovaries; 卵巢囊肿 of one, after its side word.
    const std::string bilateral
        = "双侧卵巢增大，包膜增厚回声增强，双侧卵巢均可见12个以上卵泡，直径在2—9mm左右，"
          "分布于卵巢周边呈蜂窝状或项链状，卵巢髓质面积增大回声增强。";
    // Item a's text without its side word; the composer prefixes 右 or 左.
    const std::string cyst = "卵巢探及一类圆形无回声区，大小mmXmmXmm，壁薄光滑，内部透声好，后方回声增强。";

    struct Case {
        const char* name;
        StateBuilder state;
        std::string expected;
    };
    // Item c is bilateral. When the left side has it, or the right has it while the left is only
    // ticked, the bilateral text stands alone and the other side is dropped. When the right has c
    // and the left has its own item, both are written with side words.
    const Case cases[] = {
        { "right only", StateBuilder().select(kRightAdnexa, "a"), "右" + cyst },
        { "left only, bilateral", StateBuilder().select(kLeftAdnexa, "c"), bilateral },
        { "both, right marked", StateBuilder().select(kRightAdnexa, "a").tick(kLeftAdnexa),
            "右" + cyst + tLeftAdnexa },
        { "both, right bilateral", StateBuilder().select(kRightAdnexa, "c").tick(kLeftAdnexa), bilateral },
        { "both, left marked", StateBuilder().tick(kRightAdnexa).select(kLeftAdnexa, "a"),
            tRightAdnexa + "左" + cyst },
        { "both, left bilateral", StateBuilder().tick(kRightAdnexa).select(kLeftAdnexa, "c"), bilateral },
        { "both marked", StateBuilder().select(kRightAdnexa, "a").select(kLeftAdnexa, "a"),
            "右" + cyst + "左" + cyst },
        { "both marked, left bilateral", StateBuilder().select(kRightAdnexa, "a").select(kLeftAdnexa, "c"),
            bilateral },
        { "both marked, right bilateral", StateBuilder().select(kRightAdnexa, "c").select(kLeftAdnexa, "a"),
            "右" + bilateral + "左" + cyst },
    };
    // Each case runs in B mode; the name is printed on failure.
    for (const Case& c : cases)
        EXPECT_EQ(composeFindings(c.state, false), c.expected) << c.name;
}

TEST(ComposeFindingsRules, ComposingReadsTheStateOnly)
{
    // Covers a tick, a selection and a leg block in one state.
    const StateBuilder builder = StateBuilder().tick(kLiver).select(kGallbladder, "f").tick(kRightLeg);
    const std::string once = composeFindings(builder, true);
    // A second call must give the same text, so composing does not change the state it reads; the
    // streamed message shows only on failure.
    EXPECT_EQ(composeFindings(builder, true), once) << "pressing twice appends the same text twice";
}

} // namespace
