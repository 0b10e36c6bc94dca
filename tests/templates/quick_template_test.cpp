/*
 * Drives the quick template state the way a user would. A right click opens an organ's disease
 * list, and checking items builds a live selection string of markers in check order. Confirming
 * closes the list and ticks the organ when something is selected, and left clicks toggle ticks.
 * Every call changes one QuickState and returns a QuickChange that names the boxes it touched and
 * says whether the list closed or its items changed. Exclusion groups are tested through both left
 * clicks and confirming, since either route ticks an organ.
 */
#include "templates/organ_table.h"
#include "templates/quick_template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

using namespace hc::templates;

namespace {

// Opens organ's list, checks the 1-based items in order and confirms, as a user would.
void checkAndConfirm(QuickState& state, int organ, std::initializer_list<int> items)
{
    // A fatal assertion inside a helper only returns from the helper, so the caller carries on
    // after a failed open; the test is still marked failed.
    ASSERT_TRUE(openDiseaseList(state, organ).has_value());
    // Items are given 1-based like the markers, while setItemChecked takes 0-based indexes.
    for (int item : items)
        setItemChecked(state, item - 1, true);
    // Confirming is what ticks the organ; checking items alone leaves it unticked.
    confirmList(state);
}

// Collects the checked flags of a shown list, so a whole list can be compared with one expected
// vector.
std::vector<bool> checkMarks(const std::vector<ListItem>& items)
{
    std::vector<bool> marks;
    for (const ListItem& item : items)
        marks.push_back(item.checked);
    return marks;
}

// True when box is among the boxes the change names; order and repeats do not matter.
bool reports(const QuickChange& change, int box)
{
    return std::find(change.boxes.begin(), change.boxes.end(), box) != change.boxes.end();
}

} // namespace

TEST(DiseaseList, ConfirmTicksTheOrganAndReopeningShowsTheSameChecks)
{
    QuickState state;
    const auto items = openDiseaseList(state, kLiver);
    ASSERT_TRUE(items.has_value());
    // The liver list has 25 items; indexes 1 and 4 carry the markers b and e.
    ASSERT_EQ(items->size(), 25u);
    EXPECT_EQ((*items)[1].text, "脂肪肝");
    EXPECT_EQ((*items)[4].text, "肝囊肿");
    EXPECT_FALSE(state.ticked[kLiver]) << "opening the list does not tick";

    setItemChecked(state, 1, true);
    setItemChecked(state, 4, true);
    const QuickChange change = confirmList(state);
    EXPECT_TRUE(change.listClosed);
    EXPECT_TRUE(reports(change, kLiver));
    EXPECT_TRUE(state.ticked[kLiver]);
    // Index 1 gives b and index 4 gives e, in the order they were checked.
    EXPECT_EQ(state.selection[kLiver], "be");
    EXPECT_EQ(textColour(state, kLiver), kColourBlue);
    EXPECT_FALSE(state.listOpen);

    const auto again = openDiseaseList(state, kLiver);
    ASSERT_TRUE(again.has_value());
    std::vector<bool> expected(25, false);
    expected[1] = expected[4] = true;
    // Reopening shows the checks that match the saved selection, not a blank list.
    EXPECT_EQ(checkMarks(*again), expected);
}

TEST(DiseaseList, SelectionIsLiveAndKeepsCheckOrder)
{
    QuickState state;
    leftClick(state, kLiver);
    ASSERT_TRUE(openDiseaseList(state, kLiver));

    setItemChecked(state, 2, true);
    setItemChecked(state, 0, true);
    // Index 2 was checked before index 0, so c comes before a: the string keeps check order, not
    // list order.
    EXPECT_EQ(state.selection[kLiver], "ca");
    EXPECT_EQ(textColour(state, kLiver), kColourBlue);

    setItemChecked(state, 2, false);
    // Unchecking removes only that marker and leaves the rest in place.
    EXPECT_EQ(state.selection[kLiver], "a");

    const QuickChange change = setItemChecked(state, 0, false);
    EXPECT_TRUE(reports(change, kLiver));
    EXPECT_EQ(state.selection[kLiver], "");
    // A ticked organ with an empty selection shows black, so the colour of a list organ follows
    // its selection, not the tick alone.
    EXPECT_EQ(textColour(state, kLiver), kColourBlack);
    EXPECT_TRUE(state.ticked[kLiver]) << "item changes leave the tick alone";
    EXPECT_TRUE(state.listOpen);
}

