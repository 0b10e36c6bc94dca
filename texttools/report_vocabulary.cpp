/*
 * Gathers every distinct character the quick-template composers can write. It drives template
 * states box by box through the findings, conclusion and notes composers and feeds each output to
 * a collector that keeps only first occurrences.
 */
#include "texttools/report_vocabulary.h"

#include "platform/gbk_text.h"
#include "templates/findings_composer.h"
#include "templates/markers.h"
#include "templates/organ_table.h"
#include "templates/quick_template.h"
#include "texttools/conclusion_composer.h"
#include "texttools/quick_notes.h"

#include <set>
#include <string_view>

namespace hc::texttools {

namespace {

namespace tpl = hc::templates;

// Splits text into UTF-8 characters with platform::utf8CharLength, skips CR and LF, and appends
// each character only the first time the set sees it.
class Collector {
public:
    void add(std::string_view utf8)
    {
        while (!utf8.empty()) {
            const std::string_view character = utf8.substr(0, platform::utf8CharLength(utf8));
            if (character != "\r" && character != "\n" && m_seen.insert(std::string(character)).second)
                m_text += character;
            utf8.remove_prefix(character.size());
        }
    }
    // Everything the three composers make of one state.
    void addComposed(const tpl::QuickState& state)
    {
        add(tpl::composeFindings(state, true));
        add(tpl::composeFindings(state, false));
        add(composeConclusion(state));
        add(composeQuickNotes(state));
    }
    // Moves the text out, so the collector is spent after one take.
    std::string take() { return std::move(m_text); }

private:
    std::set<std::string> m_seen;
    std::string m_text;
};

} // namespace

std::string reportVocabulary()
{
    // Each box ticked alone, each item of its list checked alone, then the
    // whole list checked (phrases written only beside another finding).
    Collector collector;
    // The digits go in first so that they lead the result, whatever the templates write.
    collector.add("0123456789");
    for (const tpl::OrganRow& row : tpl::organTable()) {
        tpl::QuickState ticked;
        tpl::leftClick(ticked, row.box);
        collector.addComposed(ticked);
        // Each item gets a fresh state with only that item checked; a list that does not open
        // stops the items of this row.
        for (int item = 0; item < row.listSize; ++item) {
            tpl::QuickState state;
            if (!tpl::openDiseaseList(state, row.box))
                break;
            tpl::setItemChecked(state, item, true);
            tpl::confirmList(state);
            collector.addComposed(state);
        }
        // The whole-list state starts from the ticked box and appends the markers of items 1 to
        // listSize to that box's selection.
        if (tpl::isOrganNumber(row.box) && row.listSize > 0) {
            tpl::QuickState everything = ticked;
            for (int item = 1; item <= row.listSize; ++item)
                everything.selection[row.box] += tpl::markerOf(item);
            collector.addComposed(everything);
        }
    }
    return collector.take();
}

} // namespace hc::texttools
