/*
 * Checks the carotid, heart and leg-vessel report rules of the template catalogue. Each rule's
 * findings call takes a marker selection, a side word and a colour/B-mode switch, and returns the
 * report text and a CDFI flag. Expected texts are built from the fixed sentences below, joined
 * with a local operator+. Two tests check list sizes and item positions. The rule tests pass
 * tables to helpers from rule_case.h, and two hand-written loops look at one paragraph or one item
 * line at a time.
 */
#include "rule_case.h"
#include "templates/catalogue.h"
#include "templates/organ.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

using namespace hc::templates;
using namespace hc::templates::test;

// Expected texts stay whole on one line, to be searched and compared as written.
// clang-format off

namespace {


// std::string_view has no operator+ of its own, so this overload joins two views into a new
// std::string. A std::string or a string literal on either side converts to string_view and also
// lands here. That is how chains such as kCarotidOpening + kRightSmoothColour + "\r\n" + ... grow
// step by step. A std::string followed by a literal uses the standard operator+ instead.
std::string operator+(std::string_view a, std::string_view b)
{
    // Copies a into a fresh string before appending b, so the result owns its bytes and neither
    // view is touched.
    return std::string(a).append(b);
}

// ---- fixed texts of the carotid rule

constexpr std::string_view kCarotidOpening
    = "    双侧颈总动脉、颈内动脉、颈外动脉结构管径大体正常，右颈动脉内-中膜厚mm，左颈动脉内-中膜厚mm，";
// Colour-mode sentence for a right side with no carotid item: the smooth-intima clause plus the
// CDFI and PW flow clauses. kCarotidOpening above starts with the four-blank paragraph indent and
// ends on a comma, so a side sentence follows it directly.
constexpr std::string_view kRightSmoothColour
    = "右颈总动脉、右颈内动脉、右颈外动脉内膜表面光滑，CDFI彩色血流充盈良好，PW频谱形态正常，血流速度、阻力指数、搏动指数等在正常范围。";
constexpr std::string_view kLeftSmoothColour
    = "左颈总动脉、左颈内动脉、左颈外动脉内膜表面光滑，CDFI彩色血流充盈良好，PW频谱形态正常，血流速度、阻力指数、搏动指数等在正常范围。";
// The B-mode forms stop after the smooth-intima clause; the flow clauses belong to colour mode
// only.
constexpr std::string_view kRightSmoothBMode = "右颈总动脉、右颈内动脉、右颈外动脉内膜表面光滑。";
constexpr std::string_view kLeftSmoothBMode = "左颈总动脉、左颈内动脉、左颈外动脉内膜表面光滑。";
// Vertebral paragraph with no vertebral item. It carries its own indent because it starts a new
// line after the carotid paragraph's CR LF.
constexpr std::string_view kVertebralNormalColour
    = "    双侧椎动脉管径大小正常，两侧椎动脉走行正常，CDFI两侧椎动脉血流色彩与同侧颈总动脉相同。";
constexpr std::string_view kVertebralNormalBMode = "    双侧椎动脉管径大小正常，两侧椎动脉走行正常。";

// ---- fixed texts of the leg rule (right side)

constexpr std::string_view kRightArteriesNormal
    = "    右股总、股深、股浅、腘、胫前、胫后、足背动脉走行正常，血管管壁不厚，管腔内径正常，内膜连续性完整光滑，血管腔内透声好，CDFI管腔内血流信号充盈完整，PW频谱形态、流速等在正常范围。";
// Normal vein paragraph; kRightArteriesNormal above is its arterial partner. Neither carries a CR
// LF; the expected texts add one after each.
constexpr std::string_view kRightVeinsNormal
    = "    右股总、股深、股浅、腘、胫前、胫后、大隐、小隐静脉走行正常，内膜显示清晰，深静脉瓣膜显示清晰，开启自然，血管腔内无异常回声，探头加压后管腔能被完全压瘪，血流信号充盈良好。CDFI示血流回流通畅，瓦氏试验、远端肢体挤压试验未见异常反流。";
// Follows the last arterial item line in place of the full artery paragraph. It opens with CR LF
// and the indent, so it starts a line of its own.
constexpr std::string_view kRightOtherArteries
    = "\r\n    右下肢其他动脉走行正常，血管管壁不厚，管腔内径正常，内膜连续性完整光滑，血管腔内透声好，CDFI管腔内血流信号充盈完整，PW频谱形态、流速等在正常范围。";
constexpr std::string_view kRightOtherVeins
    = "\r\n    右下肢其他静脉走行正常，内膜显示清晰，深静脉瓣膜显示清晰，开启自然，血管腔内无异常回声，探头加压后管腔能被完全压瘪，血流信号充盈良好。CDFI示血流回流通畅，瓦氏试验、远端肢体挤压试验未见异常反流。";
// The left-side texts differ from the right-side ones only in the side character.
constexpr std::string_view kLeftArteriesNormal
    = "    左股总、股深、股浅、腘、胫前、胫后、足背动脉走行正常，血管管壁不厚，管腔内径正常，内膜连续性完整光滑，血管腔内透声好，CDFI管腔内血流信号充盈完整，PW频谱形态、流速等在正常范围。";
constexpr std::string_view kLeftVeinsNormal
    = "    左股总、股深、股浅、腘、胫前、胫后、大隐、小隐静脉走行正常，内膜显示清晰，深静脉瓣膜显示清晰，开启自然，血管腔内无异常回声，探头加压后管腔能被完全压瘪，血流信号充盈良好。CDFI示血流回流通畅，瓦氏试验、远端肢体挤压试验未见异常反流。";
constexpr std::string_view kLeftOtherArteries
    = "\r\n    左下肢其他动脉走行正常，血管管壁不厚，管腔内径正常，内膜连续性完整光滑，血管腔内透声好，CDFI管腔内血流信号充盈完整，PW频谱形态、流速等在正常范围。";
constexpr std::string_view kLeftOtherVeins
    = "\r\n    左下肢其他静脉走行正常，内膜显示清晰，深静脉瓣膜显示清晰，开启自然，血管腔内无异常回声，探头加压后管腔能被完全压瘪，血流信号充盈良好。CDFI示血流回流通畅，瓦氏试验、远端肢体挤压试验未见异常反流。";

} // namespace