TEST(DiseaseList, ItemsBeyondTwentySixUseDigitMarkers)
{
    QuickState state;
    ASSERT_TRUE(openDiseaseList(state, kBodySurface));
    setItemChecked(state, 28, true); // item 29
    setItemChecked(state, 26, true); // item 27
    // Items 29 and 27 are the third and first digit markers, so the string reads 2 then 0, in
    // check order.
    EXPECT_EQ(state.selection[kBodySurface], "20");
    // Index 29 is one past the last item, so checking it changes nothing.
    EXPECT_TRUE(setItemChecked(state, 29, true).boxes.empty()) << "体表 has 29 items";
}

TEST(DiseaseList, RightClicksAreIgnoredWhileOpenAndOnBoxesWithoutList)
{
    QuickState state;
    ASSERT_TRUE(openDiseaseList(state, kLiver));
    // A second open while a list is shown is refused, and the shown organ stays the liver.
    EXPECT_FALSE(openDiseaseList(state, kGallbladder).has_value());
    EXPECT_EQ(state.currentOrgan, kLiver);
    confirmList(state);

    // Ovulation and the effusion boxes have no list, and 33 and 0 are not boxes. The int casts
    // give the braced list a single element type, so it deduces as an initializer list.
    for (int box : { int(kOvulation), kPleuralEffusionBox, kAscitesBox, 33, 0 })
        EXPECT_FALSE(openDiseaseList(state, box).has_value()) << box;
    // Refused opens leave currentOrgan and listOpen untouched.
    EXPECT_EQ(state.currentOrgan, kLiver);
    EXPECT_FALSE(state.listOpen);
}

TEST(DiseaseList, ConfirmWithoutSelectionKeepsTheTickAsItWas)
{
    // Runs once with the spleen unticked and once ticked; confirming an empty selection must leave
    // either state as it found it.
    for (const bool tickedBefore : { false, true }) {
        QuickState state;
        if (tickedBefore)
            leftClick(state, kSpleen);
        ASSERT_TRUE(openDiseaseList(state, kSpleen));
        const QuickChange change = confirmList(state);
        EXPECT_TRUE(change.listClosed);
        EXPECT_FALSE(state.listOpen);
        EXPECT_EQ(state.ticked[kSpleen], tickedBefore);
    }
}

TEST(DiseaseList, ClearItemsEmptiesTheSelectionButKeepsTickAndList)
{
    QuickState state;
    checkAndConfirm(state, kGallbladder, { 3, 6 });
    ASSERT_TRUE(openDiseaseList(state, kGallbladder));

    // clearItems acts on the list that is currently shown.
    const QuickChange change = clearItems(state);
    EXPECT_TRUE(change.itemsChanged);
    EXPECT_EQ(state.selection[kGallbladder], "");
    EXPECT_EQ(textColour(state, kGallbladder), kColourBlack);
    EXPECT_TRUE(state.ticked[kGallbladder]);
    EXPECT_TRUE(state.listOpen);
    // The gallbladder list has 15 items, all unchecked after clearing.
    EXPECT_EQ(checkMarks(diseaseList(state)), std::vector<bool>(15, false));
}

TEST(DiseaseList, UntickingTheShownOrganUnchecksItsItemsAndLeavesTheListOpen)
{
    QuickState state;
    checkAndConfirm(state, kPancreas, { 1 });
    ASSERT_TRUE(openDiseaseList(state, kPancreas));
    setItemChecked(state, 4, true);

    // Unticking the organ whose list is shown empties its whole selection, including item 4, which
    // was checked after the confirm. It unchecks the list but keeps it open.
    const QuickChange change = leftClick(state, kPancreas);
    EXPECT_TRUE(change.itemsChanged);
    EXPECT_FALSE(change.listClosed);
    EXPECT_FALSE(state.ticked[kPancreas]);
    EXPECT_EQ(state.selection[kPancreas], "");
    EXPECT_TRUE(state.listOpen);
    EXPECT_EQ(checkMarks(diseaseList(state)), std::vector<bool>(10, false));
}

