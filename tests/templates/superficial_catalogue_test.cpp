/*
 * Checks the superficial-organ catalogues for eye, thyroid, breast, testis and body surface. Each
 * catalogue pairs a disease list, whose item positions fix the markers a to z and then 0 to 9,
 * with a findings function. That function turns a selection string, a side word and the report
 * type into text plus cdfiStated and bilateral flags. The tests check that organ boxes reach their
 * catalogues, run every item alone in both report types, and pass the rule tables through
 * expectRule, which also feeds each selection reversed. Colour reports add CDFI and PW clauses;
 * B-mode reports leave them out.
 */
#include "rule_case.h"
#include "templates/catalogue.h"
#include "templates/organ.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <utility>

using namespace hc::templates;
using namespace hc::templates::test;

// ---------------------------------------------------------------- disease lists

TEST(SuperficialCatalogue, DiseaseListsHaveTheirSizesAndEnds)
{
    // This local ListCase hides test::ListCase from rule_case.h; it holds the catalogue itself
    // instead of a box number.
    struct ListCase {
        const char* name;
        // Refers to the catalogue its function returns; the address checks later in this file rely
        // on each function giving the same object every time.
        const OrganCatalogue& organ;
        // Number of items, which also sets how many markers the organ uses; body surface, at 29,
        // reaches the digits 0 to 2.
        std::size_t size;
        // Item a; together with the size and the last item, it catches items added or dropped at
        // either end.
        std::string_view first;
        std::string_view last;
    };
    // clang-format off
    const ListCase cases[] = {
        { "eye", catalogue::eye(), 13, "白内障", "脉络膜黑色素瘤" },
        { "thyroid", catalogue::thyroid(), 8, "单纯性甲状腺肿", "甲状腺癌" },
        { "right breast", catalogue::breast(), 13, "乳腺小叶增生", "右乳腺淋巴瘤" },
        { "testis", catalogue::testis(), 5, "睾丸炎", "精索静脉曲张" },
        { "body surface", catalogue::bodySurface(), 29, "淋巴结反应性增生", "股疝" },
    };
    // clang-format on
    for (const auto& c : cases) {
        // Each failure message names the organ.
        SCOPED_TRACE(c.name);
        // A fatal assertion returns from the test body, skipping the remaining organs, so front
        // and back are never read from a list of the wrong length.
        ASSERT_EQ(c.organ.diseases.size(), c.size);
        EXPECT_EQ(c.organ.diseases.front(), c.first);
        EXPECT_EQ(c.organ.diseases.back(), c.last);
        // The rule tests call findings directly, so every catalogue here must have one.
        EXPECT_NE(c.organ.findings, nullptr);
    }
}

// Each organ box reaches its own catalogue; the breasts differ only in their lists.
TEST(SuperficialCatalogue, OrganNumbersReachTheirCatalogues)
{
    // Both eyes share one catalogue and both testes share one, with the side passed to findings
    // instead; the breasts get two catalogues.
    const std::pair<int, const OrganCatalogue*> cases[] = {
        { kRightEye, &catalogue::eye() },
        { kLeftEye, &catalogue::eye() },
        { kThyroid, &catalogue::thyroid() },
        { kRightBreast, &catalogue::rightBreast() },
        { kLeftBreast, &catalogue::leftBreast() },
        { kRightTestis, &catalogue::testis() },
        { kLeftTestis, &catalogue::testis() },
        { kBodySurface, &catalogue::bodySurface() },
    };
    for (const auto& [organ, expected] : cases) {
        SCOPED_TRACE(organ);
        // catalogueOf returns a pointer that is compared by address, so each box must reach that
        // exact object.
        EXPECT_EQ(catalogueOf(organ), expected);
    }
    // breast(), which the rule tests use, is the right breast catalogue itself.
    EXPECT_EQ(&catalogue::breast(), &catalogue::rightBreast());
}

// Any single item gives a text ending in a full stop; in a B-mode report it carries no
// CDFI or PW wording at all.
TEST(SuperficialCatalogue, EverySingleItemInBothReportTypes)
{
    // The left eye, left testis and left breast share rules with the entries listed, so one entry
    // per rule is enough here.
    struct OrganCase {
        const char* name;
        const OrganCatalogue& organ;
        // Side word passed to findings; eye and testis text begin with it, while the other organs
        // get none.
        std::string_view side;
    };
    const OrganCase organs[] = {
        { "eye", catalogue::eye(), "右" },
        { "thyroid", catalogue::thyroid(), "" },
        { "breast", catalogue::breast(), "" },
        { "testis", catalogue::testis(), "左" },
        { "body surface", catalogue::bodySurface(), "" },
    };
    // Markers for the first 36 items, a to z then 0 to 9. The longest list here, body surface with
    // 29 items, uses markers up to 2.
    constexpr std::string_view kMarkers = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (const auto& o : organs) {
        // Each item is selected alone, so every clause is run at least once in each report type.
        for (std::size_t i = 0; i < o.organ.diseases.size(); ++i) {
            const std::string_view marker = kMarkers.substr(i, 1);
            // Traces read as organ and marker, for example body surface 0 for item 27.
            SCOPED_TRACE(std::string(o.name) + " " + std::string(marker));
            // Colour report: the CDFI and PW clauses may appear.
            const FindingsResult colour = o.organ.findings(marker, o.side, true);
            const FindingsResult bMode = o.organ.findings(marker, o.side, false);
            // Only single items are checked; with nothing checked, the body surface rule returns
            // an empty text, which has no full stop.
            EXPECT_TRUE(colour.text.ends_with("。"));
            EXPECT_TRUE(bMode.text.ends_with("。"));
            // B-mode text must carry no CDFI or PW clause. The thyroid cyst f, for instance, stops
            // at its description in B mode, while its colour text goes on to a CDFI clause.
            EXPECT_EQ(bMode.text.find("CDFI"), std::string::npos);
            EXPECT_EQ(bMode.text.find("PW"), std::string::npos);
            // The flag depends on the items, not on the report type: as in the thyroid table, a
            // B-mode thyroid cyst still reports it set.
            EXPECT_EQ(bMode.cdfiStated, colour.cdfiStated);
            // Checked in one direction only: a set flag requires CDFI in the colour text, and an
            // unset flag is not checked here.
            if (colour.cdfiStated) {
                EXPECT_NE(colour.text.find("CDFI"), std::string::npos);
            }
        }
    }
}

// The left breast list reads 左 where the right one reads 右, item for item.
TEST(SuperficialCatalogue, LeftBreastListNamesTheLeftSide)
{
    // The two lists must keep the same length, so each marker means the same item on either side.
    const auto right = catalogue::breast().diseases;
    const auto left = catalogue::leftBreast().diseases;
    ASSERT_EQ(left.size(), right.size());
    EXPECT_EQ(left[0], right[0]); // items a to c name no side
    EXPECT_EQ(left[2], right[2]);
    // Index 3 is marker d, the first item that names a side.
    EXPECT_EQ(left[3], "左乳腺囊性增生");
    // Index 12 is the last item, m; the right list ends with the same disease named for the right
    // side, as the list-size test above shows.
    EXPECT_EQ(left[12], "左乳腺淋巴瘤");
    // Both breasts share one findings function, so the list is the only difference between them.
    EXPECT_EQ(catalogue::leftBreast().findings, catalogue::breast().findings);
}

// ---------------------------------------------------------------- 甲状腺

