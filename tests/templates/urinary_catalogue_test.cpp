/*
 * Checks the urinary organ templates in the catalogue: the disease lists of the kidneys, bladder,
 * prostate and seminal vesicles, and the report text each organ's rule builds from a set of chosen
 * items. Items are chosen by letters, where a is a list's first item, b its second and so on. This
 * ties each letter in the rule tables to a disease name checked in ItemsStandAtTheirMarkers. The
 * case types and the expect helpers come from rule_case.h, and each table is a plain array handed
 * whole to its helper.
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

// ---------------------------------------------------------------- disease lists

TEST(UrinaryCatalogue, DiseaseListsHaveTheirSizesAndEnds)
{
    // Each row names an organ list with a count and two texts. The count also bounds the letters
    // the rule tables may use: 24 kidney items reach from a to x, and the bladder's 10 reach from
    // a to j, the letter that ends the bladder's "not shown beats everything" row.
    const ListCase cases[] = {
        { "right kidney", kRightKidney, 24, "右输尿管结石", "右肾未探及" },
        { "left kidney", kLeftKidney, 24, "左输尿管结石", "左肾未探及" },
        { "bladder", kBladder, 10, "膀胱高度充盈", "膀胱未显示" },
        { "prostate", kProstate, 9, "急性前列腺炎", "前列腺未显示" },
        { "seminal vesicles", kSeminalVesicle, 14, "急性右精囊炎", "左精囊未探及" },
    };
    expectLists(cases);
}

TEST(UrinaryCatalogue, ItemsStandAtTheirMarkers)
{
    // The number is a zero-based position that matches a letter. Right kidney 7 is h, the cyst
    // letter in KidneyRule, and 21 and 22 are v and w. Bladder 8 is i, the cancer letter, and
    // prostate 7 is h. Seminal vesicle 6 is g, right not found, and 12 is m, left dysplasia.
    const ItemCase cases[] = {
        { kRightKidney, 7, "右肾囊肿" },
        { kRightKidney, 21, "急性肾衰竭" },
        { kRightKidney, 22, "右肾萎缩" },
        { kLeftKidney, 16, "左肾结核" },
        { kLeftKidney, 21, "急性肾衰竭" },
        { kBladder, 2, "输尿管末端囊肿" },
        { kBladder, 8, "膀胱癌" },
        { kProstate, 5, "尿道前列腺部结石" },
        { kProstate, 7, "前列腺癌" },
        { kSeminalVesicle, 6, "右精囊未探及" },
        { kSeminalVesicle, 7, "急性左精囊炎" },
        { kSeminalVesicle, 12, "左精囊发育不良" },
    };
    expectItems(cases);
}

// The left kidney list reads 左 where the right one reads 右, item for item;
// both kidneys share one rule.
TEST(UrinaryCatalogue, LeftKidneyListNamesTheLeftSide)
{
    // Both lists come from the two catalogue entries; the final check shows that the kidney rule
    // itself is given only the right list.
    const auto right = catalogue::rightKidney().diseases;
    const auto left = catalogue::leftKidney().diseases;
    // ASSERT rather than EXPECT: a size mismatch stops the test before left[i] could index past
    // the shorter list.
    ASSERT_EQ(left.size(), right.size());
    // Walks the lists in step, so an item moved in one list but not the other fails at its index.
    for (std::size_t i = 0; i < right.size(); ++i) {
        std::string expected(right[i]);
        // Replaces every 右 in the copy, stepping by the byte length of the literal so the
        // multibyte character is swapped whole. The loop ends because 左 brings in no new 右. For
        // the first item, 右输尿管结石 becomes 左输尿管结石, the first left item in the size table.
        for (std::size_t at; (at = expected.find("右")) != std::string::npos;)
            expected.replace(at, std::string_view("右").size(), "左");
        EXPECT_EQ(left[i], expected) << "item " << i;
    }
    // The findings must match as well, so a change to one kidney's findings has to be made to the
    // other.
    EXPECT_EQ(catalogue::rightKidney().findings, catalogue::leftKidney().findings);
    // Compares storage addresses, not contents: kidney() must expose the very list behind
    // rightKidney(), and each case supplies the side instead.
    EXPECT_EQ(catalogue::kidney().diseases.data(), right.data());
}

// ---------------------------------------------------------------- kidneys

TEST(UrinaryCatalogue, KidneyRule)
{
    // Rows give a label, the chosen letters, the side, the mode, the expected report and a flag.
    // Texts are written with 右 and come out with 左 when the side is 左. x clears everything, b
    // beats a for the ureter, e and f replace d, e replaces v, and q replaces h. Other items
    // insert text at fixed points: u goes ahead of the sinus sentence and l follows m. In B-mode
    // each CDFI clause is dropped with one of its commas. The flag follows the items, not the
    // text: cyst rows keep it true in B-mode, while xh sets it false.
    const RuleCase cases[] = {
        { "cyst, colour (worked example)", "h", "右", kColour,
            "右肾大小正常，皮质髓质结构清晰，实质内见一类圆形无回声区凸出肾表面，大小mmXmmXmm，壁薄光滑，后方回声增强，CDFI其内未见血流信号，肾窦未见分离，右输尿管无扩张。",
            true },
        { "cyst, B-mode", "h", "右", kBMode,
            "右肾大小正常，皮质髓质结构清晰，实质内见一类圆形无回声区凸出肾表面，大小mmXmmXmm，壁薄光滑，后方回声增强，肾窦未见分离，右输尿管无扩张。",
            true },
        { "not found beats a cyst", "xh", "右", kColour, "右肾未探及。", false },
        { "not found, left", "xfj", "左", kBMode, "左肾未探及。", false },
        { "no item", "", "左", kColour,
            "左肾大小正常，轮廓光滑规整，皮质髓质结构清晰，肾窦未见分离，左输尿管无扩张。", false },
        { "stone, left", "g", "左", kColour,
            "左肾大小正常，轮廓光滑规整，皮质髓质结构清晰，肾窦未见分离，肾窦见一强回声团伴声影，大小mmXmm，左输尿管无扩张。",
            false },
        { "ureter: lower-end stone wins", "cab", "右", kColour,
            "右肾大小正常，轮廓光滑规整，皮质髓质结构清晰，肾窦未见分离，右输尿管膀胱入口处见一强回声团伴声影，大小mmXmm，不随体位移动，强回声团以上输尿管扩张，内径mm。",
            false },
        { "ureter: stone before dilatation", "ca", "右", kColour,
            "右肾大小正常，轮廓光滑规整，皮质髓质结构清晰，肾窦未见分离，右输尿管段探及一强回声团伴声影，大小mmXmm，距肾盂口mm，强回声团以上输尿管扩张，内径mm。",
            false },
        { "ureter: dilatation", "c", "右", kColour,
            "右肾大小正常，轮廓光滑规整，皮质髓质结构清晰，肾窦未见分离，右输尿管近段扩张mm，远段因肠气干扰未显示。",
            false },
        { "mild hydronephrosis", "d", "右", kColour,
            "右肾大小正常，轮廓光滑规整，皮质髓质结构清晰，肾窦分离mm呈带状/鹿角状/菱角状无回声区，右输尿管无扩张。",
            false },
        { "moderate overrides mild", "ed", "右", kColour,
            "右肾稍增大，大小mmXmmXmm，轮廓饱满，肾实质轻度变薄/厚度尚正常，肾窦分离mm呈手套状/花朵状/烟斗状无回声区，右输尿管无扩张。",
            false },
        { "severe, colour", "f", "右", kColour,
            "右肾增大，大小mmXmmXmm，肾实质明显变薄/菲薄，肾窦分离mm呈巨大囊腔，内见残存肾柱形成的不完全分隔，CDFI见沿分隔走行的血流信号，右输尿管无扩张。",
            true },
        { "severe overrides mild, B-mode", "fd", "右", kBMode,
            "右肾增大，大小mmXmmXmm，肾实质明显变薄/菲薄，肾窦分离mm呈巨大囊腔，内见残存肾柱形成的不完全分隔，右输尿管无扩张。",
            true },
        { "acute renal failure", "v", "右", kColour,
            "右肾增明显大，大小mmXmm，轮廓尚规整，肾实质增厚，回声增高，肾锥体肿大，回声极低，肾窦面积缩小，右输尿管无扩张。",
            false },
        { "moderate hydronephrosis overrides renal failure", "ve", "右", kColour,
            "右肾稍增大，大小mmXmmXmm，轮廓饱满，肾实质轻度变薄/厚度尚正常，肾窦分离mm呈手套状/花朵状/烟斗状无回声区，右输尿管无扩张。",
            false },
        { "atrophy, colour", "w", "右", kColour,
            "右肾缩小，长径mm，厚径mm，轮廓尚规整，皮质回声增强，皮质髓质结构不清晰，肾窦未见分离，CDFI肾内血流信号稀少，右输尿管无扩张。",
            true },
        { "atrophy, B-mode", "w", "右", kBMode,
            "右肾缩小，长径mm，厚径mm，轮廓尚规整，皮质回声增强，皮质髓质结构不清晰，肾窦未见分离，右输尿管无扩张。",
            true },
        { "polycystic, colour", "j", "右", kColour,
            "右肾增大，大小mmXmmXmm，表面凹凸不平，肾结构紊乱，内见许多大小不等互不连通的囊泡样无回声区，壁薄光滑，后方回声增强，最大的无回声区大小mmXmm，CDFI无回声区边缘可见血流信号，肾窦回声受挤压变形，肾窦未见分离，右输尿管无扩张。",
            true },
        { "polycystic, B-mode falls back to a comma", "j", "右", kBMode,
            "右肾增大，大小mmXmmXmm，表面凹凸不平，肾结构紊乱，内见许多大小不等互不连通的囊泡样无回声区，壁薄光滑，后方回声增强，最大的无回声区大小mmXmm，肾窦回声受挤压变形，肾窦未见分离，右输尿管无扩张。",
            true },
        { "peripelvic cyst and calcification, B-mode", "ik", "右", kBMode,
            "右肾大小正常，轮廓光滑规整，皮质髓质结构清晰，肾窦边缘见一类圆形无回声区，大小mmXmmXmm，内壁光滑，后方回声增强，肾皮质内见一强回声团伴声影，大小mmXmm，肾窦未见分离，右输尿管无扩张。",
            true },
        { "sponge kidney, then milk of calcium appended", "ml", "右", kColour,
            "右肾大小正常，轮廓光滑规整，肾髓质轮廓增大，肾锥体呈均匀一致高回声，呈花瓣样放射状排列，肾锥体内可见成簇点状强回声，实质内见一类圆形无回声区，大小mmXmm，内壁光滑，后方回声增强，内见一mmXmm强回声团伴声影，CDFI无回声区未见血流信号，肾窦未见分离，右输尿管无扩张。",
            true },
        { "contusion", "r", "右", kColour,
            "右肾大小正常，包膜连续，局部见包膜下与肾实质之间有一梭形低回声区，大小mmXmm，皮质髓质结构清晰，局部肾实质回声不规则增强，内见小片回声减低区，肾窦未见分离，右输尿管无扩张。",
            false },
        { "partial laceration", "s", "右", kColour,
            "右肾大小正常，包膜局部连续性中断，皮质髓质结构清晰，局部肾实质见带状低回声区，肾窦未见分离，局部肾包膜外见无/低回声区包绕，右输尿管无扩张。",
            false },
        { "full laceration", "t", "右", kColour,
            "右肾大小正常，包膜局部连续性中断，皮质髓质结构清晰，局部肾实质见带状低回声区，肾窦分离，内见不规则低回声，肾包膜外见无/低回声区包绕，右输尿管无扩张。",
            false },
        { "angiomyolipoma, B-mode", "n", "右", kBMode,
            "右肾大小正常，轮廓光滑规整，皮质髓质结构清晰，实质内见一类圆形欠均质高回声区，大小mmXmmXmm，边缘光整，肾窦未见分离，右输尿管无扩张。",
            true },
        { "renal cell carcinoma, colour", "o", "右", kColour,
            "右肾大小正常，轮廓光滑规整，皮质髓质结构清晰，实质内见一类圆形欠均质高/低回声区，大小mmXmmXmm，边界欠清，CDFI其周边及内部见较多血流信号，PW呈高速低阻动脉血流，Vmaxcm/s，肾窦未见分离，右输尿管无扩张。",
            true },
        { "pelvic carcinoma, colour", "p", "右", kColour,
            "右肾大小正常，轮廓光滑规整，皮质髓质结构清晰，肾窦未见分离，肾窦内见一不规则形不均质低回声区，大小mmXmmXmm，边界欠清，后方无声衰减，CDFI其内见较多血流信号，右输尿管无扩张。",
            true },
        { "tuberculosis overrides the cyst text", "qh", "右", kColour,
            "右肾大小正常，肾包膜不规则，实质回声不均，内见一形态不规则无回声区，大小mmXmmXmm，无回声区内可见点状高回声，肾窦扩张，内壁增厚粗糙，内见多个形态不规则高回声伴声影，右输尿管无扩张。",
            true },
        { "duplex kidney goes in front of the sinus text", "gu", "右", kColour,
            "右肾大小正常，轮廓光滑规整，皮质髓质结构清晰，内部见两组肾窦回声，两者互不相通，上位肾窦较小，肾窦未见分离，肾窦见一强回声团伴声影，大小mmXmm，右输尿管无扩张。",
            false },
    };
    expectRule(catalogue::kidney(), cases);
}

// ---------------------------------------------------------------- bladder

TEST(UrinaryCatalogue, BladderRule)
{
    // Bladder letters run from a to j, and j, not shown, wins over the nine others. Wall texts
    // come out in the fixed order f, d, h whatever the letter order, and f swaps out the
    // smooth-wall clause. The closing lumen clause is replaced by the stone and clot texts, with b
    // before e. It is kept after the ureterocele and neck texts and left out entirely for cancer.
    const RuleCase cases[] = {
        { "no item equals the normal text", "", "", kColour, "膀胱充盈，壁光滑连续，腔内未见异常回声。",
            false },
        { "not shown beats everything", "abcdefghij", "", kColour, "膀胱无尿未显示。", false },
        { "not shown, B-mode", "ej", "", kBMode, "膀胱无尿未显示。", false },
        { "highly filled", "a", "", kColour, "膀胱高度充盈，壁光滑连续，腔内未见异常回声。", false },
        { "stone fills the lumen", "b", "", kColour,
            "膀胱充盈，壁光滑连续，膀胱内见一强回声团伴声影，大小mmXmm，可随体位移动。", false },
        { "ureterocele stands between wall and lumen", "c", "", kColour,
            "膀胱充盈，壁光滑连续，侧输尿管膀胱入口处见一囊肿样膨出，大小mmXmmXmm，大小随喷尿呈周期性变化，CDFI喷尿时囊肿变小，腔内未见异常回声。",
            true },
        { "clot after stone, B-mode", "eb", "", kBMode,
            "膀胱充盈，壁光滑连续，膀胱内见一强回声团伴声影，大小mmXmm，可随体位移动，膀胱内见一形态欠规则低回声团块，大小mmXmmXmm，可随体位移动。",
            true },
        { "trabeculation replaces the smooth wall", "f", "", kColour,
            "膀胱充盈，膀胱后壁不规则增厚，最厚处约mm，粘膜层可见数个强回声隆起，肌层浆膜层清晰完整，其余部分膀胱壁略厚，约mm，腔内未见异常回声。",
            false },
        { "wall texts in the order f, d, h", "hdf", "", kColour,
            "膀胱充盈，膀胱后壁不规则增厚，最厚处约mm，粘膜层可见数个强回声隆起，肌层浆膜层清晰完整，其余部分膀胱壁略厚，约mm，膀胱壁见一囊肿样无回声区向外膨出，大小mmXmmXmm，与膀胱相通，内壁光滑，CDFI挤压膀胱时连通处见彩色信号，膀胱三角区粘膜增厚隆起，增厚区域mmXmmXmm，肌层回声未见异常，CDFI隆起内部未见血流信号，腔内未见异常回声。",
            true },
        { "cancer leaves the lumen out, colour", "i", "", kColour,
            "膀胱充盈，膀胱后壁见一菜花状欠均质低回声肿块，大小mmXmmXmm，基底部较宽，不随体位移动，该处膀胱壁粘膜层强回声连续性中断，肌层显示不清，膀胱外壁连续性尚可，CDFI肿块内见较丰富血流信号，Vmaxcm/s，RI。",
            true },
        { "cancer, B-mode", "i", "", kBMode,
            "膀胱充盈，膀胱后壁见一菜花状欠均质低回声肿块，大小mmXmmXmm，基底部较宽，不随体位移动，该处膀胱壁粘膜层强回声连续性中断，肌层显示不清，膀胱外壁连续性尚可。",
            true },
        { "neck hypertrophy follows the smooth wall, B-mode", "g", "", kBMode,
            "膀胱充盈，壁光滑连续，膀胱无回声区与阴道前壁间探及一椭圆形低回声区，大小mmXmmXmm，形如前列腺样，略向膀胱内突出，边缘不清晰，腔内未见异常回声。",
            true },
    };
    expectRule(catalogue::bladder(), cases);
}

// ---------------------------------------------------------------- prostate

TEST(UrinaryCatalogue, ProstateRule)
{
    // Prostate letters run from a to i. b replaces a and h replaces c. The letters d, e, f and g
    // add texts after the normal one in the order g, d, e, f, as the fedg row shows. Hyperplasia
    // keeps the // between its two CDFI alternatives in the output.
    const RuleCase cases[] = {
        { "no item equals the normal text", "", "", kColour,
            "前列腺形态规则，大小mmXmmXmm，包膜连续，实质回声均匀，内外腺比例正常。", false },
        { "acute prostatitis, colour", "a", "", kColour,
            "前列腺大小mmXmmXmm，包膜完整清晰，形态饱满，左右侧不完全对称，实质回声均匀减低，CDFI前列腺内血流信号丰富。",
            true },
        { "acute prostatitis, B-mode", "a", "", kBMode,
            "前列腺大小mmXmmXmm，包膜完整清晰，形态饱满，左右侧不完全对称，实质回声均匀减低。", true },
        { "chronic overrides acute", "ba", "", kBMode,
            "前列腺大小mmXmmXmm，包膜完整清晰，左右侧基本对称，实质回声欠均匀。", true },
        { "hyperplasia keeps its two alternatives", "c", "", kColour,
            "前列腺大小mmXmmXmm，包膜完整，形态饱满左右对称，向膀胱腔凸出，内腺呈球形增大，外腺受压变薄，内腺与全腺横径比>0.5，内外腺境界清晰回声尚均匀，CDFI前列腺内未探及明显血流信号，//CDFI内腺血流增多对称分布。",
            true },
        { "cancer overrides hyperplasia", "hc", "", kColour,
            "前列腺大小mmXmmXmm，内腺前后径mm，形态不规则，腺区见一不规则不均质低回声团块，大小mmXmmXmm，边缘不清，CDFI其内血流信号丰富，Vmaxcm/s，RI。",
            true },
        { "calcification", "d", "", kColour,
            "前列腺形态规则，大小mmXmmXmm，包膜连续，实质回声均匀，内外腺比例正常，前列腺内腺见一强回声不伴声影，大小mmXmm。",
            false },
        { "urethral stone, colour", "f", "", kColour,
            "前列腺形态规则，大小mmXmmXmm，包膜连续，实质回声均匀，内外腺比例正常，前列腺内位于尿道区域见一强回声团伴声影，大小mmXmm，CDFI强回声团后方有快闪伪像。",
            true },
        { "added texts in the order g, d, e, f, B-mode", "fedg", "", kBMode,
            "前列腺形态规则，大小mmXmmXmm，包膜连续，实质回声均匀，内外腺比例正常，前列腺内探及一类圆形无回声区，大小mmXmm，壁薄光滑，边界清楚，后方回声增强，前列腺内腺见一强回声不伴声影，大小mmXmm，前列腺内外腺之间见一强回声伴声影，大小mmXmm，前列腺内位于尿道区域见一强回声团伴声影，大小mmXmm。",
            true },
        { "not shown", "i", "", kColour, "因膀胱无尿，前列腺未显示。", false },
        // Unlike the kidney and bladder, the not-shown item does not clear the CDFI-stated report.
        { "not shown beside a CDFI item", "ci", "", kColour, "因膀胱无尿，前列腺未显示。", true },
    };
    expectRule(catalogue::prostate(), cases);
}

// ---------------------------------------------------------------- seminal vesicles

TEST(UrinaryCatalogue, SeminalVesicleRule)
{
    // Seminal vesicle letters a to f describe the right side and h to m the left, while g and n
    // mark each side not found. When neither side is found the report is one sentence and every
    // other letter is ignored. When one side is not found, its description is dropped and the
    // report ends with a note naming that side. Within a side, dysplasia replaces chronic and
    // chronic replaces acute, while the stone, cyst and tumour texts follow the base description.
    const RuleCase cases[] = {
        { "no item", "", "", kColour,
            "右精囊大小mmXmm，呈梭形囊样结构，囊壁光滑完整，囊内呈低回声，左精囊大小mmXmm，呈梭形囊样结构，囊壁光滑完整，囊内呈低回声。",
            false },
        { "neither found", "gn", "", kColour, "前列腺基底部后外侧、膀胱后方扫查未探及精囊声像。", false },
        { "neither found, other items ignored", "cgkn", "", kBMode,
            "前列腺基底部后外侧、膀胱后方扫查未探及精囊声像。", false },
        { "right not found", "g", "", kColour,
            "左精囊大小mmXmm，呈梭形囊样结构，囊壁光滑完整，囊内呈低回声，右侧精囊未探及。", false },
        { "left not found, right stone", "nc", "", kColour,
            "右精囊大小mmXmm，呈梭形囊样结构，囊壁光滑完整，囊内呈低回声，右精囊内可见一强回声斑伴声影，大小mmXmm，左侧精囊未探及。",
            false },
        { "acute, colour", "a", "", kColour,
            "右精囊大小mmXmm，呈类似椭圆形囊样结构，囊壁模糊，囊内回声减低，CDFI囊壁血流信号增多，左精囊大小mmXmm，呈梭形囊样结构，囊壁光滑完整，囊内呈低回声。",
            true },
        { "chronic overrides acute, B-mode", "ba", "", kBMode,
            "右精囊大小mmXmm，呈梭形囊样结构，囊壁僵直稍增厚，囊内点状回声增多，左精囊大小mmXmm，呈梭形囊样结构，囊壁光滑完整，囊内呈低回声。",
            true },
        { "dysplasia overrides both, stone kept", "fbac", "", kColour,
            "右精囊大小mmXmm，呈带状低回声区，内部结构不清，右精囊内可见一强回声斑伴声影，大小mmXmm，CDFI右精囊未探及血流信号，左精囊大小mmXmm，呈梭形囊样结构，囊壁光滑完整，囊内呈低回声。",
            true },
        { "cyst then tumour, colour", "ed", "", kColour,
            "右精囊大小mmXmm，呈梭形囊样结构，囊壁光滑完整，囊内呈低回声，右精囊局部另见一类圆形囊性无回声区，大小mmXmm，壁菲薄，后方回声增强，右精囊局部另见一欠规则不均质低回声团，大小mmXmmXmm，边界不清，CDFI低回声团内未见血流信号/血流信号丰富，左精囊大小mmXmm，呈梭形囊样结构，囊壁光滑完整，囊内呈低回声。",
            true },
        { "left dysplasia with stone, right not found", "mjg", "", kColour,
            "左精囊大小mmXmm，呈带状低回声区，内部结构不清，左精囊内可见一强回声斑伴声影，大小mmXmm，CDFI左精囊未探及血流信号，右侧精囊未探及。",
            true },
        { "left chronic overrides left acute", "ih", "", kColour,
            "右精囊大小mmXmm，呈梭形囊样结构，囊壁光滑完整，囊内呈低回声，左精囊大小mmXmm，呈梭形囊样结构，囊壁僵直稍增厚，囊内点状回声增多，CDFI囊壁可见散在分布的点状血流信号。",
            true },
        { "left cyst and tumour, B-mode", "kl", "", kBMode,
            "右精囊大小mmXmm，呈梭形囊样结构，囊壁光滑完整，囊内呈低回声，左精囊大小mmXmm，呈梭形囊样结构，囊壁光滑完整，囊内呈低回声，左精囊局部另见一类圆形囊性无回声区，大小mmXmm，壁菲薄，后方回声增强，左精囊局部另见一欠规则不均质低回声团，大小mmXmmXmm，边界不清。",
            true },
        // A CDFI item of a side that is not described still counts.
        { "acute on the side not found", "ga", "", kBMode,
            "左精囊大小mmXmm，呈梭形囊样结构，囊壁光滑完整，囊内呈低回声，右侧精囊未探及。", true },
    };
    // The side field stays empty because each seminal vesicle item names its own side within the
    // one list.
    expectRule(catalogue::seminalVesicle(), cases);
}

// clang-format on