// ---------------------------------------------------------------- disease lists

TEST(VesselsCatalogue, DiseaseListsHaveTheirSizesAndEnds)
{
    // Each row gives a label, the list, its item count and its first and last item texts. The
    // counts bound the markers: carotid's 18 items run from a to r, each leg's 12 from a to l. The
    // heart's single item is both first and last.
    const ListCase cases[] = {
        { "carotid", kCarotid, 18, "右颈动脉IMT增厚", "左锁骨下动脉盗血" },
        { "heart", kHeart, 1, "心脏疾病通用模板", "心脏疾病通用模板" },
        { "right leg", kRightLeg, 12, "动脉硬化闭塞症", "血栓性静脉炎" },
        { "left leg", kLeftLeg, 12, "动脉硬化闭塞症", "血栓性静脉炎" },
    };
    expectLists(cases);
}

TEST(VesselsCatalogue, ItemsStandAtTheirMarkers)
{
    // Positions are zero-based and match the marker letters used by the rule tests. 1 is b, the
    // right rough intima in "bc". 7 is h, the left IMT item in "ah". 13 and 14 are n and o, left
    // tortuous and right plaque in the vertebral test. 16 is q, the right steal. The leg's 6 and 7
    // are g and h, the fistula in "ga" and the deep-valve item in "kh".
    const ItemCase cases[] = {
        { kCarotid, 1, "右颈A内膜粗糙" },
        { kCarotid, 7, "左颈动脉IMT增厚" },
        { kCarotid, 13, "左椎动脉扭曲" },
        { kCarotid, 14, "右椎动脉斑块" },
        { kCarotid, 16, "右锁骨下动脉盗血" },
        { kRightLeg, 6, "动静脉瘘" },
        { kRightLeg, 7, "深静脉瓣功能不全" },
        { kLeftLeg, 10, "深静脉血栓形成" },
    };
    expectItems(cases);
}

// ---------------------------------------------------------------- carotid arteries

