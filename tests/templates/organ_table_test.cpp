/*
 * Checks the organ table and the marker alphabet that list items map to. Captions and box numbers
 * must find the same rows, and organ numbers must run densely in table order. List sizes must
 * agree with the catalogues and fit within the alphabet, and each of the 63 markers must sit at a
 * fixed position.
 */
#include "templates/catalogue.h"
#include "templates/markers.h"
#include "templates/organ_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace hc::templates;

// Each caption must find its row, and looking that row up again by box number must give the very
// same row pointer.
TEST(OrganTable, CaptionsNameEveryBoxIncludingTheEffusions)
{
    struct Case {
        std::string_view caption;
        int box;
        std::string_view stem;
    };
    const Case cases[] = {
        { "右肾", kRightKidney, "右肾选择框" },
        { "测排卵", kOvulation, "排卵选择框" },
        { "右腿血管", kRightLeg, "右腿选择框" },
        { "体表检查", kBodySurface, "体表选择框" },
        { "胸腔积液", kPleuralEffusionBox, "胸水选择框" },
        { "腹腔积液", kAscitesBox, "腹水选择框" },
    };
    for (const Case& c : cases) {
        const OrganRow* row = organByCaption(c.caption);
        ASSERT_NE(row, nullptr) << c.caption;
        EXPECT_EQ(row->box, c.box) << c.caption;
        EXPECT_EQ(row->stem, c.stem) << c.caption;
        EXPECT_EQ(organRow(c.box), row) << c.caption;
    }
    EXPECT_EQ(organByCaption("右腿"), nullptr); // the stem is not a caption
    // The table has 34 rows, yet 33 and 34 name no box, so the row count is not the highest box
    // number; 0 is not a box either.
    EXPECT_EQ(organRow(33), nullptr);
    EXPECT_EQ(organRow(34), nullptr);
    EXPECT_EQ(organRow(0), nullptr);
}

// Rows for which isOrganNumber holds must appear in table order as 1, 2, 3 and so on, ending at
// kLastOrgan; other rows are left out of the count.
TEST(OrganTable, NumbersAreDenseAndCaptionsAndStemsUnique)
{
    std::set<std::string_view> captions;
    std::set<std::string_view> stems;
    int number = 0;
    for (const OrganRow& row : organTable()) {
        if (isOrganNumber(row.box)) {
            // Pre-increment means the first organ row must carry 1 and the next 2, so a gap or a
            // swap fails here.
            EXPECT_EQ(row.box, ++number);
        }
        captions.insert(row.caption);
        stems.insert(row.stem);
    }
    EXPECT_EQ(number, kLastOrgan);
    EXPECT_EQ(organTable().size(), 34u);
    // The sets reach 34, the row count, only if no caption and no stem repeats.
    EXPECT_EQ(captions.size(), 34u);
    EXPECT_EQ(stems.size(), 34u);
}

// The organ table's list sizes and the catalogues' lists must agree, or items
// would map to the wrong markers. Catalogues still without a list are skipped.
TEST(OrganTable, ListSizesMatchTheCatalogues)
{
    for (const OrganRow& row : organTable()) {
        const OrganCatalogue* catalogue = catalogueOf(row.box);
        if (row.listSize == 0) {
            EXPECT_TRUE(catalogue == nullptr || catalogue->diseases.empty()) << row.caption;
            continue;
        }
        ASSERT_NE(catalogue, nullptr) << row.caption;
        if (!catalogue->diseases.empty()) {
            EXPECT_EQ(static_cast<int>(catalogue->diseases.size()), row.listSize) << row.caption;
        }
        // Each item needs its own marker, so a list may not be longer than the alphabet.
        EXPECT_LE(row.listSize, kMarkerCount) << row.caption;
    }
}

TEST(MarkerAlphabet, SixtyThreeDistinctOneCharacterMarkers)
{
    const auto markers = markerAlphabet();
    ASSERT_EQ(markers.size(), 63u);
    EXPECT_EQ(std::set<std::string_view>(markers.begin(), markers.end()).size(), 63u);
    for (int item = 1; item <= 53; ++item)
        EXPECT_EQ(markerOf(item).size(), 1u) << item;
    for (int item = 54; item <= 63; ++item)
        EXPECT_EQ(markerOf(item).size(), 2u) << item; // one Greek letter in UTF-8
}

// Letters take 1 to 26, digits 27 to 36, punctuation 37 to 53 and Greek letters 54 to 63. The
// Greek run is not consecutive in the alphabet: θ at 61 is followed by λ at 62.
TEST(MarkerAlphabet, PositionsAcrossTheRanges)
{
    const std::pair<int, std::string_view> cases[] = {
        { 1, "a" },
        { 3, "c" },
        { 26, "z" },
        { 27, "0" },
        { 29, "2" },
        { 36, "9" },
        { 37, "~" },
        { 38, "!" },
        { 46, "-" },
        { 52, "/" },
        { 53, "\\" },
        { 54, "α" },
        { 61, "θ" },
        { 62, "λ" },
        { 63, "μ" },
    };
    for (const auto& [item, marker] : cases)
        EXPECT_EQ(markerOf(item), marker) << item;
    // Item numbers are 1-based: 0 and anything past 63 give an empty marker.
    EXPECT_TRUE(markerOf(0).empty());
    EXPECT_TRUE(markerOf(64).empty());
}