TEST(SuperficialCatalogue, ThyroidRule)
{
    // clang-format off
    const RuleCase cases[] = {
        { "cyst, example", "f", "", kColour, "甲状腺大小形态正常，右侧叶mmXmmXmm，左侧叶mmXmmXmm，峡部厚mm，侧叶内探及一类圆形无回声区，大小mmXmmXmm，边界清晰，内见数个条状分隔，CDFI无回声区内部未见血流信号。", true },
        { "cyst, B mode", "f", "", kBMode, "甲状腺大小形态正常，右侧叶mmXmmXmm，左侧叶mmXmmXmm，峡部厚mm，侧叶内探及一类圆形无回声区，大小mmXmmXmm，边界清晰，内见数个条状分隔。", true },
        { "a and b: diffuse intro, b findings", "ab", "", kColour, "甲状腺呈弥漫对称增大，包膜规整，右侧叶mmXmmXmm，左侧叶mmXmmXmm，峡部厚mm，侧甲状腺回声不均匀，内见多个形态不规则大小不等不均质低/中高回声结节，边界模糊，无包膜，一些结节内见薄壁无回声区，最大结节大小mmXmm，CDFI结节内血流信号明显少于其周边。", true },
        { "a and b, B mode", "ab", "", kBMode, "甲状腺呈弥漫对称增大，包膜规整，右侧叶mmXmmXmm，左侧叶mmXmmXmm，峡部厚mm，侧甲状腺回声不均匀，内见多个形态不规则大小不等不均质低/中高回声结节，边界模糊，无包膜，一些结节内见薄壁无回声区，最大结节大小mmXmm。", true },
        { "b alone: asymmetric intro", "b", "", kColour, "甲状腺两侧叶呈非对称性增大，表面不平，右侧叶mmXmmXmm，左侧叶mmXmmXmm，峡部厚mm，侧甲状腺回声不均匀，内见多个形态不规则大小不等不均质低/中高回声结节，边界模糊，无包膜，一些结节内见薄壁无回声区，最大结节大小mmXmm，CDFI结节内血流信号明显少于其周边。", true },
        { "c after a", "ac", "", kColour, "甲状腺呈弥漫对称增大，包膜规整，右侧叶mmXmmXmm，左侧叶mmXmmXmm，峡部厚mm，腺体回声尚均匀，CDFI腺体内血流丰富呈火海征，Vmax>70cm/s。", true },
        { "b after c", "cb", "", kColour, "甲状腺呈弥漫对称增大，包膜规整，右侧叶mmXmmXmm，左侧叶mmXmmXmm，峡部厚mm，侧甲状腺回声不均匀，内见多个形态不规则大小不等不均质低/中高回声结节，边界模糊，无包膜，一些结节内见薄壁无回声区，最大结节大小mmXmm，CDFI结节内血流信号明显少于其周边。", true },
        { "d keeps the asymmetric intro of b", "bd", "", kColour, "甲状腺两侧叶呈非对称性增大，表面不平，右侧叶mmXmmXmm，左侧叶mmXmmXmm，峡部厚mm，侧甲状腺回声不均匀，见数个形态不规则低回声区，边界不清，无包膜，CDFI低回声区血流信号稀疏，周边血流信号略增多。", true },
        { "e last, diffuse intro", "de", "", kColour, "甲状腺呈弥漫对称增大，包膜规整，右侧叶mmXmmXmm，左侧叶mmXmmXmm，峡部厚mm，实质内条状高回声与小的低回声区相间呈网格状改变，CDFI腺体内血流信号略增多。", true },
        { "d alone: normal intro", "d", "", kBMode, "甲状腺大小形态正常，右侧叶mmXmmXmm，左侧叶mmXmmXmm，峡部厚mm，侧甲状腺回声不均匀，见数个形态不规则低回声区，边界不清，无包膜。", true },
        { "g, f, h appended in that order", "hfg", "", kColour,
            "甲状腺大小形态正常，右侧叶mmXmmXmm，左侧叶mmXmmXmm，峡部厚mm，侧叶内探及一类圆形低回声团块，大小mmXmmXmm，边界清晰，周围有光滑低回声晕圈，团块内见少量不规则无回声区，CDFI见团块周围血管环绕，并从周边进入团块内部，侧叶内探及一类圆形无回声区，大小mmXmmXmm，边界清晰，内见数个条状分隔，CDFI无回声区内部未见血流信号，侧叶内探及一实质性低回声区，大小mmXmmXmm，形态不规则，边缘模糊，内见多粒点状强回声，CDFI见病灶内有多而弯曲、混乱的彩色血流。", true },
        { "appended after a replacing finding", "ea", "", kBMode, "甲状腺呈弥漫对称增大，包膜规整，右侧叶mmXmmXmm，左侧叶mmXmmXmm，峡部厚mm，实质内条状高回声与小的低回声区相间呈网格状改变。", true },
        { "replacing and appended", "gec", "", kColour, "甲状腺呈弥漫对称增大，包膜规整，右侧叶mmXmmXmm，左侧叶mmXmmXmm，峡部厚mm，实质内条状高回声与小的低回声区相间呈网格状改变，CDFI腺体内血流信号略增多，侧叶内探及一类圆形低回声团块，大小mmXmmXmm，边界清晰，周围有光滑低回声晕圈，团块内见少量不规则无回声区，CDFI见团块周围血管环绕，并从周边进入团块内部。", true },
        { "nothing checked", "", "", kColour, "甲状腺大小形态正常，右侧叶mmXmmXmm，左侧叶mmXmmXmm，峡部厚mm。", false },
    };
    // clang-format on
    expectRule(catalogue::thyroid(), cases);
}

// ---------------------------------------------------------------- 右乳房 / 左乳房