TEST(VesselsCatalogue, CarotidRule)
{
    // One carotid paragraph (opening, right sentence, left sentence) closed by CR LF, then the
    // vertebral paragraph closed by CR LF. Each item case below replaces only the sentence of the
    // side it touches.
    const std::string normalColour
        = kCarotidOpening + kRightSmoothColour + kLeftSmoothColour + "\r\n" + kVertebralNormalColour + "\r\n";
    const std::string normalBMode
        = kCarotidOpening + kRightSmoothBMode + kLeftSmoothBMode + "\r\n" + kVertebralNormalBMode + "\r\n";
    // After the label, rows follow findings' own argument order: selection, side word (empty for
    // the carotid rule), mode, expected text and a flag. IMT items a and h, and q in B-mode, leave
    // the normal text unchanged. c swaps the right sentence for a "大体尚光滑" clause plus a plaque
    // text whose alternatives stay joined by //. i keeps the left flow clause. lkj comes out in
    // the order common, internal, external.
    const RuleCase cases[] = {
        { "no item, colour", "", "", kColour, normalColour, true },
        { "no item, B-mode: still CDFI-stated", "", "", kBMode, normalBMode, true },
        { "IMT items add no text", "ah", "", kColour, normalColour, true },
        { "steal has no effect in B-mode", "q", "", kBMode, normalBMode, true },
        { "right common carotid plaque, colour", "c", "", kColour,
            kCarotidOpening
                + "右颈总动脉、右颈内动脉、右颈外动脉内膜大体尚光滑，右颈总动脉壁见一形态欠不规则欠不均质回声附壁斑块，大小mmXmmXmm，表面欠不平整，纤维帽不完整，CDFI斑块处彩色血流充盈缺损，PW血流速度、频谱形态无明显改变。//斑块处管径变窄，狭窄程度约%，CDFI斑块处彩色血流充盈缺损，狭窄处见多彩血流，PW峰值流速cm/s，RI。//斑块处血管完全闭塞，CDFI远端无血流信号。"
                + kLeftSmoothColour + "\r\n" + kVertebralNormalColour + "\r\n",
            true },
        { "rough intima with plaque, B-mode", "bc", "", kBMode,
            kCarotidOpening
                + "右颈总动脉、右颈内动脉、右颈外动脉局部内膜粗糙不平，右颈总动脉壁见一形态欠不规则欠不均质回声附壁斑块，大小mmXmmXmm，表面欠不平整，纤维帽不完整。//斑块处管径变窄，狭窄程度约%。//斑块处血管完全闭塞。"
                + kLeftSmoothBMode + "\r\n" + kVertebralNormalBMode + "\r\n",
            true },
        { "rough intima without plaque keeps the flow clause", "i", "", kColour,
            kCarotidOpening + kRightSmoothColour
                + "左颈总动脉、左颈内动脉、左颈外动脉局部内膜粗糙不平，CDFI彩色血流充盈良好，PW频谱形态正常，血流速度、阻力指数、搏动指数等在正常范围。"
                + "\r\n" + kVertebralNormalColour + "\r\n",
            true },
        { "left plaques in vessel order, B-mode", "lkj", "", kBMode,
            kCarotidOpening + kRightSmoothBMode
                + "左颈总动脉、左颈内动脉、左颈外动脉内膜大体尚光滑，"
                  "左颈总动脉壁见一形态欠不规则欠不均质回声附壁斑块，大小mmXmmXmm，表面欠不平整，纤维帽不完整。//斑块处管径变窄，狭窄程度约%。//斑块处血管完全闭塞。"
                  "左颈内动脉壁见一形态欠不规则欠不均质回声附壁斑块，大小mmXmmXmm，表面欠不平整，纤维帽不完整。//斑块处管径变窄，狭窄程度约%。//斑块处血管完全闭塞。"
                  "左颈外动脉壁见一形态欠不规则欠不均质回声附壁斑块，大小mmXmmXmm，表面欠不平整，纤维帽不完整。//斑块处管径变窄，狭窄程度约%。//斑块处血管完全闭塞。"
                + "\r\n" + kVertebralNormalBMode + "\r\n",
            true },
    };
    expectRule(catalogue::carotid(), cases);
}

