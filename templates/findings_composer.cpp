/*
 * Assembles the whole findings text of a report from a QuickState of ticked organs and per-organ
 * marker strings, either with or without colour Doppler. composeFindings runs one Composer, and
 * run() visits the organs in a fixed report order. Each step appends either the organ catalogue
 * rule's text, when the organ has markers, or a fixed normal text. Fetal text goes to its own
 * buffer and all other text to a maternal buffer. Two flags set along the way, summary requested
 * and CDFI already stated, decide whether a general CDFI line follows the adnexa. Two presence
 * flags decide whether the final text carries the fetus and mother headings.
 */
#include "templates/findings_composer.h"

#include "templates/catalogue.h"
#include "templates/rule_support.h"

#include <string_view>

namespace hc::templates {
namespace {

// clang-format off
// Texts of organs ticked without diseases, in the composer's order.
constexpr std::string_view kEarlyMidFetusNormal =
    "宫内可见1个胎儿，胎方位位，颅骨光环完整，双顶径mm，头围mm，脊柱排列规整，顶臀长mm，股骨长mm，可见胎心博动及胎动，心率次/分，律齐，胎盘0级附着于壁，厚mm，羊水深径mm。";
constexpr std::string_view kMidLateFetusNormal =
    "宫内可见1个胎儿，胎方位位，颅骨光环完整，双顶径mm，头围mm，脑中线居中，侧脑室未见扩张，后颅窝池未见增宽，无脐带绕颈，脊柱连续整齐，股骨长mm，四腔心切面可见，心率次/分，律齐，双侧胎肺呈均匀中等回声，腹壁完整，肝脏、胃泡、肾、膀胱可见，腹围mm，胎盘位于子宫壁，厚mm，成熟度级，下缘距宫颈内口mm，羊水深径mm，羊水指数mm，脐带可见2根脐动脉及1根脐静脉";
constexpr std::string_view kMidLateFetusCdfi = "，脐动脉血流S/D=。";
constexpr std::string_view kMidLateFetusTail = "受胎儿体位所限，部分颜面部、四肢及腹壁脐带入口处显示不清。";

constexpr std::string_view kHeartNormal =
    "心脏各房室不大，心室壁不厚，室间隔与左室后壁运动协调，各瓣膜形态运动未见明显异常，心包腔未见异常";
constexpr std::string_view kHeartCdfi = "，CDFI各瓣口未探及异常血流信号。";

constexpr std::string_view kCarotidNormal =
    "双侧颈总动脉、颈内动脉及颈外动脉和椎动脉走行正常，管腔内径测值正常，管壁光滑，内中膜不厚，管腔内未见明显异常回声";
constexpr std::string_view kCarotidCdfi =
    "。CDFI双侧颈动脉、椎动脉彩色血流充盈良好，频谱形态正常，血流速度、阻力指数、搏动指数等在正常范围。";

constexpr std::string_view kEyeCdfi = "，CDFI眼球壁无血流信号，视网膜中央动静脉可见。";
constexpr std::string_view kBothEyesNormal = "双眼大小形态及结构正常，层次清晰，晶状体和玻璃体透声好，球后组织及视神经显示清晰";
constexpr std::string_view kRightEyeBesideLeft = "右眼大小形态及结构正常，层次清晰，晶状体和玻璃体透声好，球后组织及视神经显示清晰";
constexpr std::string_view kLeftEyeBesideRight = "左眼大小形态及结构正常，层次清晰，晶状体和玻璃体透声好，球后组织及视神经显示清晰";
constexpr std::string_view kRightEyeAlone = "右眼大小形态及结构正常，右眼层次清晰，晶状体和玻璃体透声好，球后组织及视神经显示清晰";
constexpr std::string_view kLeftEyeAlone = "左眼大小形态及结构正常，左眼层次清晰，晶状体和玻璃体透声好，球后组织及视神经显示清晰";

constexpr std::string_view kThyroidNormal =
    "甲状腺大小形态正常，右侧叶mmXmmXmm，甲状腺左侧叶mmXmmXmm，峡部mm，腺体组织回声均匀，未见占位性病变。";

constexpr std::string_view kBothBreastsNormal =
    "双乳形态正常，结构层次清晰，Cooper氏韧带走行正常，腺体回声规整，乳头下导管不宽，未见明确囊、实性占位。";
constexpr std::string_view kLeftBreastBesideRight =
    "左侧乳房形态正常，结构层次清晰，Cooper氏韧带走行正常，腺体回声规整，乳头下导管不宽，未见明确囊、实性占位。";
constexpr std::string_view kRightBreastBesideLeft =
    "右侧乳房形态正常，结构层次清晰，Cooper氏韧带走行正常，腺体回声规整，乳头下导管不宽，未见明确囊、实性占位。";
constexpr std::string_view kRightBreastAlone =
    "右乳房形态正常，结构层次清晰，Cooper氏韧带走行正常，腺体回声规整，乳头下导管不宽，未见明确囊、实性占位。";
constexpr std::string_view kLeftBreastAlone =
    "左乳房形态正常，结构层次清晰，Cooper氏韧带走行正常，腺体回声规整，乳头下导管不宽，未见明确囊、实性占位。";

constexpr std::string_view kStomachNormal =
    "胃饮水600ml扫查，贲门形态规整，液体通过顺利，胃内未见潴留食物，胃壁层次均匀清晰连续，胃壁厚度正常，粘膜皱襞无明显增粗，未见明显肿块和溃疡灶，胃小弯高于脐，胃蠕动正常，幽门开放自然，十二指肠球形态大小及内部回声未见异常。";
constexpr std::string_view kLiverNormal = "肝脏形态大小正常，被膜光滑连续，实质回声均匀，肝脏管状结构无扩张。";
constexpr std::string_view kGallbladderNormal = "胆囊形态大小正常，壁薄光滑，胆汁透声性好，囊腔内未见异常回声。";
constexpr std::string_view kPancreasNormal =
    "胰腺形态大小正常，轮廓规整，实质回声均匀，主胰管无扩张，胰周动静脉走行正常。";
constexpr std::string_view kPancreasNotShown = "胰腺因胃肠气干扰未显示。";
constexpr std::string_view kSpleenNormal = "脾脏形态大小正常，实质回声均匀，脾门处脾静脉内径未见增宽。";

constexpr std::string_view kBothKidneysNormal =
    "双肾形态大小正常，轮廓光滑规整，皮质髓质结构清晰，实质回声分布均匀，肾窦未见分离。双输尿管无扩张。";
constexpr std::string_view kRightKidneyNormal =
    "右肾形态大小正常，轮廓光滑规整，皮质髓质结构清晰，实质回声分布均匀，肾窦未见分离。右输尿管无扩张。";
constexpr std::string_view kLeftKidneyNormal =
    "左肾形态大小正常，轮廓光滑规整，皮质髓质结构清晰，实质回声分布均匀，肾窦未见分离。左输尿管无扩张。";

constexpr std::string_view kBladderNormal = "膀胱充盈，壁光滑连续，腔内未见异常回声。";
constexpr std::string_view kBladderNotShown = "膀胱无尿未显示。";
constexpr std::string_view kProstateNormal =
    "前列腺形态规则，大小mmXmmXmm，包膜连续，实质回声均匀，内外腺比例正常。";
constexpr std::string_view kSeminalVesicleNormal =
    "精囊位于前列腺基底部后外侧膀胱后方，呈梭形低回声囊样结构，大小正常，囊壁光滑完整。";

constexpr std::string_view kBothTestesNormal =
    "双侧睾丸大小形态正常，包膜完整，实质回声细密，分布均匀，内未见明显异常回声，附睾头大小形态正常，内未见明显占位性回声。";
constexpr std::string_view kRightTestisNormal =
    "右侧睾丸大小形态正常，包膜完整，实质回声细密，分布均匀，内未见明显异常回声，附睾头大小形态正常，内未见明显占位性回声。";
constexpr std::string_view kLeftTestisNormal =
    "左侧睾丸大小形态正常，包膜完整，实质回声细密，分布均匀，内未见明显异常回声，附睾头大小形态正常，内未见明显占位性回声。";

constexpr std::string_view kAppendixNormal = "右下腹扫查未见典型阑尾肿大声像，肠管未见扩张，肠蠕动可。";
constexpr std::string_view kBowelNormal = "肠区扫查未见明显异常声像。";
constexpr std::string_view kUterusNormal =
    "子宫前位，大小mmXmmXmm，轮廓规整，前后壁对称，子宫肌壁回声均匀，宫腔线居中，内膜厚mm。";
constexpr std::string_view kEarlyEarlyPregnancyNormal =
    "子宫增大，大小mmXmmXmm，宫内见一mmXmmXmm囊状暗区，囊壁厚呈高回声，其内未见胎芽及卵黄囊。";
constexpr std::string_view kEarlyPregnancyNormal =
    "子宫增大，大小mmXmmXmm，宫内见一孕囊，大小mmXmmXmm，孕囊内可见胚胎及卵黄囊，顶臀长mm（相当于孕周天），可见胎心搏动。";

constexpr std::string_view kBothAdnexaNormal = "双侧附件区未见明显异常回声。";
constexpr std::string_view kRightAdnexaNormal = "右侧附件区未见明显异常回声。";
constexpr std::string_view kLeftAdnexaNormal = "左侧附件区未见明显异常回声。";
constexpr std::string_view kOvulationText =
    "双侧卵巢可见大小不等的卵泡回声，右侧卵巢最大卵泡mmXmm，左侧卵巢最大卵泡mmXmm。";

constexpr std::string_view kCdfiSummary = "CDFI：上述脏器未探及异常血流信号。";
constexpr std::string_view kPleuralEffusion =
    "胸腔/肺底/肋膈角探及片状无回声区，范围mmXmmXmm，内部透声好。标记穿刺点进针深度不宜超过皮下mm。";
constexpr std::string_view kAscites =
    "腹部探及片状无回声区，范围mmXmmXmm，内部透声好，可见肠管飘浮其间。标记穿刺点进针深度不宜超过皮下mm。";
constexpr std::string_view kBodySurfaceNormal = "肿胀处扫查见皮下各层组织层次清晰规整，未探及明显囊、实性占位";
constexpr std::string_view kBodySurfaceCdfi = "，CDFI未见异常血流信号。";

// Four spaces placed before each leg paragraph, artery and vein alike.
constexpr std::string_view kLegIndent = "    ";
constexpr std::string_view kLegArteries =
    "股总、股深、股浅、腘、胫前、胫后、足背动脉走行正常，血管管壁不厚，管腔内径正常，内膜连续性完整光滑，血管腔内透声好，CDFI管腔内血流信号充盈完整，PW频谱形态、流速、阻力指数等在正常范围。";
constexpr std::string_view kLegVeins =
    "股总、股深、股浅、腘、胫前、胫后、大隐、小隐静脉走行正常，内膜显示清晰，深静脉瓣膜显示清晰，开启自然，血管腔内无异常回声，探头加压后管腔能被完全压瘪，血流信号充盈良好。CDFI示血流回流通畅，瓦氏试验、远端肢体挤压试验未见异常反流。";

// Used between the leg paragraphs, by join, and in none of the other organ texts.
constexpr std::string_view kCrLf = "\r\n";
// clang-format on

// The leg normal text for a side word ("右侧", "左侧", "双侧"); the same in both
// report types and without a trailing line break.
std::string legNormal(std::string_view side)
{
    // For "双侧" this gives indent + "双侧" + the artery text, CR LF, then indent + "双侧" + the vein
    // text. There is no line break at the end; join supplies the separator before the next block.
    std::string text;
    text.append(kLegIndent).append(side).append(kLegArteries).append(kCrLf);
    text.append(kLegIndent).append(side).append(kLegVeins);
    return text;
}

// Holds a reference to the caller's QuickState, so it must not outlive it. Buffers and flags only
// grow and are never reset, so each instance is meant for a single run().
class Composer {
public:
    Composer(const QuickState& state, bool cdfi)
        : m_state(state)
        , m_cdfi(cdfi)
    {
    }