TEST(SuperficialCatalogue, BreastRule)
{
    // clang-format off
    const RuleCase cases[] = {
        { "nothing checked", "", "", kColour, "乳房大体形态正常，层次清晰，腺体层腺体分布均匀，乳头下导管无增宽。", false },
        { "d alone replaces the gland", "d", "", kColour, "乳房形态正常，组织层次清，腺体层结构紊乱，回声分布不均，腺体层散在分布短管状或小囊肿样无回声区，无回声区后方回声增强，乳头下导管无增宽。", false },
        { "d with a adds the cystic sentence", "da", "", kColour, "乳房形态正常，组织层次清晰，腺体层厚度正常/局部轻度增厚约10-15mm，边缘欠平整，腺体层间质回声增强，小叶数目增多，呈粗大斑点状、条纹状低回声，分布欠均，腺体层内另见散在分布短管状或小囊肿样无回声区，无回声区后方回声增强，乳头下导管无增宽。", false },
        { "d with b", "bd", "", kBMode, "乳房形态正常，组织层次清，腺体层边缘不平整，腺体层增厚，约15-20mm，腺体层结构紊乱，可见高回声区夹杂不规则低回区，呈粗网状/蜂窝状结构，腺体层内另见散在分布短管状或小囊肿样无回声区，无回声区后方回声增强，乳头下导管无增宽。", false },
        { "c over b and a", "abc", "", kColour, "乳房形态正常，组织层次清，腺体层边缘不平整，腺体层明显增厚，局部厚度＞20mm，腺体层结构杂乱回声增强，可见粗大的高回声团夹杂着少量杂乱低回区呈无包膜结节状/簇状结构，边界不清，后方回声衰减，CDFI内部未见明显血流信号，乳头下导管无增宽。", true },
        { "c, B mode", "c", "", kBMode, "乳房形态正常，组织层次清，腺体层边缘不平整，腺体层明显增厚，局部厚度＞20mm，腺体层结构杂乱回声增强，可见粗大的高回声团夹杂着少量杂乱低回区呈无包膜结节状/簇状结构，边界不清，后方回声衰减，乳头下导管无增宽。", true },
        { "b over a", "ab", "", kColour, "乳房形态正常，组织层次清，腺体层边缘不平整，腺体层增厚，约15-20mm，腺体层结构紊乱，可见高回声区夹杂不规则低回区，呈粗网状/蜂窝状结构，乳头下导管无增宽。", false },
        { "f swells the gland over c and d", "cdf", "", kColour, "乳房饱满，腺体层增厚，最厚处厚mm，回声增粗，点钟方向距乳头约mm皮下mm处，局部组织回声减低/增高，范围约mmXmmXmm，边界模糊，内部回声不均，CDFI病灶区内部及周边彩色血流信号增多，PW呈高速低阻型动脉频谱，乳头下导管无增宽。", true },
        { "f, B mode", "f", "", kBMode, "乳房饱满，腺体层增厚，最厚处厚mm，回声增粗，点钟方向距乳头约mm皮下mm处，局部组织回声减低/增高，范围约mmXmmXmm，边界模糊，内部回声不均，乳头下导管无增宽。", true },
        { "g replaces the ducts", "g", "", kColour, "乳房饱满，腺体层增厚，最厚处厚mm，回声增粗，乳头、乳晕下方见多个明显扩张的乳腺导管，导管内透声欠佳，CDFI局部可见点条状彩色血流，PW呈高速低阻型动脉频谱。", true },
        { "g, B mode", "ag", "", kBMode, "乳房饱满，腺体层增厚，最厚处厚mm，回声增粗，乳头、乳晕下方见多个明显扩张的乳腺导管，导管内透声欠佳。", true },
        { "h swells the gland", "ah", "", kColour, "乳房饱满，腺体层增厚，最厚处厚mm，回声增粗，点钟方向距乳头约mm皮下mm处，见一不规则混合性回声，大小mmXmmXmm，压痛明显，其无回声区内见密集点状回声，加压见液体流动征，CDFI见局灶边缘有丰富彩色血流信号，PW呈高速低阻型动脉频谱，乳头下导管无增宽。", true },
        { "e comes after j", "ej", "", kColour, "乳房大体形态正常，层次清晰，腺体层腺体分布均匀，点钟方向距乳头约mm皮下mm处，见一类圆形囊实混合性回声，大小mmXmmXmm，囊壁局部增厚，实质部分呈不均质高回声，无回声区内有漂浮絮状回声，CDFI显示周边囊壁增厚处有血流信号，点钟方向距乳头约mm皮下mm处，探及一欠均质低回声结节，大小mmXmmXmm，纵横比＜1，无分叶，边界清楚，无包膜，CDFI低回声结节内部及周边未见血流信号，乳头下导管无增宽。", true },
        { "lesions follow f", "if", "", kBMode, "乳房饱满，腺体层增厚，最厚处厚mm，回声增粗，点钟方向距乳头约mm皮下mm处，局部组织回声减低/增高，范围约mmXmmXmm，边界模糊，内部回声不均，腺体层见一类圆形无回声区，位于点钟方向距乳头约mm皮下mm处，大小mmXmmXmm，边界清晰光滑，内部透声好，后壁回声增强，乳头下导管无增宽。", true },
        { "k, l, m", "mlk", "", kColour, "乳房大体形态正常，层次清晰，腺体层腺体分布均匀，点钟方向距乳头约mm皮下mm处，探及一类圆形均质低回声团块，大小mmXmmXmm，边界清晰有包膜，后方回声略增强，CDFI显示周边极少血流信号，内部未见明显血流信号，点钟方向距乳头约mm皮下mm处，探及一形态不规则低回声团块，大小mmXmmXmm，纵横比＞1，边界毛糙，内部回声不均，内可见多粒沙粒样点状高回声，后方声衰减，CDFI团块边缘及内部血流信号丰富，PW呈高速高阻型动脉频谱，RI，Vmaxcm/s，点钟方向距乳头约mm皮下mm处，探及一类圆形均质低回声团块，大小mmXmmXmm，CDFI团块内见点条状彩色血流，RI≥0.7，乳头下导管无增宽。", true },
        { "k, l, m, B mode", "mlk", "", kBMode, "乳房大体形态正常，层次清晰，腺体层腺体分布均匀，点钟方向距乳头约mm皮下mm处，探及一类圆形均质低回声团块，大小mmXmmXmm，边界清晰有包膜，后方回声略增强，点钟方向距乳头约mm皮下mm处，探及一形态不规则低回声团块，大小mmXmmXmm，纵横比＞1，边界毛糙，内部回声不均，内可见多粒沙粒样点状高回声，后方声衰减，点钟方向距乳头约mm皮下mm处，探及一类圆形均质低回声团块，大小mmXmmXmm，乳头下导管无增宽。", true },
        { "every lesion in order with g", "mlkeijhgf", "", kColour,
            "乳房饱满，腺体层增厚，最厚处厚mm，回声增粗，点钟方向距乳头约mm皮下mm处，局部组织回声减低/增高，范围约mmXmmXmm，边界模糊，内部回声不均，CDFI病灶区内部及周边彩色血流信号增多，PW呈高速低阻型动脉频谱，点钟方向距乳头约mm皮下mm处，见一不规则混合性回声，大小mmXmmXmm，压痛明显，其无回声区内见密集点状回声，加压见液体流动征，CDFI见局灶边缘有丰富彩色血流信号，PW呈高速低阻型动脉频谱，腺体层见一类圆形无回声区，位于点钟方向距乳头约mm皮下mm处，大小mmXmmXmm，边界清晰光滑，内部透声好，后壁回声增强，CDFI内部及边缘未见血流信号，点钟方向距乳头约mm皮下mm处，见一类圆形囊实混合性回声，大小mmXmmXmm，囊壁局部增厚，实质部分呈不均质高回声，无回声区内有漂浮絮状回声，CDFI显示周边囊壁增厚处有血流信号，点钟方向距乳头约mm皮下mm处，探及一欠均质低回声结节，大小mmXmmXmm，纵横比＜1，无分叶，边界清楚，无包膜，CDFI低回声结节内部及周边未见血流信号，点钟方向距乳头约mm皮下mm处，探及一类圆形均质低回声团块，大小mmXmmXmm，边界清晰有包膜，后方回声略增强，CDFI显示周边极少血流信号，内部未见明显血流信号，点钟方向距乳头约mm皮下mm处，探及一形态不规则低回声团块，大小mmXmmXmm，纵横比＞1，边界毛糙，内部回声不均，内可见多粒沙粒样点状高回声，后方声衰减，CDFI团块边缘及内部血流信号丰富，PW呈高速高阻型动脉频谱，RI，Vmaxcm/s，点钟方向距乳头约mm皮下mm处，探及一类圆形均质低回声团块，大小mmXmmXmm，CDFI团块内见点条状彩色血流，RI≥0.7，乳头、乳晕下方见多个明显扩张的乳腺导管，导管内透声欠佳，CDFI局部可见点条状彩色血流，PW呈高速低阻型动脉频谱。",
            true },
    };
    // clang-format on
    expectRule(catalogue::breast(), cases);
}

// The breast rule gets the same selection with no side, right and left, and must give one text
// each time; which breast is meant comes only from its list.
TEST(SuperficialCatalogue, BreastRuleIgnoresTheSideWord)
{
    // clang-format off
    for (const std::string_view side : { "", "右", "左" }) {
        // dk joins a replacing item and an appended one: d replaces the gland description, and k
        // adds its lesion clause before the closing duct sentence.
        EXPECT_EQ(catalogue::breast().findings("dk", side, true).text, "乳房形态正常，组织层次清，腺体层结构紊乱，回声分布不均，腺体层散在分布短管状或小囊肿样无回声区，无回声区后方回声增强，点钟方向距乳头约mm皮下mm处，探及一类圆形均质低回声团块，大小mmXmmXmm，边界清晰有包膜，后方回声略增强，CDFI显示周边极少血流信号，内部未见明显血流信号，乳头下导管无增宽。");
    }
    // clang-format on
}

// ---------------------------------------------------------------- 右眼 / 左眼