// The vertebral paragraph alone: what follows the carotid paragraph's CR LF.
TEST(VesselsCatalogue, CarotidVertebralParagraph)
{
    // One vertebral-only selection, its mode, and the paragraph expected after the carotid
    // paragraph's CR LF.
    struct Case {
        std::string_view selection;
        bool cdfi;
        std::string_view paragraph; // without its closing CR LF
    };
    // f and m mark the right and left vessel as thin, each with its own reference range. g and n
    // mark a tortuous course, q and r reversed flow, and o and p plaque, right and left in each
    // pair. A finding on both sides, as in fmgn, switches to 双侧/两侧 and keeps both ranges. B-mode
    // drops the CDFI clause, so r alone gives the normal B-mode paragraph. rq gives the same text
    // as q alone.
    const Case cases[] = {
        { "fg", kColour,
            "    右椎动脉管径全程细小，内径mm（参考值3.2—4.2mm），左椎动脉管径大小正常，右侧椎动脉走行迂曲，左侧椎动脉走行正常，CDFI两侧椎动脉血流色彩与同侧颈总动脉相同。" },
        { "mn", kColour,
            "    右椎动脉管径大小正常，左椎动脉管径全程细小，内径mm（参考值3.4—4.2mm），右侧椎动脉走行正常，左侧椎动脉走行迂曲，CDFI两侧椎动脉血流色彩与同侧颈总动脉相同。" },
        { "fmgn", kBMode,
            "    双侧椎动脉管径全程细小，右椎动脉内径mm（参考值3.2—4.2mm），左椎动脉内径mm（参考值3.4—4.2mm），两侧椎动脉走行迂曲。" },
        { "q", kColour,
            "    双侧椎动脉管径大小正常，两侧椎动脉走行正常，CDFI右侧椎动脉血流色彩与同侧颈总动脉相反呈倒流状态，左侧椎动脉血流色彩与同侧颈总动脉相同。" },
        { "r", kColour,
            "    双侧椎动脉管径大小正常，两侧椎动脉走行正常，CDFI右侧椎动脉血流色彩与同侧颈总动脉相同，左侧椎动脉血流色彩与同侧颈总动脉相反呈倒流状态。" },
        { "rq", kColour,
            "    双侧椎动脉管径大小正常，两侧椎动脉走行正常，CDFI右侧椎动脉血流色彩与同侧颈总动脉相反呈倒流状态，左侧椎动脉血流色彩与同侧颈总动脉相同。" },
        { "r", kBMode, "    双侧椎动脉管径大小正常，两侧椎动脉走行正常。" },
        // The finish turns every full stop of the plaque texts into a comma.
        { "po", kColour,
            "    双侧椎动脉管径大小正常，两侧椎动脉走行正常，CDFI两侧椎动脉血流色彩与同侧颈总动脉相同，"
            "右椎动脉壁见一形态欠不规则欠不均质回声附壁斑块，大小mmXmmXmm，表面欠不平整，纤维帽不完整，CDFI斑块处彩色血流充盈缺损，PW血流速度、频谱形态无明显改变，//斑块处管径变窄，狭窄程度约%，CDFI斑块处彩色血流充盈缺损，狭窄处见多彩血流，PW峰值流速cm/s，RI，//斑块处血管完全闭塞，CDFI远端无血流信号，"
            "左椎动脉壁见一形态欠不规则欠不均质回声附壁斑块，大小mmXmmXmm，表面欠不平整，纤维帽不完整，CDFI斑块处彩色血流充盈缺损，PW血流速度、频谱形态无明显改变，//斑块处管径变窄，狭窄程度约%，CDFI斑块处彩色血流充盈缺损，狭窄处见多彩血流，PW峰值流速cm/s，RI，//斑块处血管完全闭塞，CDFI远端无血流信号。" },
        { "p", kBMode,
            "    双侧椎动脉管径大小正常，两侧椎动脉走行正常，左椎动脉壁见一形态欠不规则欠不均质回声附壁斑块，大小mmXmmXmm，表面欠不平整，纤维帽不完整，//斑块处管径变窄，狭窄程度约%，//斑块处血管完全闭塞。" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.selection) + (c.cdfi ? " colour" : " B-mode"));
        // No side word is passed; the carotid rule writes both sides itself.
        const std::string text = catalogue::carotid().findings(c.selection, "", c.cdfi).text;
        // None of the carotid paragraph's sentences holds a line break, so the first CR LF ends it
        // and everything after it is the vertebral paragraph.
        const std::size_t split = text.find("\r\n");
        // ASSERT returns from the whole test body, so substr never sees npos; any remaining cases
        // go unchecked.
        ASSERT_NE(split, std::string::npos);
        // split + 2 skips the CR LF. The expected side appends the closing CR LF that the
        // paragraph field leaves out.
        EXPECT_EQ(text.substr(split + 2), c.paragraph + "\r\n");
        // The carotid paragraph does not depend on the vertebral items.
        const std::string_view carotid = std::string_view(text).substr(0, split);
        // The carotid paragraph must equal the normal one for the mode, whatever vertebral markers
        // were chosen.
        EXPECT_EQ(carotid,
            kCarotidOpening
                + (c.cdfi ? kRightSmoothColour + kLeftSmoothColour : kRightSmoothBMode + kLeftSmoothBMode));
    }
}