TEST(LeftClick, TickKeepsSelectionAndUntickClearsIt)
{
    QuickState state;
    ASSERT_TRUE(openDiseaseList(state, kStomach));
    // Items can be checked on an organ that is not ticked; the selection is kept live.
    setItemChecked(state, 0, true); // live selection on an unticked organ
    leftClick(state, kStomach);
    EXPECT_TRUE(state.ticked[kStomach]);
    EXPECT_EQ(state.selection[kStomach], "a");
    EXPECT_EQ(textColour(state, kStomach), kColourBlue);

    // Unticking discards the selection, so ticking again starts from an empty string.
    leftClick(state, kStomach);
    EXPECT_FALSE(state.ticked[kStomach]);
    EXPECT_EQ(state.selection[kStomach], "");
    EXPECT_EQ(textColour(state, kStomach), kColourBlack);
}

TEST(LeftClick, EffusionBoxesTurnBlueWhileTicked)
{
    QuickState state;
    // Effusion boxes hold no selection, so their colour follows the tick alone.
    for (const int box : { kPleuralEffusionBox, kAscitesBox }) {
        EXPECT_TRUE(reports(leftClick(state, box), box));
        EXPECT_TRUE(isTicked(state, box));
        EXPECT_EQ(textColour(state, box), kColourBlue);
        leftClick(state, box);
        EXPECT_FALSE(isTicked(state, box));
        EXPECT_EQ(textColour(state, box), kColourBlack);
    }
}

// Exclusion groups: ticking a member unticks the others and empties their selections.
struct ExclusionCase {
    const char* name;
    std::vector<int> before; // ticked with a selection (item 1) first, in this order
    int clicked;
    // Every box ticked after the click, in organ table order, which is the order the test collects
    // them in.
    std::vector<int> tickedAfter;
};

class Exclusions : public testing::TestWithParam<ExclusionCase> { };

TEST_P(Exclusions, ByLeftClickAndByConfirm)
{
    const ExclusionCase& c = GetParam();
    // Each case runs twice: once ticking the clicked organ by left click, and once by confirming a
    // list selection.
    for (const bool byConfirm : { false, true }) {
        SCOPED_TRACE(byConfirm ? "confirm" : "left click");
        QuickState state;
        for (int organ : c.before) {
            // Ovulation opens no disease list, so it can only be ticked by left click, both
            // beforehand and as the clicked box.
            if (organ == kOvulation)
                leftClick(state, organ);
            else
                checkAndConfirm(state, organ, { 1 });
        }
        // The confirm path checks item 2 and confirms; ovulation falls back to a left click.
        if (byConfirm && c.clicked != kOvulation)
            checkAndConfirm(state, c.clicked, { 2 });
        else
            leftClick(state, c.clicked);

        std::vector<int> ticked;
        for (const OrganRow& row : organTable())
            if (isTicked(state, row.box))
                ticked.push_back(row.box);
        EXPECT_EQ(ticked, c.tickedAfter);
        // Members unticked by an exclusion must also lose their selections and show black.
        for (int organ : c.before) {
            if (!isTicked(state, organ)) {
                EXPECT_EQ(state.selection[organ], "") << organ;
                EXPECT_EQ(textColour(state, organ), kColourBlack) << organ;
            }
        }
    }
}

// The lambda names each instance after its name field, for example
// QuickTemplate/Exclusions.ByLeftClickAndByConfirm/EarlyUnticksUterus.
INSTANTIATE_TEST_SUITE_P(QuickTemplate, Exclusions,
    testing::Values(ExclusionCase { "EarlyUnticksUterus", { kUterus, kLiver }, kEarlyPregnancy,
                        { kLiver, kEarlyPregnancy } },
        ExclusionCase { "UterusUnticksMidLate", { kMidLatePregnancy }, kUterus, { kUterus } },
        ExclusionCase {
            "OnlyOnePregnancyStage", { kEarlyEarlyPregnancy }, kEarlyMidPregnancy, { kEarlyMidPregnancy } },
        ExclusionCase {
            "OvulationUnticksBothAdnexa", { kRightAdnexa, kLeftAdnexa }, kOvulation, { kOvulation } },
        ExclusionCase { "AdnexaUntickOvulation", { kOvulation }, kLeftAdnexa, { kLeftAdnexa } },
        ExclusionCase {
            "AdnexaDoNotExcludeEachOther", { kRightAdnexa }, kLeftAdnexa, { kRightAdnexa, kLeftAdnexa } },
        ExclusionCase { "UterusAndAdnexaCoexist", { kUterus, kRightAdnexa }, kEarlyPregnancy,
            { kRightAdnexa, kEarlyPregnancy } }),
    [](const testing::TestParamInfo<ExclusionCase>& info) { return info.param.name; });