TEST(SuperficialCatalogue, EyeRule)
{
    // clang-format off
    const RuleCase cases[] = {
        { "right, nothing checked", "", "右", kColour,
            "右眼轴长mm，晶状体厚mm，虹膜对称，晶状体呈凸透镜样无回声，玻璃体呈无回声，眼底呈光滑带状回声，视神经位于眼底中央后方，呈带状低回声，CDFI眼球壁无血流信号，视网膜中央动静脉可见。", true },
        { "left, nothing checked, B mode: no CDFI sentence, still stated", "", "左", kBMode,
            "左眼轴长mm，晶状体厚mm，虹膜对称，晶状体呈凸透镜样无回声，玻璃体呈无回声，眼底呈光滑带状回声，视神经位于眼底中央后方，呈带状低回声。", true },
        { "both: the two axes", "", "双", kColour, "左眼轴长mm，左眼晶状体厚mm，右眼轴长mm，右眼晶状体厚mm，虹膜对称，晶状体呈凸透镜样无回声，玻璃体呈无回声，眼底呈光滑带状回声，视神经位于眼底中央后方，呈带状低回声，CDFI眼球壁无血流信号，视网膜中央动静脉可见。", true },
        { "cataract", "a", "右", kColour, "右眼轴长mm，晶状体厚mm，虹膜对称，晶状体囊透明膜回声增强，晶状体内可见斑片状强回声，玻璃体呈无回声，眼底呈光滑带状回声，视神经位于眼底中央后方，呈带状低回声，CDFI眼球壁无血流信号，视网膜中央动静脉可见。", true },
        { "b then cataract", "ab", "左", kColour, "左眼轴长mm，晶状体厚mm，虹膜对称，晶状体位置的异常，一侧悬空位于玻璃体内，一侧相连悬挂职于睫状突上，晶状体囊透明膜回声增强，晶状体内可见斑片状强回声，玻璃体呈无回声，眼底呈光滑带状回声，视神经位于眼底中央后方，呈带状低回声，CDFI眼球壁无血流信号，视网膜中央动静脉可见。", true },
        { "c over b", "bc", "右", kBMode, "右眼轴长mm，晶状体厚mm，虹膜对称，玻璃体前方未见晶状体回声，玻璃体后壁见椭圆形晶状体回声，玻璃体呈无回声，眼底呈光滑带状回声，视神经位于眼底中央后方，呈带状低回声。", true },
        { "f: no fundus text", "f", "右", kColour, "右眼轴长mm，晶状体厚mm，虹膜对称，晶状体呈凸透镜样无回声，玻璃体区域内见与眼球壁相连的连续光滑的中高回声带，不与视盘相连，运动度大，后运动明显，CDFI中高回声带内未见血流信号，视神经位于眼底中央后方，呈带状低回声，CDFI眼球壁无血流信号，视网膜中央动静脉可见。", true },
        { "f, B mode", "f", "右", kBMode, "右眼轴长mm，晶状体厚mm，虹膜对称，晶状体呈凸透镜样无回声，玻璃体区域内见与眼球壁相连的连续光滑的中高回声带，不与视盘相连，运动度大，后运动明显，视神经位于眼底中央后方，呈带状低回声。", true },
        { "g over f", "fg", "左", kColour, "左眼轴长mm，晶状体厚mm，虹膜对称，晶状体呈凸透镜样无回声，玻璃体区域内见长弧形连续光滑的中高回声带，不与眼底相连，运动度大，后运动明显，CDFI中高回声带内未见血流信号，视神经位于眼底中央后方，呈带状低回声，CDFI眼球壁无血流信号，视网膜中央动静脉可见。", true },
        { "d has no clause", "d", "右", kColour, "右眼轴长mm，晶状体厚mm，虹膜对称，晶状体呈凸透镜样无回声，玻璃体内可见点片状、絮状弱回声，与眼底带状回声不相连，有后运动，视神经位于眼底中央后方，呈带状低回声，CDFI眼球壁无血流信号，视网膜中央动静脉可见。", true },
        { "vitreous items in order", "kjihed", "右", kColour,
            "右眼轴长mm，晶状体厚mm，虹膜对称，晶状体呈凸透镜样无回声，玻璃体内可见点片状、絮状弱回声，与眼底带状回声不相连，有后运动，玻璃体内可见形态不规则中高回声带，运动度及后运动明显，CDFI中高回声带内未见血流信号，玻璃体内见不规则不均质中高回声，无明确边界，(一般)不与眼底光带相连，CDFI中高回声区内未见血流信号，玻璃体无回声区内见一强回声带，薄而整齐，凹面向前，后端连接视乳头，(前端可达锯齿缘，)有轻度运动，无后运动，CDFI强回声带可见红蓝伴行的血流信号，与视网膜中央动静脉相连续，玻璃体无回声区内见强回声带呈V字，薄而整齐，凹面向前，后端连接视乳头，(前端可达锯齿缘，)有轻度运动，无后运动，CDFI强回声带可见红蓝伴行的血流信号，与视网膜中央动静脉相连续，玻璃体内见多个弧形高回声带，与球壁相连，不与视盘相连，其凸面均指向玻璃体中轴，呈玫瑰花征，有轻度运动，无后运动，CDFI高回声带可见血流信号，为动脉频谱，视神经位于眼底中央后方，呈带状低回声，CDFI眼球壁无血流信号，视网膜中央动静脉可见。",
            true },
        { "vitreous items in order, B mode", "kjihed", "右", kBMode,
            "右眼轴长mm，晶状体厚mm，虹膜对称，晶状体呈凸透镜样无回声，玻璃体内可见点片状、絮状弱回声，与眼底带状回声不相连，有后运动，玻璃体内可见形态不规则中高回声带，运动度及后运动明显，玻璃体内见不规则不均质中高回声，无明确边界，(一般)不与眼底光带相连，玻璃体无回声区内见一强回声带，薄而整齐，凹面向前，后端连接视乳头，(前端可达锯齿缘，)有轻度运动，无后运动，玻璃体无回声区内见强回声带呈V字，薄而整齐，凹面向前，后端连接视乳头，(前端可达锯齿缘，)有轻度运动，无后运动，玻璃体内见多个弧形高回声带，与球壁相连，不与视盘相连，其凸面均指向玻璃体中轴，呈玫瑰花征，有轻度运动，无后运动，视神经位于眼底中央后方，呈带状低回声。", true },
        { "detachment before the other vitreous items", "eg", "右", kColour,
            "右眼轴长mm，晶状体厚mm，虹膜对称，晶状体呈凸透镜样无回声，玻璃体区域内见长弧形连续光滑的中高回声带，不与眼底相连，运动度大，后运动明显，CDFI中高回声带内未见血流信号，玻璃体内可见形态不规则中高回声带，运动度及后运动明显，CDFI中高回声带内未见血流信号，视神经位于眼底中央后方，呈带状低回声，CDFI眼球壁无血流信号，视网膜中央动静脉可见。", true },
        { "tumour l behind a vitreous item", "ld", "右", kColour,
            "右眼轴长mm，晶状体厚mm，虹膜对称，晶状体呈凸透镜样无回声，玻璃体内可见点片状、絮状弱回声，与眼底带状回声不相连，有后运动，玻璃体内见一mmXmmXmm与眼底相连的不规则高回声团块，回声不均，CDFI其内可见红蓝伴行的血流信号，与视网膜中央动静脉相连续，视神经位于眼底中央后方，呈带状低回声，CDFI眼球壁无血流信号，视网膜中央动静脉可见。", true },
        { "tumour m over l", "dlm", "左", kColour, "左眼轴长mm，晶状体厚mm，虹膜对称，晶状体呈凸透镜样无回声，玻璃体内可见点片状、絮状弱回声，与眼底带状回声不相连，有后运动，玻璃体内见一mmXmmXmm与眼球后壁相连的蘑菇样实性团块，表面光滑，前方回声高，后方逐渐衰减，CDFI其内血流信号丰富，呈动脉动频谱，与睫后短动脉相延续，视神经位于眼底中央后方，呈带状低回声，CDFI眼球壁无血流信号，视网膜中央动静脉可见。", true },
        { "tumour m, B mode", "dm", "左", kBMode, "左眼轴长mm，晶状体厚mm，虹膜对称，晶状体呈凸透镜样无回声，玻璃体内可见点片状、絮状弱回声，与眼底带状回声不相连，有后运动，玻璃体内见一mmXmmXmm与眼球后壁相连的蘑菇样实性团块，表面光滑，前方回声高，后方逐渐衰减，视神经位于眼底中央后方，呈带状低回声。", true },
        { "tumour alone: normal vitreous and fundus, no tumour", "m", "右", kColour,
            "右眼轴长mm，晶状体厚mm，虹膜对称，晶状体呈凸透镜样无回声，玻璃体呈无回声，眼底呈光滑带状回声，视神经位于眼底中央后方，呈带状低回声，CDFI眼球壁无血流信号，视网膜中央动静脉可见。", true },
        { "l alone, B mode", "l", "右", kBMode, "右眼轴长mm，晶状体厚mm，虹膜对称，晶状体呈凸透镜样无回声，玻璃体呈无回声，眼底呈光滑带状回声，视神经位于眼底中央后方，呈带状低回声。", true },
    };
    // clang-format on
    expectRule(catalogue::eye(), cases);
}