// ---------------------------------------------------------------- leg vessels

TEST(VesselsCatalogue, LegVesselsRule)
{
    // No leg item: an artery line and a vein line, each ended by CR LF. The same text is expected
    // in both modes because the normal paragraphs keep their CDFI wording.
    const std::string rightNormal = kRightArteriesNormal + "\r\n" + kRightVeinsNormal + "\r\n";
    const std::string thrombosisColour
        = "    右静脉管径增宽，静脉至静脉水平段管腔内可见实质性回声低、等回声团部分/完全占据血管腔，探头加压管腔不能被压瘪。右侧下肢及足部皮下浅筋膜层增厚，回声轻度增强，深浅筋膜之间可探及不规则低回声带，散布于增厚的浅筋膜层的深面，以小腿下端及足背部为重。CDFI(完全栓塞时)病变处及其近端无彩色血流信号，PW病变区及其近、远端未取到血流频谱信号。//CDFI(部分栓塞时)于低、等回声团边缘或中间有条带状或点状彩色血流，血流束明显变细，粗细不一，PW非病变部位取样时可探及连续性血流频谱，不随呼吸运动而变化。";
    // The side word (右, 左 or 双) is written into every line. An item replaces its paragraph's
    // normal text with item lines, each on a new indented line, followed by the "other vessels"
    // sentence. Arterial lines follow marker order a to g; venous lines follow k, l, h, i, j,
    // whatever the selection order, so kh and hk both put thrombosis first. In B-mode the item
    // lines lose their CDFI clauses.
    const RuleCase cases[] = {
        { "no item, colour", "", "右", kColour, rightNormal, true },
        { "no item, B-mode keeps the fixed CDFI wording", "", "右", kBMode, rightNormal, true },
        { "no item, both sides", "", "双", kColour,
            "    双股总、股深、股浅、腘、胫前、胫后、足背动脉走行正常，血管管壁不厚，管腔内径正常，内膜连续性完整光滑，血管腔内透声好，CDFI管腔内血流信号充盈完整，PW频谱形态、流速等在正常范围。\r\n"
            "    双股总、股深、股浅、腘、胫前、胫后、大隐、小隐静脉走行正常，内膜显示清晰，深静脉瓣膜显示清晰，开启自然，血管腔内无异常回声，探头加压后管腔能被完全压瘪，血流信号充盈良好。CDFI示血流回流通畅，瓦氏试验、远端肢体挤压试验未见异常反流。\r\n",
            true },
        { "thrombosis, then deep-valve insufficiency on its own line", "kh", "右", kColour,
            kRightArteriesNormal + "\r\n" + thrombosisColour
                + "\r\n    右静脉管径增宽，内径约mm，管壁光滑，静脉瓣相对短小，边缘较模糊，探头加压后管腔能被完全压瘪，，CDFI增宽的静脉血流信号充盈完整，瓦氏试验、远端肢体挤压试验静脉内探及持续反流信号约秒。"
                + kRightOtherVeins + "\r\n",
            true },
        { "thrombosis and deep-valve insufficiency, left, B-mode", "hk", "左", kBMode,
            kLeftArteriesNormal
                + "\r\n    左静脉管径增宽，静脉至静脉水平段管腔内可见实质性回声低、等回声团部分/完全占据血管腔，探头加压管腔不能被压瘪。左侧下肢及足部皮下浅筋膜层增厚，回声轻度增强，深浅筋膜之间可探及不规则低回声带，散布于增厚的浅筋膜层的深面，以小腿下端及足背部为重。"
                  "\r\n    左静脉管径增宽，内径约mm，管壁光滑，静脉瓣相对短小，边缘较模糊，探头加压后管腔能被完全压瘪，。"
                + kLeftOtherVeins + "\r\n",
            true },
        { "arteriosclerosis, left, B-mode", "a", "左", kBMode,
            "    左动脉内膜粗糙，管壁增厚，回声增强，血管呈不规则扭曲，在动脉管腔内见一高/低回声附壁斑块，大小mmXmmXmm，形态不规则，表面不光滑，内部回声不均，斑块处管腔变窄，内径mm//斑块处管腔闭塞。"
                + kLeftOtherArteries + "\r\n" + kLeftVeinsNormal + "\r\n",
            true },
        { "arterial lines in the order a to g, B-mode", "ga", "右", kBMode,
            "    右动脉内膜粗糙，管壁增厚，回声增强，血管呈不规则扭曲，在动脉管腔内见一高/低回声附壁斑块，大小mmXmmXmm，形态不规则，表面不光滑，内部回声不均，斑块处管腔变窄，内径mm//斑块处管腔闭塞。"
            "\r\n    右动脉血管形态结构失常，动、静脉局限性扩张呈梭形，内径分别为mm、mm，血管内呈一致性暗区，动静脉之间见一洞口状/管状异常瘘口连通动静脉。"
                + kRightOtherArteries + "\r\n" + kRightVeinsNormal + "\r\n",
            true },
        { "both paragraphs with items", "ak", "右", kBMode,
            "    右动脉内膜粗糙，管壁增厚，回声增强，血管呈不规则扭曲，在动脉管腔内见一高/低回声附壁斑块，大小mmXmmXmm，形态不规则，表面不光滑，内部回声不均，斑块处管腔变窄，内径mm//斑块处管腔闭塞。"
                + kRightOtherArteries
                + "\r\n    右静脉管径增宽，静脉至静脉水平段管腔内可见实质性回声低、等回声团部分/完全占据血管腔，探头加压管腔不能被压瘪。右侧下肢及足部皮下浅筋膜层增厚，回声轻度增强，深浅筋膜之间可探及不规则低回声带，散布于增厚的浅筋膜层的深面，以小腿下端及足背部为重。"
                + kRightOtherVeins + "\r\n",
            true },
        { "superficial-valve clause names the side, colour", "j", "左", kColour,
            kLeftArteriesNormal
                + "\r\n    左隐静脉增宽，内径约mm，其远端浅静脉扩张纡曲，探头加压后管腔能被完全压瘪，内膜光滑，管腔内透声好，CDFI 左隐静脉及其远端浅静脉血流信号充盈完整，瓦氏试验、远端肢体挤压试验隐静脉探及持续反流信号约秒。"
                + kLeftOtherVeins + "\r\n",
            true },
        { "venous lines in the order k, l, h, i, j, B-mode", "jihlk", "右", kBMode,
            kRightArteriesNormal
                + "\r\n    右静脉管径增宽，静脉至静脉水平段管腔内可见实质性回声低、等回声团部分/完全占据血管腔，探头加压管腔不能被压瘪。右侧下肢及足部皮下浅筋膜层增厚，回声轻度增强，深浅筋膜之间可探及不规则低回声带，散布于增厚的浅筋膜层的深面，以小腿下端及足背部为重。"
                  "\r\n    右静脉局部曲张，管径增宽明显，管壁不均匀增厚，管壁回声增强，血管腔内可见实质性低、等回声团部分/完全占据血管腔，探头加压管腔不能被压瘪。"
                  "\r\n    右静脉管径增宽，内径约mm，管壁光滑，静脉瓣相对短小，边缘较模糊，探头加压后管腔能被完全压瘪，。"
                  "\r\n    右下肢处探及扩张的穿静脉，内径约mm，扩张的穿静脉相对应的皮下浅筋膜层增厚，回声减低，其内可见扩张的浅静脉。"
                  "\r\n    右隐静脉增宽，内径约mm，其远端浅静脉扩张纡曲，探头加压后管腔能被完全压瘪，内膜光滑，管腔内透声好。"
                + kRightOtherVeins + "\r\n",
            true },
    };
    expectRule(catalogue::legVessels(), cases);
}

