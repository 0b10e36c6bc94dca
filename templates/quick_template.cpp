/*
 * Applies the quick-template operations to a QuickState and reports the redraw work in a
 * QuickChange, whose box list noteBox keeps free of repeats. Ticking an organ, by a click or a
 * confirm, runs its exclusion group, which unticks and empties the other members and closes the
 * list if it shows one of them. The list operations all act on state.currentOrgan, so
 * openDiseaseList has to run first; while no list is open they change nothing.
 */
#include "templates/quick_template.h"

#include "templates/catalogue.h"
#include "templates/markers.h"
#include "templates/organ_table.h"
#include "templates/rule_support.h"

#include <algorithm>
#include <array>
#include <span>

namespace hc::templates {
namespace {

// Any one of these five excludes the other four: ticking 早孕 unticks 子宫, 早早孕, 早中孕 and 中晚孕 and
// empties their selections. Ovulation excludes both adnexa and either adnexa excludes ovulation,
// but ticking 右附件 leaves 左附件 alone.
constexpr std::array kPregnancyGroup { kUterus, kEarlyEarlyPregnancy, kEarlyPregnancy, kEarlyMidPregnancy,
    kMidLatePregnancy };
constexpr std::array kOvulationExcludes { kRightAdnexa, kLeftAdnexa };
constexpr std::array kAdnexaExcludes { kOvulation };

void noteBox(QuickChange& change, int box)
{
    if (std::find(change.boxes.begin(), change.boxes.end(), box) == change.boxes.end())
        change.boxes.push_back(box);
}

void closeList(QuickState& state, QuickChange& change)
{
    if (state.listOpen) {
        state.listOpen = false;
        change.listClosed = true;
    }
}

// Unticks `organ` as an exclusion does: box unchecked, selection emptied, and
// the list closed when it shows that organ.
void excludeOrgan(QuickState& state, int organ, QuickChange& change)
{
    // The box is reported only when it had a tick or markers to lose, so excluding an organ that
    // was already unticked and empty asks for no redraw.
    if (state.ticked[organ] || !state.selection[organ].empty())
        noteBox(change, organ);
    state.ticked[organ] = false;
    state.selection[organ].clear();
    if (state.listOpen && state.currentOrgan == organ)
        closeList(state, change);
}

// The other members of the exclusion group of `organ` (empty when it has none).
std::span<const Organ> excludedBy(int organ)
{
    if (std::find(kPregnancyGroup.begin(), kPregnancyGroup.end(), organ) != kPregnancyGroup.end())
        return kPregnancyGroup;
    if (organ == kOvulation)
        return kOvulationExcludes;
    if (organ == kRightAdnexa || organ == kLeftAdnexa)
        return kAdnexaExcludes;
    return {};
}

// Applied whenever a member of a group becomes ticked, by a click or a confirm.
void applyExclusions(QuickState& state, int organ, QuickChange& change)
{
    for (int other : excludedBy(organ))
        if (other != organ)
            excludeOrgan(state, other, change);
}

// The organ table fixes how many items a list has; the catalogue gives their texts.
int listSize(int organ)
{
    const OrganRow* row = organRow(organ);
    return row ? row->listSize : 0;
}

// The catalogue may hold fewer texts than the table's list size; missing entries come back as
// empty views, so the list still shows listSize rows.
std::string_view itemText(int organ, int index)
{
    const OrganCatalogue* catalogue = catalogueOf(organ);
    if (!catalogue || index >= static_cast<int>(catalogue->diseases.size()))
        return {};
    return catalogue->diseases[static_cast<std::size_t>(index)];
}

} // namespace

bool isTicked(const QuickState& state, int box)
{
    if (box == kPleuralEffusionBox)
        return state.pleuralEffusion;
    if (box == kAscitesBox)
        return state.ascites;
    return isOrganNumber(box) && state.ticked[box];
}

int textColour(const QuickState& state, int box)
{
    if (isEffusionBox(box))
        return isTicked(state, box) ? kColourBlue : kColourBlack;
    // For organs the colour follows the selection, not the tick: a ticked organ with no checked
    // items stays black.
    return isOrganNumber(box) && !state.selection[box].empty() ? kColourBlue : kColourBlack;
}

std::vector<ListItem> diseaseList(const QuickState& state)
{
    std::vector<ListItem> items;
    if (!state.listOpen || !isOrganNumber(state.currentOrgan))
        return items;
    const int organ = state.currentOrgan;
    const std::string& selection = state.selection[organ];
    const int size = listSize(organ);
    items.reserve(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i)
        items.push_back({ itemText(organ, i), has(selection, markerOf(i + 1)) });
    return items;
}

QuickChange leftClick(QuickState& state, int box)
{
    QuickChange change;
    if (isEffusionBox(box)) {
        bool& ticked = box == kPleuralEffusionBox ? state.pleuralEffusion : state.ascites;
        ticked = !ticked;
        noteBox(change, box);
        return change;
    }
    if (!isOrganNumber(box))
        return change;

    noteBox(change, box);
    if (!state.ticked[box]) {
        state.ticked[box] = true;
        applyExclusions(state, box, change);
        return change;
    }
    state.ticked[box] = false;
    state.selection[box].clear();
    // The open list of this organ stays open with every item unchecked.
    if (state.listOpen && state.currentOrgan == box)
        change.itemsChanged = true;
    return change;
}

std::optional<std::vector<ListItem>> openDiseaseList(QuickState& state, int organ)
{
    // A right click while a list is open is ignored rather than switching organs; currentOrgan is
    // set before diseaseList reads it.
    if (state.listOpen || listSize(organ) == 0)
        return std::nullopt;
    state.currentOrgan = organ;
    state.listOpen = true;
    return diseaseList(state);
}

QuickChange setItemChecked(QuickState& state, int index, bool checked)
{
    QuickChange change;
    const int organ = state.currentOrgan;
    // The index is bounded by the current organ's list size (at most 29), which also keeps index +
    // 1 inside the 63 markers.
    if (!state.listOpen || index < 0 || index >= listSize(organ))
        return change;
    const std::string_view marker = markerOf(index + 1);
    std::string& selection = state.selection[organ];
    // Markers are appended in check order and removed wherever they occur: checking items 1, 3 and
    // 2 gives "acb", and unchecking item 3 then leaves "ab". A request matching the current mark
    // returns an empty change.
    if (checked && !has(selection, marker))
        selection += marker;
    else if (!checked && has(selection, marker))
        selection = replaceAll(std::move(selection), marker, "");
    else
        return change;
    noteBox(change, organ);
    change.itemsChanged = true;
    return change;
}

QuickChange clearItems(QuickState& state)
{
    QuickChange change;
    if (!state.listOpen || !isOrganNumber(state.currentOrgan))
        return change;
    // The tick stays, but with an empty selection the box turns black, so it is reported.
    state.selection[state.currentOrgan].clear();
    noteBox(change, state.currentOrgan);
    change.itemsChanged = true;
    return change;
}

QuickChange confirmList(QuickState& state)
{
    QuickChange change;
    if (!state.listOpen)
        return change;
    const int organ = state.currentOrgan;
    // Confirming with nothing checked neither ticks nor unticks the organ; it only closes the
    // list.
    if (isOrganNumber(organ) && !state.selection[organ].empty()) {
        state.ticked[organ] = true;
        noteBox(change, organ);
        applyExclusions(state, organ, change);
    }
    closeList(state, change);
    return change;
}

QuickChange clearAll(QuickState& state)
{
    QuickChange change;
    // Boxes are collected before anything is cleared, since afterwards every box reads unticked
    // and black; a box counts if it was ticked or blue.
    for (const OrganRow& row : organTable())
        if (isTicked(state, row.box) || textColour(state, row.box) != kColourBlack)
            noteBox(change, row.box);
    for (std::string& selection : state.selection)
        selection.clear();
    state.ticked.fill(false);
    state.pleuralEffusion = false;
    state.ascites = false;
    closeList(state, change);
    return change;
}

} // namespace hc::templates