// ---------------------------------------------------------------- 右睾丸 / 左睾丸

TEST(SuperficialCatalogue, TestisRule)
{
    // clang-format off
    const RuleCase cases[] = {
        { "right hydrocele, example", "b", "右", kColour, "右侧睾丸大小形态正常，包膜完整，实质回声细密均匀，内未见明显异常回声，附睾头大小形态正常，内未见明显占位性回声，鞘膜腔内见无回声区，最宽达mm。", false },
        { "hydrocele, B mode reads the same", "b", "右", kBMode, "右侧睾丸大小形态正常，包膜完整，实质回声细密均匀，内未见明显异常回声，附睾头大小形态正常，内未见明显占位性回声，鞘膜腔内见无回声区，最宽达mm。", false },
        { "left, nothing checked", "", "左", kColour, "左侧睾丸大小形态正常，包膜完整，实质回声细密均匀，内未见明显异常回声，附睾头大小形态正常，内未见明显占位性回声。", false },
        { "both sides", "b", "双", kColour, "双侧睾丸大小形态正常，包膜完整，实质回声细密均匀，内未见明显异常回声，附睾头大小形态正常，内未见明显占位性回声，鞘膜腔内见无回声区，最宽达mm。", false },
        { "orchitis", "a", "右", kColour, "右侧睾丸增大，大小mmXmmXmm，包膜完整，内部回声不均匀，可见多个形态不规则片状回声减低区，CDFI睾丸内可见丰富彩色血流信号，PW呈高速低阻血流，附睾头大小形态正常，内未见明显占位性回声。", true },
        { "orchitis, B mode", "a", "左", kBMode, "左侧睾丸增大，大小mmXmmXmm，包膜完整，内部回声不均匀，可见多个形态不规则片状回声减低区，附睾头大小形态正常，内未见明显占位性回声。", true },
        { "torsion over orchitis", "ac", "右", kColour, "右侧睾丸稍增大，大小mmXmmXmm，包膜完整，内部回声减低，可见多个形态不规则片状回声减低区，CDFI睾丸及附睾内未见血流信号，鞘膜腔内见少量无回声区包绕睾丸。", true },
        { "torsion, B mode", "c", "双", kBMode, "双侧睾丸稍增大，大小mmXmmXmm，包膜完整，内部回声减低，可见多个形态不规则片状回声减低区，鞘膜腔内见少量无回声区包绕睾丸。", true },
        { "hydrocele over the torsion sheath", "cb", "右", kColour, "右侧睾丸稍增大，大小mmXmmXmm，包膜完整，内部回声减低，可见多个形态不规则片状回声减低区，CDFI睾丸及附睾内未见血流信号，鞘膜腔内见无回声区，最宽达mm。", true },
        { "epididymitis names the side", "d", "左", kColour, "左侧睾丸大小形态正常，包膜完整，实质回声细密均匀，内未见明显异常回声，左附睾增大，以头尾部为重，表面尚光滑，头尾部实质回声减低不均，CDFI附睾内低回声区可见丰富彩色血流信号，PW呈高速低阻血流。", true },
        { "epididymitis, both sides", "d", "双", kBMode, "双侧睾丸大小形态正常，包膜完整，实质回声细密均匀，内未见明显异常回声，双附睾增大，以头尾部为重，表面尚光滑，头尾部实质回声减低不均。", true },
        { "epididymitis after torsion", "dc", "右", kColour,
            "右侧睾丸稍增大，大小mmXmmXmm，包膜完整，内部回声减低，可见多个形态不规则片状回声减低区，CDFI睾丸及附睾内未见血流信号，右附睾增大，以头尾部为重，表面尚光滑，头尾部实质回声减低不均，CDFI附睾内低回声区可见丰富彩色血流信号，PW呈高速低阻血流，鞘膜腔内见少量无回声区包绕睾丸。", true },
        { "varicocele", "e", "右", kColour, "右侧睾丸大小形态正常，包膜完整，实质回声细密均匀，内未见明显异常回声，附睾头大小形态正常，内未见明显占位性回声，精索走行区见多发迂曲管状无回声，内径≥2mm，CDFI无回声内见彩色血流信号。", true },
        { "everything, B mode", "edcba", "双", kBMode,
            "双侧睾丸稍增大，大小mmXmmXmm，包膜完整，内部回声减低，可见多个形态不规则片状回声减低区，双附睾增大，以头尾部为重，表面尚光滑，头尾部实质回声减低不均，鞘膜腔内见无回声区，最宽达mm，精索走行区见多发迂曲管状无回声，内径≥2mm。", true },
    };
    // clang-format on
    expectRule(catalogue::testis(), cases);
}

// ---------------------------------------------------------------- 体表检查