// Each item's line with its CDFI clause (right side, 彩超报告).
TEST(VesselsCatalogue, LegItemLinesWithCdfi)
{
    // One marker on the right side in colour mode, whether it is arterial, and its full line.
    struct Case {
        std::string_view marker;
        bool arterial;
        std::string_view line; // four blanks + 右 + description + clause
    };
    // Markers a to g are arterial; l and i are venous. In colour mode each line continues past the
    // B-mode full stop with the item's CDFI or compression clause, as line a here shows against
    // the B-mode a case above.
    const Case cases[]
        = {
              { "a", true,
                  "    右动脉内膜粗糙，管壁增厚，回声增强，血管呈不规则扭曲，在动脉管腔内见一高/低回声附壁斑块，大小mmXmmXmm，形态不规则，表面不光滑，内部回声不均，斑块处管腔变窄，内径mm//斑块处管腔闭塞，CDFI斑块处血流形态不规则，血流变细，局部血流色彩明亮呈五彩镶嵌血流，PW频带增宽，峰值流速cm/s，RI，舒张期反向血流消失。//CDFI闭塞处彩色血流信号中断，PW闭塞处及下端未见血流信号。" },
              { "b", true,
                  "    右动脉血管内膜呈弥漫性不均匀性增厚，呈节段性细窄，正常部分与病变部分界限分明，与其伴行的静脉内膜粗糙不光滑，在动脉腔内见一异常实质性低、等回声团，大小mmXmmXmm，形态不规则，表面不光滑，管腔闭塞，CDFI彩色血流呈节段形态不规则，血流变细，PW峰值流速减慢，cm/s，RI，舒张期反向血流消失。//CDFI闭塞处彩色血流信号中断，PW闭塞处及下端未见血流信号。" },
              { "c", true,
                  "    右动脉管腔内见一实性低、高回声团块填塞血管腔，大小mmXmmXmm，近心端较整齐，内部回声不均，CDFI（团块完全栓塞血管）彩色血流于栓塞部位突然中断，于中断处出现红蓝血流，PW血管栓塞处及远端无血流频谱。//CDFI（团块不完全栓塞血管）团块边缘见彩色血流呈不规则细条状或红蓝色点状，远端动脉通畅可见彩色血流，但充盈欠佳，色彩暗淡，血流变细，PW栓塞区域内血流速度快，频窗消失，远端血流呈低速低阻，单相连续性，酷似静脉血流频谱。" },
              { "d", true,
                  "    右动脉血管腔局部膨大呈梭形/囊球形，大小mmXmmXmm，膨大处内膜粗糙，管壁连续性尚好，腔内未见异常实质性回声//腔内见一mmXmm异常实质性回声附于管壁，CDFI膨大的血管腔内可见红蓝相间的涡流，PW检测为杂乱无章的低速血流，cm/s。" },
              { "e", true,
                  "    右动脉旁见一类圆形博动性囊样无回声区通过一欠光滑窦道与动脉相通，无回声区大小mmXmmXmm，囊壁为周围组织，囊腔内血流呈云雾状随动脉博动而往返流动，CDFI见囊腔内呈红蓝各半的旋流/稀疏血流，窦道内见鲜亮的红色和蓝色交替血流束，PW窦道内呈往返运动的双相血流频谱。" },
              { "f", true,
                  "    右动脉局部动脉壁内膜分离，分离的内膜呈线状回声将管腔分隔成真假两个腔，分离的内膜回声随心动周期不停地摆动，收缩期摆动的方向指向假腔，CDFI真腔中血流正常/轻度紊乱，假腔内呈紊乱血流信号，假腔入口处血流收缩期由真腔流向假腔，舒张期由假腔流向真腔，PW真腔血流速度与正常基本相同，为层流频谱，假腔中血流缓慢/测不到血流信号，入口处探及收缩期由真腔流向假腔和舒张期由假腔流入真腔的血流频谱。" },
              { "g", true,
                  "    右动脉血管形态结构失常，动、静脉局限性扩张呈梭形，内径分别为mm、mm，血管内呈一致性暗区，动静脉之间见一洞口状/管状异常瘘口连通动静脉，CDFI见色彩明亮的血流柱从动脉通过瘘口进入静脉，PW瘘口内呈收缩期大于舒张期的全心动周期连续性血流频谱，峰值流速cm/s。" },
              { "l", false,
                  "    右静脉局部曲张，管径增宽明显，管壁不均匀增厚，管壁回声增强，血管腔内可见实质性低、等回声团部分/完全占据血管腔，探头加压管腔不能被压瘪，CDFI病变区域内无明显血流信号//呈一侧充盈缺损样改变。" },
              { "i", false,
                  "    右下肢处探及扩张的穿静脉，内径约mm，扩张的穿静脉相对应的皮下浅筋膜层增厚，回声减低，其内可见扩张的浅静脉，挤压肢体近段/远段可见扩张的穿静脉内逆流信号显示。" },
          };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.marker));
        const FindingsResult r = catalogue::legVessels().findings(c.marker, "右", kColour);
        // The untouched paragraph keeps its normal text. The touched one becomes the item line
        // followed by the matching "other vessels" sentence, which opens with its own CR LF.
        const std::string expected = c.arterial
            ? c.line + kRightOtherArteries + "\r\n" + kRightVeinsNormal + "\r\n"
            : kRightArteriesNormal + "\r\n" + c.line + kRightOtherVeins + "\r\n";
        EXPECT_EQ(r.text, expected);
        EXPECT_TRUE(r.cdfiStated);
    }
}