    std::string run();

private:
    // Organ ids such as kHeart index the state's ticked and selection arrays directly.
    bool ticked(int organ) const { return m_state.ticked[organ]; }
    bool marked(int organ) const { return m_state.hasMarkers(organ); }
    const std::string& selection(int organ) const { return m_state.selection[organ]; }

    // The organ's findings rule; its CDFI-stated report is not taken here.
    FindingsResult evaluate(int organ, std::string_view side = {}) const
    {
        // An organ without a catalogue or findings rule yields an empty-braced result, so it
        // contributes empty text.
        const OrganCatalogue* catalogue = catalogueOf(organ);
        if (!catalogue || !catalogue->findings)
            return {};
        return catalogue->findings(selection(organ), side, m_cdfi);
    }

    // rule(organ): the text, with its CDFI-stated report taken.
    std::string rule(int organ, std::string_view side = {})
    {
        // Unlike evaluate, this ORs the rule's CDFI-stated report into m_cdfiStated, and that can
        // suppress the summary line later.
        FindingsResult result = evaluate(organ, side);
        m_cdfiStated = m_cdfiStated || result.cdfiStated;
        return std::move(result.text);
    }

    // Two-argument form: withCdfi in a colour-Doppler report, otherwise whatever cdfiClause gives
    // by default.
    std::string_view clause(std::string_view withCdfi) const { return cdfiClause(m_cdfi, withCdfi); }