TEST(SuperficialCatalogue, BodySurfaceRule)
{
    // clang-format off
    const RuleCase cases[] = {
        { "a", "a", "", kColour, "皮下mm处见一椭圆形低回声结节，大小mmXmmXmm，边界清楚，表面光滑，内部回声尚均，中央回声略高周边回声略低，可见类似肾门样结构，CDFI结节内及门区未见明显血流信号。//CDFI结节内见点状血流信号，结节门区可见点条状血流信号，Vmax4.2±0.21cm/s，RI0.50±0.03。", true },
        { "a, B mode", "a", "", kBMode, "皮下mm处见一椭圆形低回声结节，大小mmXmmXmm，边界清楚，表面光滑，内部回声尚均，中央回声略高周边回声略低，可见类似肾门样结构。", true },
        { "c shares the clause of a, list order", "ca", "", kColour, "皮下mm处见一椭圆形低回声结节，大小mmXmmXmm，边界清楚，表面光滑，内部回声尚均，中央回声略高周边回声略低，可见类似肾门样结构，CDFI结节内及门区未见明显血流信号。//CDFI结节内见点状血流信号，结节门区可见点条状血流信号，Vmax4.2±0.21cm/s，RI0.50±0.03。皮下mm处见一椭圆形低回声结节，大小mmXmmXmm，边界清楚，表面欠光滑，内部回声欠均，中央回声略高周边回声略低，可见类似肾门样结构，CDFI结节内及门区未见明显血流信号。//CDFI结节内见点状血流信号，结节门区可见点条状血流信号，Vmax4.2±0.21cm/s，RI0.50±0.03。", true },
        { "f shares the description of e", "fe", "", kColour, "皮下mm处见一椭圆形低回声结节，大小mmXmmXmm，边界清楚，表面光滑，隐约可见包膜，中央回声略高周边回声极低而均匀，可见类似肾门样结构，CDFI内部血流信号极丰富，可见门区进入的动脉分支向结节内四周放射，支尖大多未达包膜区，Vmax13.0±0.90cm/s，RI0.73±0.04。皮下mm处见一椭圆形低回声结节，大小mmXmmXmm，边界清楚，表面光滑，隐约可见包膜，中央回声略高周边回声极低而均匀，可见类似肾门样结构，CDFI内部血流信号极丰富，可见门区进入的动脉分支向结节内四周爪样放射，支尖大多到达包膜区，Vmax13.1±1.02cm/s，RI0.8±0.03。", true },
        { "h alone has no clause and states nothing", "h", "", kColour, "膝关节滑车软骨厚度正常/变薄/厚薄不均/局部缺损，内呈均匀弱回声/内部回声增强，软骨表面回声变模糊，关节腔无积液/积液厚mm，内外侧半月板无突出/向外突出mm，半月板内部回声连续/内见裂隙样低回声/内见一mmXmm无回声区伴后方回声增强，膝关节边缘骨皮质规整/见mmXmm骨皮质突起(骨赘)。", false },
        { "h with another item", "zh", "", kBMode, "膝关节滑车软骨厚度正常/变薄/厚薄不均/局部缺损，内呈均匀弱回声/内部回声增强，软骨表面回声变模糊，关节腔无积液/积液厚mm，内外侧半月板无突出/向外突出mm，半月板内部回声连续/内见裂隙样低回声/内见一mmXmm无回声区伴后方回声增强，膝关节边缘骨皮质规整/见mmXmm骨皮质突起(骨赘)。乳头后方可见以乳头为中心的近似扇形分布的不均质低回声组织，边缘不清，最厚处约mm，其深部为胸大肌。", true },
        { "the digit markers", "210", "", kColour, "腹股沟区肿物扫查见皮下mm处一mmXmmXmm囊实混合性包块，位于腹股沟韧带上方，呈囊袋状，内可见肠管蠕动、液体气体回声，用力鼓肚增腹压时可见其内容物增多，有一通道与腹腔相通，其内口位于腹股沟韧带中点外侧，CDFI可见腹壁下动脉绕行于包块后内侧，包块内肠管壁可探及少许斑点状血流信号。腹股沟区肿物扫查见皮下mm处一mmXmmXmm囊实混合性包块，位于腹股沟韧带上方，呈囊袋状，内可见肠管蠕动、液体气体回声，用力鼓肚增腹压时可见其内容物增多，有一通道与腹腔相通，其内口位于腹股沟韧带中点内侧，CDFI可见腹壁下动脉绕行于包块外侧，包块内肠管壁可探及少许斑点状血流信号。大腿根部腹股沟区肿物扫查见皮下mm处一mmXmmXmm囊实混合性包块，位于腹股沟韧带下方，股静脉内上方，呈囊袋状，内偶见肠管蠕动，CDFI可见包块位于股静脉内上方，包块内容物可探及少许斑点状血流信号。", true },
        { "nothing checked", "", "", kColour, "", false },
        { "every item, B mode", "210zyxwvutsrqponmlkjihgfedcba", "", kBMode,
            "皮下mm处见一椭圆形低回声结节，大小mmXmmXmm，边界清楚，表面光滑，内部回声尚均，中央回声略高周边回声略低，可见类似肾门样结构。皮下mm处见一类圆形低回声结节，大小mmXmmXmm，边界清楚，表面光滑，内部呈均质细点状弱回声，可见类似肾门样结构。皮下mm处见一椭圆形低回声结节，大小mmXmmXmm，边界清楚，表面欠光滑，内部回声欠均，中央回声略高周边回声略低，可见类似肾门样结构。皮下mm处见一椭圆形低回声结节，大小mmXmmXmm，边界清楚欠规则，内部回声较低且不均，可见散在点状强回声/不规则液性暗区。皮下mm处见一椭圆形低回声结节，大小mmXmmXmm，边界清楚，表面光滑，隐约可见包膜，中央回声略高周边回声极低而均匀，可见类似肾门样结构。皮下mm处见一椭圆形低回声结节，大小mmXmmXmm，边界清楚，表面光滑，隐约可见包膜，中央回声略高周边回声极低而均匀，可见类似肾门样结构。皮下mm处见一近圆形形态不规整低回声结节，大小mmXmmXmm，边界不光滑，被膜断续可见，内部回声较低，可见类似肾门样结构。膝关节滑车软骨厚度正常/变薄/厚薄不均/局部缺损，内呈均匀弱回声/内部回声增强，软骨表面回声变模糊，关节腔无积液/积液厚mm，内外侧半月板无突出/向外突出mm，半月板内部回声连续/内见裂隙样低回声/内见一mmXmm无回声区伴后方回声增强，膝关节边缘骨皮质规整/见mmXmm骨皮质突起(骨赘)。髌骨上方皮下mm处见一mmXmmXmm囊性无回声区，囊壁清晰光滑/囊壁滑膜增厚呈低回声结节状或绒毛状在无回声区内飘动，囊内容物透声好/囊腔内见一mmXmm可移动高回声游离体。腘窝皮下mm处见一圆形或者椭圆形囊性无回声区，大小mmXmmXmm，囊壁清晰光滑，囊内容物透声好，可/未见囊肿有蒂状管道与深部膝关节腔相连。皮下mm处见一椭圆形无回声区，大小mmXmmXmm，边界清楚，壁薄无搏动，后方回声增强。皮下mm处见一类圆形高/等/低回声肿物，大小mmXmmXmm，边界清楚，有完整包膜，内部可见散在分布或交织的线样、短线样强回声，活动度大，挤压可变形。皮下mm处见一形态不规则肿物，大小mmXmmXmm，边界尚清，团块内可见点、条状及迂曲管状无回声，呈蜂窝状。皮下mm处见一类圆形低回肿物，大小mmXmmXmm，与周围组织分界清晰，有包膜，内部回声分布均匀。皮下mm处见一不均质中高回声肿物，大小mmXmmXmm，边界不清，无包膜，内部条索样高低回声相间。皮下mm处见一类圆形低回肿物，大小mmXmmXmm，有包膜，边界清晰光滑，内部呈均质低回声，后方回声无增强，（肿物长轴两端可见逐渐变细的鼠尾状低回声带）。皮下mm处见一类圆形低回肿物，大小mmXmmXmm，有包膜，边界清晰光滑，内部呈均质低回声，（发生坏死出血时内见小的低回声暗区），后方回声增强，（肿物长轴两端可见逐渐变细的鼠尾状低回声带）。皮下见一与表皮相接的类圆形肿物，大小mmXmmXmm，边界清晰光滑有完整包膜，内部呈不均匀密集点状回声，加压见内部光点流动，后方回声增强。皮下mm处见一类圆形低/无回声肿物，大小mmXmmXmm，壁薄边界清晰，内部回声不均，（典型的呈洋葱皮样层状改变），加压见内部光点流动，后方回声增强。皮下mm处见一类圆形博动性囊样无回声区通过一欠光滑窦道与其旁的动脉相通，无回声区大小mmXmmXmm，囊壁为周围组织，内见细小流沙样回声随动脉博动而往返流动。皮下软组织肿胀回声减低不均，组织层次欠清，皮下脂肪小叶被不规则裂隙样弱回声带包绕呈弥漫性实性岛状回声，呈铺路石征，病变区与正常组织分界不清。皮下mm处见一不规则不均质低/弱回声区，边界模糊/边界清晰/壁厚而毛糙，大小mmXmmXmm，加压压痛明显，可见内部光点流动，后方回声稍增强，周边软组织肿胀不均。皮下mm处见一不均质低回声区，大小mmXmmXmm，边界尚清。皮下层明显增厚，内可见不规则条形无回声，管径不一，呈蛇行状广泛分布于皮下层。乳头后方可见以乳头为中心的盘状低回声组织，无包膜，内部回声欠均呈粗大条状或斑片状，厚约4—13mm，其深部为胸大肌，界限分明。乳头后方可见以乳头为中心的近似扇形分布的不均质低回声组织，边缘不清，最厚处约mm，其深部为胸大肌。腹股沟区肿物扫查见皮下mm处一mmXmmXmm囊实混合性包块，位于腹股沟韧带上方，呈囊袋状，内可见肠管蠕动、液体气体回声，用力鼓肚增腹压时可见其内容物增多，有一通道与腹腔相通，其内口位于腹股沟韧带中点外侧。腹股沟区肿物扫查见皮下mm处一mmXmmXmm囊实混合性包块，位于腹股沟韧带上方，呈囊袋状，内可见肠管蠕动、液体气体回声，用力鼓肚增腹压时可见其内容物增多，有一通道与腹腔相通，其内口位于腹股沟韧带中点内侧。大腿根部腹股沟区肿物扫查见皮下mm处一mmXmmXmm囊实混合性包块，位于腹股沟韧带下方，股静脉内上方，呈囊袋状，内偶见肠管蠕动。", true },
    };
    // clang-format on
    expectRule(catalogue::bodySurface(), cases);
}