// ---------------------------------------------------------------- heart

TEST(VesselsCatalogue, HeartRule)
{
    // The heart template has three parts: the measurement block, the Doppler block and the 2-D
    // image block.
    const std::string_view measures
        = "心脏超声检查：\r\n    二维侧量值：左心室舒张末期内径mm，左心室收缩末期内径mm，右心室舒张末期内径mm，右心室流出道内径mm，室间隔舒张期厚mm，室间隔收缩期厚mm，左室后壁舒张期厚mm，左室后壁收缩期厚mm，主动脉根部内径mm，左室射血分数%，左室短轴缩短率%，左心房内径mm，右心房内径mm。";
    // Starts with CR LF, so B-mode can leave the whole Doppler block out.
    const std::string_view doppler
        = "\r\n    频谱多谱勒：二尖瓣E峰最大流速cm/s，二尖瓣A峰最大流速cm/s，三尖瓣最大流速cm/s，主动脉根部最大流速cm/s，主肺动脉最大流速cm/s。\r\n    彩色多谱勒：二尖瓣返流，三尖瓣返流，主动脉瓣返流，肺动脉瓣返流，心房水平分流，心室水平分流，大动脉水平分流。";
    const std::string_view twoD
        = "\r\n    二维声像图：左房不大，左室不大，室间隔无增厚，左室后壁无增厚，室间隔与左室后壁运动协调，二尖瓣回声纤细柔软，开放幅度正常，关闭活动未见异常；右房不大，右室不大，三尖瓣回声纤细柔软，开放幅度正常，关闭活动未见异常；房间隔回声无中断，室间隔回声无中断；主动脉位置正常，形态正常，主动脉瓣开放活动正常，关闭活动未见异常；肺动脉位置正常，形态正常，肺动脉瓣开放活动正常，关闭活动未见异常；左肺动脉根部与降主动脉之间未见异常通道；心包腔未见积液。";
    // a is the heart list's only marker. An empty selection gives no text and a false flag,
    // whereas the carotid and leg rules write normal text for an empty selection.
    const RuleCase cases[] = {
        { "template, colour", "a", "", kColour, measures + doppler + twoD, true },
        { "template, B-mode: no Doppler paragraphs", "a", "", kBMode, measures + twoD, true },
        { "empty selection writes nothing", "", "", kColour, "", false },
    };
    expectRule(catalogue::heart(), cases);
}

// clang-format on
