/*
 * Pins the exact findings sentence that each digestive organ's catalogue writes for a given
 * selection, and whether that sentence states colour Doppler. Each RuleCase gives an organ
 * constant, a string of item letters, the colour flag and the two expected results. The
 * parameterised test looks the organ up with catalogueOf, calls its findings function and compares
 * the text character for character. One suite per organ instantiates the cases. A last test checks
 * each organ's item list length and one item, tying the letters used in the cases to list
 * positions.
 */
#include "templates/catalogue.h"
#include "templates/organ.h"

#include <gtest/gtest.h>

#include <string>

using namespace hc::templates;

namespace {

// One expected outcome. The letters in selection pick catalogue items, and the text follows the
// list order, not the letter order: "wgh" writes the g clause before the h and w clauses.
struct RuleCase {
    const char* name;
    // Passed to catalogueOf to find the organ's catalogue.
    int organ;
    std::string selection;
    // Colour Doppler on or off. In each BMode/Colour pair with the same selection, the texts
    // differ only by their CDFI clauses.
    bool cdfi;
    std::string text;
    // Whether the text states colour Doppler itself. It follows the selected items rather than the
    // flag: CystBMode expects true with colour off, and CalcificationStatesNoCdfi expects false
    // with colour on.
    bool cdfiStated;
};

// Empty fixture; each RuleCase becomes one test through the suites below.
class DigestiveRules : public testing::TestWithParam<RuleCase> { };

// The ASSERTs stop this case at a missing catalogue or findings function, so the call below never
// goes through a null pointer.
TEST_P(DigestiveRules, WriteExactlyTheSentence)
{
    const RuleCase& c = GetParam();
    const OrganCatalogue* catalogue = catalogueOf(c.organ);
    ASSERT_NE(catalogue, nullptr);
    ASSERT_NE(catalogue->findings, nullptr);
    // The second argument is the empty string in every case here, so only the selection and the
    // colour flag vary.
    const FindingsResult result = catalogue->findings(c.selection, "", c.cdfi);
    EXPECT_EQ(result.text, c.text);
    EXPECT_EQ(result.cdfiStated, c.cdfiStated);
    // None of the digestive cases expects a bilateral result.
    EXPECT_FALSE(result.bilateral);
}

// gtest appends this name to the suite prefix, so names need only be unique within one suite and
// made of letters, digits or underscores; CystColour appears under both Liver and Spleen.
std::string caseName(const testing::TestParamInfo<RuleCase>& info)
{
    return info.param.name;
}

// Expected texts stay whole on their lines.
// clang-format off
// 肝脏
const std::string kLiverHead = "肝脏形态大小正常，左叶前后径mm，右叶最大斜径mm，";
// Shared opening and closing of the normal liver sentence. Cases that change the size clause, or
// that end on the extrahepatic duct, spell those parts out in full instead.
const std::string kLiverTail = "门静脉主干内径mm，肝外胆管内径mm。";

// An overriding item replaces the clauses of the item it beats even when both are selected: "sb"
// gives only the fatty-liver wall text and "dt" only the cirrhosis text. Items m, j, k and y move
// the portal vein clause forward and end the sentence on the extrahepatic duct. With "mkj" only
// the k text remains. In "my" the m clause is dropped, and in "yj" the j clause comes before y,
// following list order. CongestionKeepsItsAsciiComma pins an ASCII comma exactly as written.
INSTANTIATE_TEST_SUITE_P(
    Liver, DigestiveRules,
    testing::Values(
        RuleCase{"CystBMode", kLiver, "e", false,
                 "肝脏形态大小正常，左叶前后径mm，右叶最大斜径mm，被膜光滑连续，实质回声均匀，肝叶实质内探及一类圆形薄壁囊肿，大小mmXmmXmm，内透声好，后方回声增强，肝脏管状结构无扩张，门静脉主干内径mm，肝外胆管内径mm。",
                 true},
        RuleCase{"CystColour", kLiver, "e", true,
                 kLiverHead
                     + "被膜光滑连续，实质回声均匀，肝叶实质内探及一类圆形薄壁囊肿，大小mmXmmXmm，内透声好，后方回声增强，CDFI囊肿内无彩色血流信号，肝脏管状结构无扩张，"
                     + kLiverTail,
                 true},
        RuleCase{"FattyLiverOverridesChronicDisease", kLiver, "sb", true,
                 kLiverHead + "被膜光滑连续，实质回声细密增强，深部肝组织回声衰减，肝脏管状结构无扩张/不欠清晰，" + kLiverTail,
                 false},
        RuleCase{"ChronicDiseaseAlone", kLiver, "s", true,
                 kLiverHead + "被膜光滑连续，实质回声弥漫性增粗，肝脏管状结构无扩张，" + kLiverTail, false},
        RuleCase{"EnlargedNonUniformFattyLiver", kLiver, "ca", false,
                 "肝脏增大，左叶前后径mm，右叶最大斜径mm，被膜光滑连续，实质回声细密增强，深部肝组织回声衰减，肝叶实质内见一欠规则均匀低回声区，范围mmXmm，边缘清晰无声晕，低回声区无血管绕行或中断现象，肝脏管状结构无扩张/不欠清晰，"
                     + kLiverTail,
                 false},
        RuleCase{"CongestionKeepsItsAsciiComma", kLiver, "d", true,
                 kLiverHead + "被膜光滑连续，实质回声减低均匀，肝静脉增宽，内径mm," + kLiverTail, false},
        RuleCase{"CirrhosisOverridesCongestion", kLiver, "dt", true,
                 kLiverHead + "表面不光滑呈波浪状，肝缘钝，实质回声粗糙增强，肝静脉变细走行迂曲，" + kLiverTail, false},
        RuleCase{"CalcificationStatesNoCdfi", kLiver, "g", true,
                 kLiverHead + "被膜光滑连续，实质回声均匀，肝叶实质内探及一强回声团伴声影，大小mmXmm，肝脏管状结构无扩张，"
                     + kLiverTail,
                 false},
        RuleCase{"LesionsInListOrderAndCholangiocarcinomaEmptiesDucts", kLiver, "wgh", false,
                 kLiverHead
                     + "被膜光滑连续，实质回声均匀，肝叶实质内探及一强回声团伴声影，大小mmXmm，肝叶探及沿肝内胆管走行方向分布的斑点样、串珠样、条带样强回声，肝叶实质内探及一类圆形欠均质回声团块，大小mmXmmXmm，边界模糊，团块周围肝内胆管壁增厚向管腔隆起，病灶阻塞胆管致远端小胆管扩张，"
                     + kLiverTail,
                 true},
        RuleCase{"CholangiocarcinomaColour", kLiver, "w", true,
                 kLiverHead
                     + "被膜光滑连续，实质回声均匀，肝叶实质内探及一类圆形欠均质回声团块，大小mmXmmXmm，边界模糊，团块周围肝内胆管壁增厚向管腔隆起，病灶阻塞胆管致远端小胆管扩张，CDFI团块内部血流稀少，"
                     + kLiverTail,
                 true},
        RuleCase{"HepatocellularAlternativesJoinTheSentence", kLiver, "v", true,
                 kLiverHead
                     + "被膜光滑连续，实质回声均匀，肝叶实质内探及一类圆形欠均质回声团块，大小mmXmmXmm，边缘有低回声晕，CDFI团块周边见彩色血流环绕，内部血流信号丰富，呈高速高阻频谱，//，CDFI团块周边见彩色血流绕行，内部未见明显血流信号，肝脏管状结构无扩张，"
                     + kLiverTail,
                 true},
        RuleCase{"LeftRightDuctStoneWinsOverDilatation", kLiver, "li", true,
                 kLiverHead
                     + "被膜光滑连续，实质回声均匀，左右肝管内探及一等/高回声团伴声影，大小mmXmm，阻塞部位以上肝管扩张，"
                     + kLiverTail,
                 false},
        RuleCase{"IntrahepaticDilatation", kLiver, "l", true,
                 kLiverHead + "被膜光滑连续，实质回声均匀，肝内胆管树叉样扩张，" + kLiverTail, false},
        RuleCase{"RoundwormOverridesStone", kLiver, "mkj", true,
                 kLiverHead
                     + "被膜光滑连续，实质回声均匀，门静脉主干内径mm，肝外胆管内探及一条平行双线状强回声带，宽2—5mm，前端圆钝，有蠕动，近端胆管轻度扩张。",
                 false},
        RuleCase{"ExtrahepaticStone", kLiver, "j", false,
                 kLiverHead
                     + "被膜光滑连续，实质回声均匀，门静脉主干内径mm，肝外胆管管腔增宽，内径mm，内探及一等/高回声团伴声影，大小mmXmm。",
                 false},
        RuleCase{"ExtrahepaticDilatationAlone", kLiver, "m", false,
                 kLiverHead + "被膜光滑连续，实质回声均匀，门静脉主干内径mm，肝外胆管增宽，内径mm，远端因胃肠气体干扰未显示。",
                 false},
        RuleCase{"AmpullaryCarcinomaSuppressesDilatationBMode", kLiver, "my", false,
                 kLiverHead
                     + "被膜光滑连续，实质回声均匀，门静脉主干内径mm，肝外胆管扩张，内径mm，胆总管末端见一不规则不均质低回声团块，大小mmXmmXmm，边缘模糊。",
                 true},
        RuleCase{"AmpullaryCarcinomaAfterStoneColour", kLiver, "yj", true,
                 kLiverHead
                     + "被膜光滑连续，实质回声均匀，门静脉主干内径mm，肝外胆管管腔增宽，内径mm，内探及一等/高回声团伴声影，大小mmXmm，肝外胆管扩张，内径mm，胆总管末端见一不规则不均质低回声团块，大小mmXmmXmm，边缘模糊，CDFI内部见点状血流信号。",
                 true}),
    caseName);

// 胆囊: no standard finish.
INSTANTIATE_TEST_SUITE_P(
    Gallbladder, DigestiveRules,
    testing::Values(
        RuleCase{"NotShownAfterMealReplacesEverything", kGallbladder, "nf", true, "餐后胆囊未显示。", false},
        RuleCase{"NotFoundStillReportsCdfi", kGallbladder, "co", true, "胆囊未探及示。", true},
        RuleCase{"AcuteCholecystitisColour", kGallbladder, "c", true,
                 "胆囊增大，长径mm，横径mm，囊壁增厚呈双边影，回声粗乱，厚mm，CDFI囊壁有短条状血流信号，胆汁透声差充满细点状回声，囊腔内未见异常回声。",
                 true},
        RuleCase{"AcuteCholecystitisBMode", kGallbladder, "c", false,
                 "胆囊增大，长径mm，横径mm，囊壁增厚呈双边影，回声粗乱，厚mm，胆汁透声差充满细点状回声，囊腔内未见异常回声。",
                 true},
        RuleCase{"WallStoneRepeatsTheAcuteClause", kGallbladder, "ic", true,
                 "胆囊增大，长径mm，横径mm，囊壁增厚呈双边影，回声粗乱，厚mm，CDFI囊壁有短条状血流信号，胆囊壁内见一强回声斑伴慧尾征，大小mmXmm，不随体位改变而移动，，CDFI囊壁有短条状血流信号，胆汁透声差充满细点状回声，囊腔内未见异常回声。",
                 true},
        RuleCase{"WallStoneRepeatsTheAcuteClauseBMode", kGallbladder, "ci", false,
                 "胆囊增大，长径mm，横径mm，囊壁增厚呈双边影，回声粗乱，厚mm，胆囊壁内见一强回声斑伴慧尾征，大小mmXmm，不随体位改变而移动，，胆汁透声差充满细点状回声，囊腔内未见异常回声。",
                 true},
        RuleCase{"WallStoneAlone", kGallbladder, "i", true,
                 "胆囊形态大小正常，壁薄光滑，胆囊壁内见一强回声斑伴慧尾征，大小mmXmm，不随体位改变而移动，胆汁透声性好，囊腔内未见异常回声。",
                 false},
        RuleCase{"WallStoneComesBeforeThePolypClause", kGallbladder, "ji", true,
                 "胆囊形态大小正常，壁薄光滑，胆囊壁内见一强回声斑伴慧尾征，大小mmXmm，不随体位改变而移动，胆囊壁见一等回声团块向腔内突出，大小mmXmm，无声影，不随体位移动，CDFI团块内无明显血流信号，胆汁透声性好，囊腔内未见异常回声。",
                 true},
        RuleCase{"AdenomaColour", kGallbladder, "l", true,
                 "胆囊形态大小正常，壁薄光滑，胆囊壁见一等回声团块向腔内突出，大小mmXmmXmm，无声影，基底部较窄，CDFI：未见明显血流信号，胆汁透声性好，囊腔内未见异常回声。",
                 true},
        RuleCase{"ChronicOverridesAcuteWallAndSize", kGallbladder, "cd", true,
                 "胆囊较正常偏小，囊壁增厚毛糙，厚mm，胆汁透声差充满细点状回声，囊腔内未见异常回声。", true},
        RuleCase{"SedimentEmptiesBileAndSludgeWinsTheLumen", kGallbladder, "gfed", false,
                 "胆囊较正常偏小，囊壁增厚毛糙，厚mm，胆囊内见少许/较多碎屑状、小颗粒状等/高回声位于胆囊低位，随体位移动，总大小mmXmm，后方无明显/有声影。",
                 false},
        RuleCase{"StoneAlone", kGallbladder, "f", false,
                 "胆囊形态大小正常，壁薄光滑，胆汁透声性好，胆囊内见一等高回声团不伴声影，大小mmXmm，随体位移动。", false},
        RuleCase{"FullOfStonesThenAdenomyomatosis", kGallbladder, "kbh", true,
                 "胆囊窝正常无回声的胆囊腔消失，前方胆囊壁可见，囊壁后方见宽大弧形强回声伴声影。囊壁弥漫性/局部/节段性增厚达mm，增厚的囊壁回声不均内见多个微小无回声区，小囊腔内有斑点状高回声伴慧尾征，",
                 false},
        RuleCase{"CarcinomaColour", kGallbladder, "m", true,
                 "胆囊形态大小正常，壁薄光滑，胆囊壁见不规则低回声团块突向囊腔内，基底宽，大小mmXmmXmm，CDFI低回声团块内有血流信号，PW呈动脉频谱，Vmaxcm/s，RI，胆汁透声性好，囊腔内未见异常回声。",
                 true},
        RuleCase{"CarcinomaBMode", kGallbladder, "m", false,
                 "胆囊形态大小正常，壁薄光滑，胆囊壁见不规则低回声团块突向囊腔内，基底宽，大小mmXmmXmm，胆汁透声性好，囊腔内未见异常回声。",
                 true},
        RuleCase{"EnlargedWithOedema", kGallbladder, "ab", false,
                 "胆囊增大，长径mm，横径mm，囊壁增厚呈双边影，厚mm，胆汁透声性好，囊腔内未见异常回声。", false}),
    caseName);

// The not-shown item j replaces all other text. CDFI still counts as stated when a carcinoma item
// comes with it ("jh"), but not when j stands alone. Letter order does not change the text: "eih"
// and "hie" give the same sentence apart from the CDFI clauses, which only the colour run writes.
INSTANTIATE_TEST_SUITE_P(
    Pancreas, DigestiveRules,
    testing::Values(
        RuleCase{"NotShownWithCarcinomaStillStatesCdfi", kPancreas, "jh", true, "胰腺因胃肠气干扰未显示。", true},
        RuleCase{"NotShownAlone", kPancreas, "j", true, "胰腺因胃肠气干扰未显示。", false},
        RuleCase{"OedematousPancreatitis", kPancreas, "a", true,
                 "胰腺弥漫性增大，胰头mm，胰体mm，胰尾mm，边缘光滑清晰，实质回声均匀减低，主胰管无扩张，胰周未见异常回声。", false},
        RuleCase{"NecrotisingOverridesOedematous", kPancreas, "ab", true,
                 "胰腺增大形态失常，胰头mm，胰体mm，胰尾mm，边缘模糊不规则，实质回声不均，主胰管扩张，内径mm，胰周可见环绕胰腺的低/无回声带。",
                 false},
        RuleCase{"Chronic", kPancreas, "c", false,
                 "胰腺稍增大/大小正常/体积缩小，胰头mm，胰体mm，胰尾mm，形态疆硬，边缘欠清晰不规整，实质回声增强/减低不均匀，主胰管扭曲扩张，内径mm，胰周未见异常回声。",
                 false},
        RuleCase{"CarcinomaInsulinomaAndStonesColour", kPancreas, "eih", true,
                 "胰腺不规则增大形态失常，胰头mm，胰体mm，胰尾mm，胰部见一形态不规则不均质低回声团块，大小mmXmmXmm，边缘不清，后方回声衰减，CDFI内部可见少许点状血流信号，胰部实质内见一类圆形均质低回声团块，大小mmXmmXmm，边界清晰光滑，CDFI团块内血流信号丰富，主胰管扩张，内径mm，胰管内见数个强回声团，胰周未见异常回声。",
                 true},
        RuleCase{"CarcinomaInsulinomaAndStonesBMode", kPancreas, "hie", false,
                 "胰腺不规则增大形态失常，胰头mm，胰体mm，胰尾mm，胰部见一形态不规则不均质低回声团块，大小mmXmmXmm，边缘不清，后方回声衰减，胰部实质内见一类圆形均质低回声团块，大小mmXmmXmm，边界清晰光滑，主胰管扩张，内径mm，胰管内见数个强回声团，胰周未见异常回声。",
                 true},
        RuleCase{"FocalPancreatitisWithCystsBMode", kPancreas, "gfd", false,
                 "胰腺实质回声增粗，表面欠光滑，胰部见一形态较规整较均质低回声肿块，大小mmXmmXmm，边缘不清，内见一斑点状钙化灶，肿块内有胰管贯穿，肿块后方回声增强/无衰减，胰部实质内见一类圆形无回声区，大小mmXmmXmm，内壁光滑，透声性好，胰部见一类圆形无回声区，大小mmXmmXmm，内壁不光滑，内部回声不清晰，可见碎屑样回声，主胰管无/轻度扩张，内径mm，胰周未见异常回声。",
                 true},
        RuleCase{"PseudocystColour", kPancreas, "g", true,
                 "胰腺形态大小正常，轮廓规整，实质回声均匀，胰部见一类圆形无回声区，大小mmXmmXmm，内壁不光滑，内部回声不清晰，可见碎屑样回声，CDFI无回声区内无彩色血流，主胰管无扩张，胰周动静脉走行正常。",
                 true}),
    caseName);

// The l+d and e+m selections give only a one-line not-shown text and never state CDFI, even with
// colour on. g drops the other items' clauses in "dfg", yet the result still reports CDFI as
// stated. k writes the rupture text in place of i and j and adds fluid around the spleen. The
// normal-size sentence keeps an ASCII comma after the thickness, which the enlarged c sentence
// does not.
INSTANTIATE_TEST_SUITE_P(
    Spleen, DigestiveRules,
    testing::Values(
        RuleCase{"HiddenByLungStatesNoCdfi", kSpleen, "ld", true, "脾被肺下界掩盖未显示。", false},
        RuleCase{"NotFoundStatesNoCdfi", kSpleen, "em", true, "脾未探及。", false},
        RuleCase{"EnlargedVeinAndCalcification", kSpleen, "cba", true,
                 "脾脏增大，厚径mm，长径mm，实质回声均匀，脾实质内见一强回声团伴声影，大小mmXmm，脾门处脾静脉内径mm。", false},
        RuleCase{"CystColour", kSpleen, "d", true,
                 "脾脏形态大小正常，厚径mm,长径mm，实质回声均匀，脾实质内见一类圆形无回声区，大小mmXmmXmm，内壁光滑，后方回声增强，CDFI病灶内无血流信号，脾门处脾静脉内径未见增宽。",
                 true},
        RuleCase{"InfarctColour", kSpleen, "h", true,
                 "脾脏形态大小正常，厚径mm,长径mm，实质回声均匀，脾实质内见一楔形低回声区，大小mmXmmXmm，底部宽朝向包膜，尖端指向脾门，CDFI病灶内无血流信号，脾内树枝状血流到达病灶前中断，脾门处脾静脉内径未见增宽。",
                 true},
        RuleCase{"AccessorySpleenBMode", kSpleen, "f", false,
                 "脾脏形态大小正常，厚径mm,长径mm，实质回声均匀，脾门处脾静脉内径未见增宽，脾脏旁近脾门处另见一类圆形肿物，大小mmXmmXmm，内部回声与脾回声相同，包膜光滑。",
                 true},
        RuleCase{"EctopicSpleenEmptiesTheOtherSlots", kSpleen, "dfg", false,
                 "脾区未探及脾，腹部发现一轮廓形状及内部回声与脾相似的肿块，大小mmXmmXmm，有类似脾门结构。", true},
        RuleCase{"EctopicSpleenThenSubcapsularRupture", kSpleen, "gi", true,
                 "脾区未探及脾，腹部发现一轮廓形状及内部回声与脾相似的肿块，大小mmXmmXmm，有类似脾门结构，CDFI血流分布与脾相似，大部分实质回声均匀，包膜下见一梭形/不规则形低回声区，大小mmXmmXmm，CDFI低回声区未见彩色血流信号。",
                 true},
        RuleCase{"CentralOverridesSubcapsularRupture", kSpleen, "ij", true,
                 "脾脏形态大小正常，厚径mm,长径mm，脾包膜完整，实质内见一不规则形/片状/线状高回声区，大小mmXmmXmm，CDFI高回声区未见血流信号，脾门处脾静脉内径未见增宽。",
                 true},
        RuleCase{"TrueRuptureOverridesAllAndAddsFluid", kSpleen, "cjik", false,
                 "脾脏形态大小正常，厚径mm,长径mm，脾包膜连续性中断，实质内见一回声不均区，大小mmXmmXmm，脾门处脾静脉内径未见增宽，脾周可见无回声区。",
                 true}),
    caseName);

// Written first in every stomach text, whatever is selected.
const std::string kStomachOpening = "胃饮水600mm扫查，";
// Follows the opening unless the cardia carcinoma item j is selected, whose own clause takes its
// place; in "nj" the n clause comes right after that j clause.
const std::string kStomachNormalCardia = "贲门形态规整，液体通过顺利，";

// e removes the wall and fold clauses of the other items, even after b in "eb", though b's
// peristalsis and pylorus clauses survive. In "lig" a single CDFI clause is written for the three
// items, and in "fh" one duodenal text replaces the other. VaricesFollowTheCardiaBMode expects
// CDFI stated while j alone does not.
INSTANTIATE_TEST_SUITE_P(
    Stomach, DigestiveRules,
    testing::Values(
        RuleCase{"HypertrophicGastritisEmptiesTheWall", kStomach, "e", true,
                 "胃饮水600mm扫查，贲门形态规整，液体通过顺利，胃内未见潴留食物，胃壁层次均匀清晰连续，粘膜层增厚回声粗糙，可见粘膜呈绒球样中高回声团突入胃腔，肌层回声正常，未见明显肿块和溃疡灶，胃蠕动正常，幽门开放自然，十二指肠球形态大小及内部回声未见异常。",
                 false},
        RuleCase{"HypertrophicAfterErosiveStillEmptiesTheWall", kStomach, "eb", false,
                 kStomachOpening + kStomachNormalCardia
                     + "胃内未见潴留食物，胃壁层次均匀清晰连续，粘膜层增厚回声粗糙，可见粘膜呈绒球样中高回声团突入胃腔，肌层回声正常，未见明显肿块和溃疡灶，胃壁蠕动减弱，幽门管关闭欠佳，十二指肠球形态大小及内部回声未见异常。",
                 false},
        RuleCase{"PtosisErosiveThenSuperficialMucosa", kStomach, "cba", false,
                 kStomachOpening + kStomachNormalCardia
                     + "胃内未见潴留食物，胃小弯位于脐下mm，胃下界位于脐下mm，胃壁层次均匀清晰连续，胃部胃壁呈弥漫性、均匀性、对称性增厚，回声减低，粘膜稍水肿，皱襞略肿胀，以胃小弯或胃窦部改变明显，未见明显肿块和溃疡灶，胃壁蠕动减弱，幽门管关闭欠佳，十二指肠球形态大小及内部回声未见异常。",
                 false},
        RuleCase{"AtrophicGastritis", kStomach, "d", false,
                 kStomachOpening + kStomachNormalCardia
                     + "胃内未见潴留食物，胃壁层次均匀清晰连续，胃壁厚度正常，粘膜层变薄，皱襞稀少，以胃体部或胃窦部改变明显，未见明显肿块和溃疡灶，胃蠕动正常，幽门开放自然，十二指肠球形态大小及内部回声未见异常。",
                 false},
        RuleCase{"DuodenalUlcerOverridesBulbitis", kStomach, "fh", false,
                 kStomachOpening + kStomachNormalCardia
                     + "胃内未见潴留食物，胃壁层次均匀清晰连续，胃壁厚度正常，粘膜皱襞无明显增粗，未见明显肿块和溃疡灶，胃蠕动正常，幽门开放自然，十二指肠球部形态欠规则，面积偏小，其前壁可见mmXmm的附壁强回声斑，局部壁呈低回声增厚，球壁粘膜皱襞略增粗。",
                 false},
        RuleCase{"UlcerPolypAndPyloricCarcinomaColour", kStomach, "lig", true,
                 kStomachOpening + kStomachNormalCardia
                     + "胃内见大量潴留食物，胃壁层次均匀清晰连续，胃壁厚度正常，粘膜皱襞无明显增粗，胃局部胃壁呈低回声增厚，范围约mmXmm，粘膜面可见一mmXmm凹陷，表面附着少量不规则强回声斑，局部壁层次不清，病灶周边粘膜皱襞增粗，胃部见一中/低回声小肿块，大小mmXmm，自粘膜面向胃腔内隆起，表面尚光滑，随蠕动而移动但不消失，幽门管处胃壁不规则增厚，呈一mmXmmXmm包块，层次不清，粘膜破溃，表面高低不平，管腔明显变窄，CDFI增厚胃壁内见多条细条状彩色血流，病灶胃壁蠕动僵硬，十二指肠球形态大小及内部回声未见异常。",
                 true},
        RuleCase{"CardiaCarcinomaIsNotDaggered", kStomach, "j", false,
                 kStomachOpening
                     + "贲门管壁增厚形态失常层次不清，局部见一不均质低回声包块突向管腔，大小mmXmmXmm，管腔明显变窄，液体通过缓慢或受阻，CDFI增厚管壁内见多条细条状彩色血流，胃内未见潴留食物，胃壁层次均匀清晰连续，胃壁厚度正常，粘膜皱襞无明显增粗，未见明显肿块和溃疡灶，胃蠕动正常，幽门开放自然，十二指肠球形态大小及内部回声未见异常。",
                 false},
        RuleCase{"VaricesFollowTheCardiaBMode", kStomach, "nj", false,
                 kStomachOpening
                     + "贲门管壁增厚形态失常层次不清，局部见一不均质低回声包块突向管腔，大小mmXmmXmm，管腔明显变窄，液体通过缓慢或受阻，CDFI增厚管壁内见多条细条状彩色血流，贲门胃底部粘膜下见多条管状无回声，管径约mm，部分扭曲成团，向胃腔内突起，胃内未见潴留食物，胃壁层次均匀清晰连续，胃壁厚度正常，粘膜皱襞无明显增粗，未见明显肿块和溃疡灶，胃蠕动正常，幽门开放自然，十二指肠球形态大小及内部回声未见异常。",
                 true},
        RuleCase{"BodyCarcinomaBMode", kStomach, "k", false,
                 kStomachOpening + kStomachNormalCardia
                     + "胃内未见潴留食物，胃壁层次均匀清晰连续，胃壁厚度正常，粘膜皱襞无明显增粗，胃壁局限性不规则增厚，最厚达mm，范围达mm，层次紊乱回声减低，其粘膜面见一mm深的火山口状凹陷，表面见强回声斑块附着，浆膜连续（或不连续，和周围组织粘连浸润），病灶胃壁蠕动僵硬，幽门开放自然，十二指肠球形态大小及内部回声未见异常。",
                 true},
        RuleCase{"StromalTumourColour", kStomach, "m", true,
                 kStomachOpening + kStomachNormalCardia
                     + "胃内未见潴留食物，胃壁层次均匀清晰连续，胃壁厚度正常，粘膜皱襞无明显增粗，胃部胃壁粘膜下见一欠类圆形低回声实性团块，大小mmXmmXmm，边界清晰，局部粘膜完整//局部粘膜表面见一mm溃疡凹陷，周围胃壁层次清晰，CDFI病灶内血流信号丰富，胃蠕动正常，幽门开放自然，十二指肠球形态大小及内部回声未见异常。",
                 true}),
    caseName);

// Shared intussusception text without end punctuation. The cases add a full stop when nothing
// follows, or a comma and the CDFI clause in colour.
const std::string kIntussusception =
    "右下腹部探及一包块样回声，大小mmXmmXmm，纵切面中央为带状高回声，两侧呈对称的多层结构，呈套袖征，横切面呈同心圆征，外圆轮廓光滑完整，外圆内呈较厚的环状低回声，部分肠管扩张蠕动亢进";

// Items appear in list order, so "da" writes the a obstruction clause before the d
// intussusception. The obstruction variants share the dilated-loop opening and differ in their
// fold clause. Cases containing d, e or f expect CDFI stated; c alone does not.
INSTANTIATE_TEST_SUITE_P(
    Bowel, DigestiveRules,
    testing::Values(
        RuleCase{"JejunalObstructionThenIntussusceptionColour", kBowel, "da", true,
                 "腹部扫查见腹部肠管扩张积液，内径mm，扩张肠壁变薄/水肿增厚，粘膜皱襞呈长鱼刺状，肠管蠕动增强/减弱，可见肠腔内液体往返流动或漩涡样流动，"
                     + kIntussusception + "，CDFI包块内可见星点状血流信号。",
                 true},
        RuleCase{"IntussusceptionBMode", kBowel, "d", false, kIntussusception + "。", true},
        RuleCase{"ColonicObstructionAlone", kBowel, "c", true,
                 "腹部扫查见腹部肠管扩张积液，内径mm，扩张肠壁变薄/水肿增厚，扩张肠管呈较大的分节袋状，皱襞粗大呈火柴头状，肠管蠕动增强/减弱，可见肠腔内液体往返流动或漩涡样流动。",
                 false},
        RuleCase{"IlealObstructionAndCarcinomaBMode", kBowel, "eb", false,
                 "腹部扫查见腹部肠管扩张积液，内径mm，扩张肠壁变薄/水肿增厚，粘膜皱襞短而稀疏，肠管蠕动增强/减弱，可见肠腔内液体往返流动或漩涡样流动，腹部探及一mmXmmXmm低回声包块，包块近中心部位可见气体强回声，纵切面呈假肾征，横切面呈靶环。",
                 true},
        RuleCase{"LymphNodesColourAlternatives", kBowel, "f", true,
                 "腹部扫查见腹部肠系膜间多个大小不等的椭圆形低回声结节，最大的大小mmXmmXmm，纵横比＞2，边界清楚，表面光滑，内部回声尚均，中央回声略高周边回声略低，可见类似肾门样结构，CDFI结节内及门区未见明显血流信号，//CDFI结节内见点状血流信号，结节门区可见点条状血流信号。",
                 true}),
    caseName);

// Shared simple appendicitis text, ending before any stone clause or full stop.
const std::string kSimpleAppendicitis =
    "右下腹阑尾区探及一低回声盲管样结构，盲端游离，另一端接盲肠，无蠕动，长约mm，直径7-10mm，管壁层次清晰，纵切呈多层管壁征，横切呈同心圆征，管腔内呈均匀弱回声";

// The earliest selected variant among a to d wins, so "dcba" writes only a and "dc" only c. The
// stone item e adds its clause to whichever variant is written, or, when alone, to the simple
// text. Every case expects CDFI stated, even with colour off.
INSTANTIATE_TEST_SUITE_P(
    Appendix, DigestiveRules,
    testing::Values(
        RuleCase{"SimpleColour", kAppendix, "a", true,
                 kSimpleAppendicitis + "，CDFI管壁内有点条状血流信号，周边血流信号增多。", true},
        RuleCase{"SimpleWinsOverLaterVariants", kAppendix, "dcba", false, kSimpleAppendicitis + "。", true},
        RuleCase{"SimpleWithStoneBMode", kAppendix, "ea", false,
                 kSimpleAppendicitis + "，管腔内另见一强回声团伴声影，大小mmXmm。", true},
        RuleCase{"SuppurativeWithStoneColour", kAppendix, "be", true,
                 "右下腹阑尾区探及一低回声盲管样结构，盲端游离，另一端接盲肠，无蠕动，长约mm，直径>10mm，管壁毛糙呈强弱相间回声，厚mm，管腔内呈弱回声散在点状回声，管腔内另见一强回声团伴声影，大小mmXmm，管壁周围见少许无回声区，周边见增厚的高回声脂肪组织聚集，CDFI管壁及周边血流信号增多。",
                 true},
        RuleCase{"SuppurativeBMode", kAppendix, "b", false,
                 "右下腹阑尾区探及一低回声盲管样结构，盲端游离，另一端接盲肠，无蠕动，长约mm，直径>10mm，管壁毛糙呈强弱相间回声，厚mm，管腔内呈弱回声散在点状回声，管壁周围见少许无回声区，周边见增厚的高回声脂肪组织聚集。",
                 true},
        RuleCase{"GangrenousWinsOverAbscessBMode", kAppendix, "dc", false,
                 "右下腹阑尾区探及一形态失常的低回声盲管样结构，盲端游离，另一端接盲肠，长约mm，直径>15mm，管壁轮廓层次模糊，厚薄不均，最厚处达mm，局部连续性中断，管腔内呈密集点状弱回声，管壁周围见不规则无回声区，周边见增厚的高回声脂肪组织聚集包裹。",
                 true},
        RuleCase{"GangrenousWithStoneColour", kAppendix, "ce", true,
                 "右下腹阑尾区探及一形态失常的低回声盲管样结构，盲端游离，另一端接盲肠，长约mm，直径>15mm，管壁轮廓层次模糊，厚薄不均，最厚处达mm，局部连续性中断，管腔内呈密集点状弱回声，管腔内见一强回声团伴声影，大小mmXmm，管壁周围见不规则无回声区，周边见增厚的高回声脂肪组织聚集包裹，CDFI病灶周边血流信号增多。",
                 true},
        RuleCase{"AbscessWithStoneColour", kAppendix, "de", true,
                 "右下腹阑尾区探及一mmXmmXmm形态不规则杂乱不均的弱回声区，位置固定，边界模糊，(内见一管壁粗糙模糊的低回声盲管样结构，管径mm，长约mm，)其内见一强回声团伴声影，大小mmXmm，弱回声区周边见增厚的高回声脂肪组织聚集包裹，CDFI病灶周边可见血流信号。",
                 true},
        RuleCase{"FaecalithAloneAlwaysStatesCdfi", kAppendix, "e", false,
                 kSimpleAppendicitis + "，管腔内见一强回声团伴声影，大小mmXmm。", true}),
    caseName);

// clang-format on

TEST(DigestiveLists, ItemsCarryTheirMarkersInListOrder)
{
    // One row: the organ, the expected length of its item list, and one index whose item text is
    // checked.
    struct Case {
        int organ;
        std::size_t size;
        std::size_t index;
        std::string_view text;
    };
    // Each checked index is the position of the letter the cases above use for that item, counting
    // a as 0: for instance 24 for the liver's y and 9 for the pancreas's j.
    const Case cases[] = {
        { kLiver, 25, 24, "壶腹部癌" },
        { kGallbladder, 15, 13, "餐后胆囊未显示" },
        { kPancreas, 10, 9, "胰腺未显示" },
        { kSpleen, 13, 11, "脾未显示" },
        { kStomach, 14, 9, "贲门癌" },
        { kBowel, 6, 5, "系膜淋巴结肿大" },
        { kAppendix, 5, 4, "阑尾粪石" },
    };
    // The size ASSERT comes before indexing, so a shorter list ends the test instead of reading
    // past its end; streaming c.organ names the failing organ.
    for (const Case& c : cases) {
        const OrganCatalogue* catalogue = catalogueOf(c.organ);
        ASSERT_NE(catalogue, nullptr);
        ASSERT_EQ(catalogue->diseases.size(), c.size) << c.organ;
        EXPECT_EQ(catalogue->diseases[c.index], c.text) << c.organ;
    }
}

} // namespace