    // No separator is added; the organ texts carry their own closing punctuation.
    void append(std::string_view text) { m_maternal.append(text); }
    void join(std::string_view text)
    {
        // A leading line break is added only when something already precedes, so a report holding
        // only legs does not start with CR LF.
        if (!m_maternal.empty())
            m_maternal.append(kCrLf);
        m_maternal.append(text);
    }

    // Single organ: its rule with markers, else its normal text.
    void single(int organ, std::string_view normal, bool requestsSummary = true)
    {
        // The appendix passes requestsSummary false, so an appendix on its own never brings in the
        // CDFI summary.
        if (!ticked(organ))
            return;
        append(marked(organ) ? rule(organ) : std::string(normal));
        m_summaryNeeded = m_summaryNeeded || requestsSummary;
        m_maternalPresent = true;
    }

    void fetus();
    void heart();
    void carotid();
    void eyes();
    void breasts();
    void pancreas();
    struct PairTexts {
        std::string_view both, right, left; // the normal texts
    };
    void pair(int rightOrgan, int leftOrgan, const PairTexts& normal, bool mergeIdentical);
    void kidneys();
    void bladder();
    void testes();
    void earlyPregnancy();
    void adnexaAndOvulation();
    void bodySurface();
    void legs();

    const QuickState& m_state;
    const bool m_cdfi;
    // Kept apart from the maternal buffer so run() can place it under its own heading.
    std::string m_fetal;
    std::string m_maternal;
    bool m_fetalPresent = false;
    bool m_maternalPresent = false;
    // Set by organs whose texts want the general CDFI line; heart, carotid, ovulation, body
    // surface and legs never set it.
    bool m_summaryNeeded = false;
    // Once any written text carries its own CDFI statement, the general summary line is left out.
    bool m_cdfiStated = false;
};

void Composer::fetus()
{
    // The fetal rules' CDFI-stated reports are ignored.
    if (ticked(kEarlyMidPregnancy)) {
        // Early-to-mid pregnancy takes precedence, so at most one fetal text is written. The rule
        // goes through evaluate, so its CDFI report never affects the maternal summary.
        m_fetal = marked(kEarlyMidPregnancy) ? evaluate(kEarlyMidPregnancy).text
                                             : std::string(kEarlyMidFetusNormal);
        m_fetalPresent = true;
    } else if (ticked(kMidLatePregnancy)) {
        if (marked(kMidLatePregnancy)) {
            m_fetal = evaluate(kMidLatePregnancy).text;
        } else {
            // Only the normal mid-to-late text marks CDFI as stated. Because of this, a ticked
            // normal mid-to-late fetus suppresses the summary line for all maternal organs.
            m_fetal.append(kMidLateFetusNormal).append(clause(kMidLateFetusCdfi)).append(kMidLateFetusTail);
            m_cdfiStated = true;
        }
        m_fetalPresent = true;
    }
}

void Composer::heart()
{
    if (!ticked(kHeart))
        return;
    if (marked(kHeart)) {
        append(rule(kHeart));
        // A marked heart rule is followed by a blank line; the normal text gets none.
        append("\r\n\r\n");
    } else {
        append(kHeartNormal);
        append(clause(kHeartCdfi));
        // Set even when m_cdfi is false; this is harmless because the summary also requires
        // m_cdfi.
        m_cdfiStated = true;
    }
    m_maternalPresent = true;
}

void Composer::carotid()
{
    if (!ticked(kCarotid))
        return;
    if (marked(kCarotid)) {
        append(rule(kCarotid));
    } else {
        append(kCarotidNormal);
        append(clause(kCarotidCdfi));
        // Only the normal carotid text ends with a line break.
        append(kCrLf);
        m_cdfiStated = true;
    }
    m_maternalPresent = true;
}

void Composer::eyes()
{
    const bool right = ticked(kRightEye);
    const bool left = ticked(kLeftEye);
    if (!right && !left)
        return;
    // Every branch that writes the eye clause states CDFI.
    const auto eyeClause = [this] {
        m_cdfiStated = true;
        return clause(kEyeCdfi);
    };
    const bool rightMarked = marked(kRightEye);
    const bool leftMarked = marked(kLeftEye);
    if (right && left) {
        if (!rightMarked && !leftMarked) {
            append(kBothEyesNormal);
            append(eyeClause());
        } else if (rightMarked && !leftMarked) {
            append(rule(kRightEye, "右"));
            append(kLeftEyeBesideRight);
            append(eyeClause());
        } else if (!rightMarked) {
            append(kRightEyeBesideLeft);
            append(eyeClause());
            append(rule(kLeftEye, "左"));
        } else {
            append(rule(kRightEye, "右"));
            append(rule(kLeftEye, "左"));
        }
    } else if (right) {
        if (rightMarked) {
            append(rule(kRightEye, "右"));
        } else {
            append(kRightEyeAlone);
            append(eyeClause());
        }
    } else {
        if (leftMarked) {
            append(rule(kLeftEye, "左"));
        } else {
            append(kLeftEyeAlone);
            append(eyeClause());
        }
    }
    m_summaryNeeded = true;
    m_maternalPresent = true;
}

void Composer::breasts()
{
    // The breast rule takes no side word; the composer writes it.
    const bool right = ticked(kRightBreast);
    const bool left = ticked(kLeftBreast);
    if (!right && !left)
        return;
    const bool rightMarked = marked(kRightBreast);
    const bool leftMarked = marked(kLeftBreast);
    if (right && left) {
        if (!rightMarked && !leftMarked) {
            append(kBothBreastsNormal);
        } else if (rightMarked && !leftMarked) {
            // The breast rules get no side argument, so the composer writes "右侧" or "左侧" in front
            // of each rule text.
            append("右侧");
            append(rule(kRightBreast));
            append(kLeftBreastBesideRight);
        } else if (!rightMarked) {
            append(kRightBreastBesideLeft);
            append("左侧");
            append(rule(kLeftBreast));
        } else {
            append("右侧");
            append(rule(kRightBreast));
            append("左侧");
            append(rule(kLeftBreast));
        }
    } else if (right) {
        if (rightMarked) {
            append("右侧");
            append(rule(kRightBreast));
        } else {
            append(kRightBreastAlone);
        }
    } else {
        if (leftMarked) {
            append("左侧");
            append(rule(kLeftBreast));
        } else {
            append(kLeftBreastAlone);
        }
    }
    m_summaryNeeded = true;
    m_maternalPresent = true;
}

void Composer::pancreas()
{
    if (!ticked(kPancreas))
        return;
    if (marked(kPancreas)) {
        const std::string text = rule(kPancreas);
        append(text);
        // The summary is skipped only when the rule's text equals kPancreasNotShown exactly; any
        // other rule text requests it.
        if (text != kPancreasNotShown)
            m_summaryNeeded = true;
    } else {
        append(kPancreasNormal);
        m_summaryNeeded = true;
    }
    m_maternalPresent = true;
}

// The kidneys and the testes: a rule per side with its side word, or the side's
// normal text; only the testes merge identical selections into one "双" sentence.
void Composer::pair(int rightOrgan, int leftOrgan, const PairTexts& normal, bool mergeIdentical)
{
    const bool right = ticked(rightOrgan);
    const bool left = ticked(leftOrgan);
    if (!right && !left)
        return;
    const bool rightMarked = marked(rightOrgan);
    const bool leftMarked = marked(leftOrgan);
    if (right && left) {
        if (!rightMarked && !leftMarked) {
            append(normal.both);
        } else if (rightMarked && !leftMarked) {
            append(rule(rightOrgan, "右"));
            append(normal.left);
        } else if (!rightMarked) {
            append(normal.right);
            append(rule(leftOrgan, "左"));
        } else if (mergeIdentical && selection(rightOrgan) == selection(leftOrgan)) {
            append(rule(rightOrgan, "双"));
        } else {
            append(rule(rightOrgan, "右"));
            append(rule(leftOrgan, "左"));
        }
    } else if (right) {
        append(rightMarked ? rule(rightOrgan, "右") : std::string(normal.right));
    } else {
        append(leftMarked ? rule(leftOrgan, "左") : std::string(normal.left));
    }
    m_summaryNeeded = true;
    m_maternalPresent = true;
}

void Composer::kidneys()
{
    // No merge, so identical kidney selections still give one sentence per side.
    pair(kRightKidney, kLeftKidney, { kBothKidneysNormal, kRightKidneyNormal, kLeftKidneyNormal }, false);
}

void Composer::bladder()
{
    if (!ticked(kBladder))
        return;
    if (marked(kBladder)) {
        const std::string text = rule(kBladder);
        append(text);
        // Same rule as the pancreas: the "not shown" text alone requests no summary.
        if (text != kBladderNotShown)
            m_summaryNeeded = true;
    } else {
        append(kBladderNormal);
        m_summaryNeeded = true;
    }
    m_maternalPresent = true;
}

void Composer::testes()
{
    // The only pair whose identical selections merge into one "双" sentence.
    pair(kRightTestis, kLeftTestis, { kBothTestesNormal, kRightTestisNormal, kLeftTestisNormal }, true);
}

void Composer::earlyPregnancy()
{
    // Very early pregnancy takes precedence when both are ticked.
    if (ticked(kEarlyEarlyPregnancy))
        single(kEarlyEarlyPregnancy, kEarlyEarlyPregnancyNormal);
    else if (ticked(kEarlyPregnancy))
        single(kEarlyPregnancy, kEarlyPregnancyNormal);
}

void Composer::adnexaAndOvulation()
{
    // The uterus item "子宫附件显示不清" already covers the adnexa.
    if (has(selection(kUterus), "y"))
        return;
    // The return above also skips the ovulation text and leaves the summary flags untouched.
    const bool right = ticked(kRightAdnexa);
    const bool left = ticked(kLeftAdnexa);
    const bool rightMarked = marked(kRightAdnexa);
    const bool leftMarked = marked(kLeftAdnexa);
    // A bilateral text describes both ovaries and takes no side word.
    const auto sided = [](std::string_view sideWord, const FindingsResult& result) {
        // A bilateral result already names both ovaries, so the side word is left off.
        return result.bilateral ? result.text : std::string(sideWord) + result.text;
    };
    if (right && left) {
        if (!rightMarked && !leftMarked) {
            append(kBothAdnexaNormal);
        } else if (rightMarked && !leftMarked) {
            const FindingsResult r = evaluate(kRightAdnexa);
            m_cdfiStated = m_cdfiStated || r.cdfiStated;
            append(sided("右", r));
            // When the right text is bilateral, the left normal sentence is dropped because that
            // text already covers the left side.
            if (!r.bilateral)
                append(kLeftAdnexaNormal);
        } else if (!rightMarked) {
            const FindingsResult l = evaluate(kLeftAdnexa);
            m_cdfiStated = m_cdfiStated || l.cdfiStated;
            if (!l.bilateral)
                append(kRightAdnexaNormal);
            append(sided("左", l));
        } else {
            // Both rules are evaluated before the choice below, so both CDFI reports count even
            // when the right text is not written.
            const FindingsResult r = evaluate(kRightAdnexa);
            const FindingsResult l = evaluate(kLeftAdnexa);
            m_cdfiStated = m_cdfiStated || r.cdfiStated || l.cdfiStated;
            // A bilateral left text stands alone; a bilateral right one keeps "右".
            if (l.bilateral) {
                append(l.text);
            } else {
                append("右");
                append(r.text);
                append("左");
                append(l.text);
            }
        }
    } else if (right) {
        if (rightMarked) {
            const FindingsResult r = evaluate(kRightAdnexa);
            m_cdfiStated = m_cdfiStated || r.cdfiStated;
            append(sided("右", r));
        } else {
            append(kRightAdnexaNormal);
        }
    } else if (left) {
        if (leftMarked) {
            const FindingsResult l = evaluate(kLeftAdnexa);
            m_cdfiStated = m_cdfiStated || l.cdfiStated;
            append(sided("左", l));
        } else {
            append(kLeftAdnexaNormal);
        }
    }
    // Only the adnexa request the summary; ovulation alone marks the mother as present but
    // requests none.
    if (right || left) {
        m_summaryNeeded = true;
        m_maternalPresent = true;
    }
    if (ticked(kOvulation)) {
        append(kOvulationText);
        m_maternalPresent = true;
    }
}

void Composer::bodySurface()
{
    if (!ticked(kBodySurface))
        return;
    // The body-surface rule's CDFI-stated report is ignored.
    if (marked(kBodySurface)) {
        // Called through evaluate, so the rule's CDFI report is not taken; this step runs after
        // the summary check in any case.
        append(evaluate(kBodySurface).text);
    } else {
        append(kBodySurfaceNormal);
        append(clause(kBodySurfaceCdfi));
    }
    m_maternalPresent = true;
}

void Composer::legs()
{
    // The leg rule's text ends with CR LF; its CDFI-stated report is ignored.
    const bool right = ticked(kRightLeg);
    const bool left = ticked(kLeftLeg);
    if (!right && !left)
        return;
    const bool rightMarked = marked(kRightLeg);
    const bool leftMarked = marked(kLeftLeg);
    // Leg rules receive a bare "右" or "左", while legNormal receives "右侧", "左侧" or "双侧".
    const auto legRule = [this](int organ, std::string_view side) { return evaluate(organ, side).text; };
    if (right && left) {
        if (!rightMarked && !leftMarked)
            join(legNormal("双侧"));
        else if (rightMarked && !leftMarked)
            join(legRule(kRightLeg, "右") + std::string(kCrLf) + legNormal("左侧"));
        else if (!rightMarked)
            join(legNormal("右侧") + std::string(kCrLf) + legRule(kLeftLeg, "左"));
        else
            join(legRule(kRightLeg, "右") + std::string(kCrLf) + legRule(kLeftLeg, "左"));
    } else if (right) {
        // join puts a line break between the legs and any earlier maternal text.
        join(rightMarked ? legRule(kRightLeg, "右") : legNormal("右侧"));
    } else {
        join(leftMarked ? legRule(kLeftLeg, "左") : legNormal("左侧"));
    }
    m_maternalPresent = true;
}

std::string Composer::run()
{
    // The order of these calls is the order of the report text. It also bounds the summary: only
    // steps 1 to 21 can request or suppress it.
    fetus(); // 1
    heart(); // 2
    carotid(); // 3
    eyes(); // 4
    single(kThyroid, kThyroidNormal); // 5
    breasts(); // 6
    single(kStomach, kStomachNormal); // 7
    single(kLiver, kLiverNormal); // 8
    single(kGallbladder, kGallbladderNormal); // 9
    pancreas(); // 10
    single(kSpleen, kSpleenNormal); // 11
    kidneys(); // 12
    bladder(); // 13
    single(kProstate, kProstateNormal); // 14
    single(kSeminalVesicle, kSeminalVesicleNormal); // 15
    testes(); // 16
    single(kAppendix, kAppendixNormal, /*requestsSummary=*/false); // 17
    single(kBowel, kBowelNormal); // 18
    single(kUterus, kUterusNormal); // 19
    earlyPregnancy(); // 20
    adnexaAndOvulation(); // 21
    // For example, a CDFI report with only the liver ticked and unmarked gets the liver text and
    // then this line. If the heart is also ticked and unmarked, its clause sets m_cdfiStated and
    // the line is left out.
    if (m_summaryNeeded && !m_cdfiStated && m_cdfi) // 22
        append(kCdfiSummary);
    // Pleural effusion and ascites come from their own state flags rather than organ ticks, and
    // they request no summary.
    if (m_state.pleuralEffusion) { // 23
        append(kPleuralEffusion);
        m_maternalPresent = true;
    }
    if (m_state.ascites) { // 24
        append(kAscites);
        m_maternalPresent = true;
    }
    bodySurface(); // 25
    legs(); // 26

    // Both parts present: the fetal text and the maternal text each get a heading, separated by a
    // blank line.
    if (m_fetalPresent && m_maternalPresent) // 27
        return "胎儿：\r\n" + m_fetal + "\r\n\r\n母体：\r\n" + m_maternal;
    if (m_maternalPresent)
        return m_maternal;
    if (m_fetalPresent)
        return m_fetal;
    // Nothing ticked and no fluid flags set gives an empty string.
    return {};
}

} // namespace

std::string composeFindings(const QuickState& state, bool cdfi)
{
    // A temporary Composer, so every call starts with empty buffers and cleared flags.
    return Composer(state, cdfi).run();
}

} // namespace hc::templates