// The shown organ has a live selection but no tick. Ticking a member of its exclusion group closes
// its list and empties its selection; an organ outside the group leaves both alone.
TEST(Exclusions, TickingAGroupMemberClosesTheListOfAnotherMember)
{
    struct Case {
        int shown;
        int clicked;
        bool closes;
    };
    const Case cases[] = {
        { kUterus, kEarlyPregnancy, true },
        { kMidLatePregnancy, kEarlyEarlyPregnancy, true },
        { kRightAdnexa, kOvulation, true },
        { kLeftAdnexa, kOvulation, true },
        { kUterus, kLiver, false },
        { kRightAdnexa, kLeftAdnexa, false },
    };
    for (const Case& c : cases) {
        QuickState state;
        ASSERT_TRUE(openDiseaseList(state, c.shown));
        setItemChecked(state, 0, true);
        const QuickChange change = leftClick(state, c.clicked);
        EXPECT_EQ(change.listClosed, c.closes) << c.shown << "/" << c.clicked;
        EXPECT_EQ(state.listOpen, !c.closes) << c.shown << "/" << c.clicked;
        EXPECT_EQ(state.selection[c.shown].empty(), c.closes) << c.shown << "/" << c.clicked;
        if (c.closes) {
            // The organ whose list was closed is among the reported boxes.
            EXPECT_TRUE(reports(change, c.shown));
        }
    }
}

// Exclusion also applies when the tick comes from confirming a list, and it removes the uterus
// selection that was confirmed earlier.
TEST(Exclusions, ConfirmingEarlyPregnancyUnticksUterusWithDiseases)
{
    QuickState state;
    checkAndConfirm(state, kUterus, { 1, 2 });
    ASSERT_TRUE(openDiseaseList(state, kEarlyPregnancy));
    setItemChecked(state, 0, true);
    const QuickChange change = confirmList(state);

    EXPECT_TRUE(state.ticked[kEarlyPregnancy]);
    EXPECT_EQ(textColour(state, kEarlyPregnancy), kColourBlue);
    EXPECT_FALSE(state.ticked[kUterus]);
    EXPECT_EQ(state.selection[kUterus], "");
    EXPECT_EQ(textColour(state, kUterus), kColourBlack);
    EXPECT_TRUE(reports(change, kUterus));
    EXPECT_TRUE(reports(change, kEarlyPregnancy));
}

TEST(ClearAll, ResetsTicksSelectionsAndListButKeepsCurrentOrgan)
{
    QuickState state;
    checkAndConfirm(state, kLiver, { 2 });
    leftClick(state, kRightKidney);
    leftClick(state, kAscitesBox);
    ASSERT_TRUE(openDiseaseList(state, kGallbladder));
    setItemChecked(state, 0, true);

    // clearAll reports every box that was ticked or held a selection, including the gallbladder,
    // whose selection was only live.
    const QuickChange change = clearAll(state);
    EXPECT_TRUE(change.listClosed);
    for (int box : { int(kLiver), int(kRightKidney), kAscitesBox, int(kGallbladder) })
        EXPECT_TRUE(reports(change, box)) << box;
    for (const OrganRow& row : organTable()) {
        EXPECT_FALSE(isTicked(state, row.box)) << row.caption;
        EXPECT_EQ(textColour(state, row.box), kColourBlack) << row.caption;
    }
    for (const std::string& selection : state.selection)
        EXPECT_EQ(selection, "");
    EXPECT_FALSE(state.listOpen);
    // currentOrgan still names the last organ whose list was opened, even though the list is now
    // closed.
    EXPECT_EQ(state.currentOrgan, kGallbladder);
}