// Every item's clause, in colour-Doppler and B mode, item by item.
TEST(SuperficialCatalogue, BodySurfaceItemTexts)
{
    // This local ItemCase hides test::ItemCase; here each marker carries its expected colour and
    // B-mode texts instead of a list index.
    struct ItemCase {
        std::string_view marker;
        // Colour text; for a, c and m it holds two alternative CDFI readings joined by //, kept
        // exactly as written.
        std::string_view colour;
        // B-mode text: the colour text with its CDFI and PW part cut and a full stop after the
        // description. h has no such part and reads the same in both modes.
        std::string_view bMode;
    };
    // clang-format off
    const ItemCase cases[] = {
        { "a", "皮下mm处见一椭圆形低回声结节，大小mmXmmXmm，边界清楚，表面光滑，内部回声尚均，中央回声略高周边回声略低，可见类似肾门样结构，CDFI结节内及门区未见明显血流信号。//CDFI结节内见点状血流信号，结节门区可见点条状血流信号，Vmax4.2±0.21cm/s，RI0.50±0.03。", "皮下mm处见一椭圆形低回声结节，大小mmXmmXmm，边界清楚，表面光滑，内部回声尚均，中央回声略高周边回声略低，可见类似肾门样结构。" },
        { "b", "皮下mm处见一类圆形低回声结节，大小mmXmmXmm，边界清楚，表面光滑，内部呈均质细点状弱回声，可见类似肾门样结构，CDFI结节内见小点状血流信号，结节门区偶见点条状血流信号，Vmax8.1±0.29cm/s，RI0.52±0.03。", "皮下mm处见一类圆形低回声结节，大小mmXmmXmm，边界清楚，表面光滑，内部呈均质细点状弱回声，可见类似肾门样结构。" },
        { "c", "皮下mm处见一椭圆形低回声结节，大小mmXmmXmm，边界清楚，表面欠光滑，内部回声欠均，中央回声略高周边回声略低，可见类似肾门样结构，CDFI结节内及门区未见明显血流信号。//CDFI结节内见点状血流信号，结节门区可见点条状血流信号，Vmax4.2±0.21cm/s，RI0.50±0.03。", "皮下mm处见一椭圆形低回声结节，大小mmXmmXmm，边界清楚，表面欠光滑，内部回声欠均，中央回声略高周边回声略低，可见类似肾门样结构。" },
        { "d", "皮下mm处见一椭圆形低回声结节，大小mmXmmXmm，边界清楚欠规则，内部回声较低且不均，可见散在点状强回声/不规则液性暗区，CDFI结节内未见血流信号。", "皮下mm处见一椭圆形低回声结节，大小mmXmmXmm，边界清楚欠规则，内部回声较低且不均，可见散在点状强回声/不规则液性暗区。" },
        { "e", "皮下mm处见一椭圆形低回声结节，大小mmXmmXmm，边界清楚，表面光滑，隐约可见包膜，中央回声略高周边回声极低而均匀，可见类似肾门样结构，CDFI内部血流信号极丰富，可见门区进入的动脉分支向结节内四周放射，支尖大多未达包膜区，Vmax13.0±0.90cm/s，RI0.73±0.04。", "皮下mm处见一椭圆形低回声结节，大小mmXmmXmm，边界清楚，表面光滑，隐约可见包膜，中央回声略高周边回声极低而均匀，可见类似肾门样结构。" },
        { "f", "皮下mm处见一椭圆形低回声结节，大小mmXmmXmm，边界清楚，表面光滑，隐约可见包膜，中央回声略高周边回声极低而均匀，可见类似肾门样结构，CDFI内部血流信号极丰富，可见门区进入的动脉分支向结节内四周爪样放射，支尖大多到达包膜区，Vmax13.1±1.02cm/s，RI0.8±0.03。", "皮下mm处见一椭圆形低回声结节，大小mmXmmXmm，边界清楚，表面光滑，隐约可见包膜，中央回声略高周边回声极低而均匀，可见类似肾门样结构。" },
        { "g", "皮下mm处见一近圆形形态不规整低回声结节，大小mmXmmXmm，边界不光滑，被膜断续可见，内部回声较低，可见类似肾门样结构，CDFI结节内中央及周边血流信号都丰富，门区小动脉可见，Vmax9.0±0.28cm/s，RI0.66±0.03。", "皮下mm处见一近圆形形态不规整低回声结节，大小mmXmmXmm，边界不光滑，被膜断续可见，内部回声较低，可见类似肾门样结构。" },
        { "h", "膝关节滑车软骨厚度正常/变薄/厚薄不均/局部缺损，内呈均匀弱回声/内部回声增强，软骨表面回声变模糊，关节腔无积液/积液厚mm，内外侧半月板无突出/向外突出mm，半月板内部回声连续/内见裂隙样低回声/内见一mmXmm无回声区伴后方回声增强，膝关节边缘骨皮质规整/见mmXmm骨皮质突起(骨赘)。", "膝关节滑车软骨厚度正常/变薄/厚薄不均/局部缺损，内呈均匀弱回声/内部回声增强，软骨表面回声变模糊，关节腔无积液/积液厚mm，内外侧半月板无突出/向外突出mm，半月板内部回声连续/内见裂隙样低回声/内见一mmXmm无回声区伴后方回声增强，膝关节边缘骨皮质规整/见mmXmm骨皮质突起(骨赘)。" },
        { "i", "髌骨上方皮下mm处见一mmXmmXmm囊性无回声区，囊壁清晰光滑/囊壁滑膜增厚呈低回声结节状或绒毛状在无回声区内飘动，囊内容物透声好/囊腔内见一mmXmm可移动高回声游离体，CDFI囊壁未见血流信号/可见点条状血流信号。", "髌骨上方皮下mm处见一mmXmmXmm囊性无回声区，囊壁清晰光滑/囊壁滑膜增厚呈低回声结节状或绒毛状在无回声区内飘动，囊内容物透声好/囊腔内见一mmXmm可移动高回声游离体。" },
        { "j", "腘窝皮下mm处见一圆形或者椭圆形囊性无回声区，大小mmXmmXmm，囊壁清晰光滑，囊内容物透声好，可/未见囊肿有蒂状管道与深部膝关节腔相连，CDFI无回声区未见血流信号。", "腘窝皮下mm处见一圆形或者椭圆形囊性无回声区，大小mmXmmXmm，囊壁清晰光滑，囊内容物透声好，可/未见囊肿有蒂状管道与深部膝关节腔相连。" },
        { "k", "皮下mm处见一椭圆形无回声区，大小mmXmmXmm，边界清楚，壁薄无搏动，后方回声增强，CDFI无回声区内未见血流信号。", "皮下mm处见一椭圆形无回声区，大小mmXmmXmm，边界清楚，壁薄无搏动，后方回声增强。" },
        { "l", "皮下mm处见一类圆形高/等/低回声肿物，大小mmXmmXmm，边界清楚，有完整包膜，内部可见散在分布或交织的线样、短线样强回声，活动度大，挤压可变形，CDFI未见明显血流信号。", "皮下mm处见一类圆形高/等/低回声肿物，大小mmXmmXmm，边界清楚，有完整包膜，内部可见散在分布或交织的线样、短线样强回声，活动度大，挤压可变形。" },
        { "m", "皮下mm处见一形态不规则肿物，大小mmXmmXmm，边界尚清，团块内可见点、条状及迂曲管状无回声，呈蜂窝状，CDFI肿物内偶见血流信号。//CDFI肿物内血流信号丰富。", "皮下mm处见一形态不规则肿物，大小mmXmmXmm，边界尚清，团块内可见点、条状及迂曲管状无回声，呈蜂窝状。" },
        { "n", "皮下mm处见一类圆形低回肿物，大小mmXmmXmm，与周围组织分界清晰，有包膜，内部回声分布均匀，CDFI肿物内无血流信号。", "皮下mm处见一类圆形低回肿物，大小mmXmmXmm，与周围组织分界清晰，有包膜，内部回声分布均匀。" },
        { "o", "皮下mm处见一不均质中高回声肿物，大小mmXmmXmm，边界不清，无包膜，内部条索样高低回声相间，CDFI肿物内无血流信号。", "皮下mm处见一不均质中高回声肿物，大小mmXmmXmm，边界不清，无包膜，内部条索样高低回声相间。" },
        { "p", "皮下mm处见一类圆形低回肿物，大小mmXmmXmm，有包膜，边界清晰光滑，内部呈均质低回声，后方回声无增强，（肿物长轴两端可见逐渐变细的鼠尾状低回声带），CDFI肿物内可见少许血流信号。", "皮下mm处见一类圆形低回肿物，大小mmXmmXmm，有包膜，边界清晰光滑，内部呈均质低回声，后方回声无增强，（肿物长轴两端可见逐渐变细的鼠尾状低回声带）。" },
        { "q", "皮下mm处见一类圆形低回肿物，大小mmXmmXmm，有包膜，边界清晰光滑，内部呈均质低回声，（发生坏死出血时内见小的低回声暗区），后方回声增强，（肿物长轴两端可见逐渐变细的鼠尾状低回声带），CDFI肿物内可见少许血流信号。", "皮下mm处见一类圆形低回肿物，大小mmXmmXmm，有包膜，边界清晰光滑，内部呈均质低回声，（发生坏死出血时内见小的低回声暗区），后方回声增强，（肿物长轴两端可见逐渐变细的鼠尾状低回声带）。" },
        { "r", "皮下见一与表皮相接的类圆形肿物，大小mmXmmXmm，边界清晰光滑有完整包膜，内部呈不均匀密集点状回声，加压见内部光点流动，后方回声增强，CDFI肿物内部无血流信号。", "皮下见一与表皮相接的类圆形肿物，大小mmXmmXmm，边界清晰光滑有完整包膜，内部呈不均匀密集点状回声，加压见内部光点流动，后方回声增强。" },
        { "s", "皮下mm处见一类圆形低/无回声肿物，大小mmXmmXmm，壁薄边界清晰，内部回声不均，（典型的呈洋葱皮样层状改变），加压见内部光点流动，后方回声增强，CDFI肿物内部无血流信号。", "皮下mm处见一类圆形低/无回声肿物，大小mmXmmXmm，壁薄边界清晰，内部回声不均，（典型的呈洋葱皮样层状改变），加压见内部光点流动，后方回声增强。" },
        { "t", "皮下mm处见一类圆形博动性囊样无回声区通过一欠光滑窦道与其旁的动脉相通，无回声区大小mmXmmXmm，囊壁为周围组织，内见细小流沙样回声随动脉博动而往返流动，CDFI见囊腔内呈红蓝相间的涡流，窦道内见鲜亮的红色和蓝色交替血流束，PW窦道内呈往返交替的血流频谱。", "皮下mm处见一类圆形博动性囊样无回声区通过一欠光滑窦道与其旁的动脉相通，无回声区大小mmXmmXmm，囊壁为周围组织，内见细小流沙样回声随动脉博动而往返流动。" },
        { "u", "皮下软组织肿胀回声减低不均，组织层次欠清，皮下脂肪小叶被不规则裂隙样弱回声带包绕呈弥漫性实性岛状回声，呈铺路石征，病变区与正常组织分界不清，CDFI病灶内部及周边血流信号增多。", "皮下软组织肿胀回声减低不均，组织层次欠清，皮下脂肪小叶被不规则裂隙样弱回声带包绕呈弥漫性实性岛状回声，呈铺路石征，病变区与正常组织分界不清。" },
        { "v", "皮下mm处见一不规则不均质低/弱回声区，边界模糊/边界清晰/壁厚而毛糙，大小mmXmmXmm，加压压痛明显，可见内部光点流动，后方回声稍增强，周边软组织肿胀不均，CDFI病灶内未探及血流信号，周边软组织血流信号增多。", "皮下mm处见一不规则不均质低/弱回声区，边界模糊/边界清晰/壁厚而毛糙，大小mmXmmXmm，加压压痛明显，可见内部光点流动，后方回声稍增强，周边软组织肿胀不均。" },
        { "w", "皮下mm处见一不均质低回声区，大小mmXmmXmm，边界尚清，CDFI病灶内未探及血流信号，周边软组织偶见血流信号。", "皮下mm处见一不均质低回声区，大小mmXmmXmm，边界尚清。" },
        { "x", "皮下层明显增厚，内可见不规则条形无回声，管径不一，呈蛇行状广泛分布于皮下层，CDFI未见血流信号。", "皮下层明显增厚，内可见不规则条形无回声，管径不一，呈蛇行状广泛分布于皮下层。" },
        { "y", "乳头后方可见以乳头为中心的盘状低回声组织，无包膜，内部回声欠均呈粗大条状或斑片状，厚约4—13mm，其深部为胸大肌，界限分明，CDFI未见血流信号。", "乳头后方可见以乳头为中心的盘状低回声组织，无包膜，内部回声欠均呈粗大条状或斑片状，厚约4—13mm，其深部为胸大肌，界限分明。" },
        { "z", "乳头后方可见以乳头为中心的近似扇形分布的不均质低回声组织，边缘不清，最厚处约mm，其深部为胸大肌，CDFI未见血流信号。", "乳头后方可见以乳头为中心的近似扇形分布的不均质低回声组织，边缘不清，最厚处约mm，其深部为胸大肌。" },
        { "0", "腹股沟区肿物扫查见皮下mm处一mmXmmXmm囊实混合性包块，位于腹股沟韧带上方，呈囊袋状，内可见肠管蠕动、液体气体回声，用力鼓肚增腹压时可见其内容物增多，有一通道与腹腔相通，其内口位于腹股沟韧带中点外侧，CDFI可见腹壁下动脉绕行于包块后内侧，包块内肠管壁可探及少许斑点状血流信号。", "腹股沟区肿物扫查见皮下mm处一mmXmmXmm囊实混合性包块，位于腹股沟韧带上方，呈囊袋状，内可见肠管蠕动、液体气体回声，用力鼓肚增腹压时可见其内容物增多，有一通道与腹腔相通，其内口位于腹股沟韧带中点外侧。" },
        { "1", "腹股沟区肿物扫查见皮下mm处一mmXmmXmm囊实混合性包块，位于腹股沟韧带上方，呈囊袋状，内可见肠管蠕动、液体气体回声，用力鼓肚增腹压时可见其内容物增多，有一通道与腹腔相通，其内口位于腹股沟韧带中点内侧，CDFI可见腹壁下动脉绕行于包块外侧，包块内肠管壁可探及少许斑点状血流信号。", "腹股沟区肿物扫查见皮下mm处一mmXmmXmm囊实混合性包块，位于腹股沟韧带上方，呈囊袋状，内可见肠管蠕动、液体气体回声，用力鼓肚增腹压时可见其内容物增多，有一通道与腹腔相通，其内口位于腹股沟韧带中点内侧。" },
        { "2", "大腿根部腹股沟区肿物扫查见皮下mm处一mmXmmXmm囊实混合性包块，位于腹股沟韧带下方，股静脉内上方，呈囊袋状，内偶见肠管蠕动，CDFI可见包块位于股静脉内上方，包块内容物可探及少许斑点状血流信号。", "大腿根部腹股沟区肿物扫查见皮下mm处一mmXmmXmm囊实混合性包块，位于腹股沟韧带下方，股静脉内上方，呈囊袋状，内偶见肠管蠕动。" },
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.marker));
        // The side is empty because no body surface clause names one. Each single clause ends in
        // its own full stop, the same form the rule tables join one after another.
        EXPECT_EQ(catalogue::bodySurface().findings(c.marker, "", true).text, c.colour);
        EXPECT_EQ(catalogue::bodySurface().findings(c.marker, "", false).text, c.bMode);
    }
}
