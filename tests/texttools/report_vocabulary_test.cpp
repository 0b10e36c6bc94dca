/*
 * Checks that reportVocabulary() holds every character a composed report can contain. The
 * vocabulary is split into UTF-8 characters, which must be distinct and contain no newline. Then
 * 1500 seeded random examinations are driven through the template click and disease-list
 * functions. Every character of the resulting findings, conclusion and quick notes is looked up,
 * apart from CR and LF.
 */
#include "texttools/report_vocabulary.h"

#include "platform/gbk_text.h"
#include "templates/findings_composer.h"
#include "templates/organ_table.h"
#include "templates/quick_template.h"
#include "texttools/conclusion_composer.h"
#include "texttools/quick_notes.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace hc::texttools;
namespace tpl = hc::templates;

namespace {

// The characters of a UTF-8 text, each as its own bytes.
std::vector<std::string> charactersOf(std::string_view utf8)
{
    std::vector<std::string> out;
    while (!utf8.empty()) {
        // utf8CharLength gives the byte length of the leading character, so each pass cuts exactly
        // one whole character off the front.
        out.emplace_back(utf8.substr(0, hc::platform::utf8CharLength(utf8)));
        utf8.remove_prefix(out.back().size());
    }
    return out;
}

// Busy examinations as a physician ticks them: several organs, some with
// diseases checked, in random combinations the single-item walk never makes.
TEST(ReportVocabulary, HoldsEveryCharacterOfComposedReports)
{
    const std::vector<std::string> characters = charactersOf(reportVocabulary());
    ASSERT_FALSE(characters.empty());
    const std::set<std::string> vocabulary(characters.begin(), characters.end());
    // A set of unique characters as large as the list proves that no character is listed twice.
    EXPECT_EQ(vocabulary.size(), characters.size()) << "a character comes twice";
    EXPECT_FALSE(vocabulary.contains("\n"));

    // A fixed seed makes every run pick the same examinations, so a failing round number points at
    // a reproducible state.
    std::mt19937 random(11);
    const auto organs = tpl::organTable();
    for (int round = 0; round < 1500; ++round) {
        tpl::QuickState state;
        for (int pick = 0; pick < 1 + int(random() % 6); ++pick) {
            const tpl::OrganRow& row = organs[random() % organs.size()];
            // Rows without a disease list, one pick in three, and lists that fail to open all fall
            // back to a plain left click on the organ box.
            if (row.listSize == 0 || random() % 3 == 0 || !tpl::openDiseaseList(state, row.box)) {
                tpl::leftClick(state, row.box);
                continue;
            }
            // One to three items are checked, and an index can repeat, so fewer distinct items may
            // end up ticked.
            for (int checks = 1 + int(random() % 3); checks > 0; --checks)
                tpl::setItemChecked(state, int(random() % unsigned(row.listSize)), true);
            tpl::confirmList(state);
        }
        // The second argument of composeFindings is true or false with even chance, so both forms
        // are covered.
        const std::string report = tpl::composeFindings(state, random() % 2 == 0) + composeConclusion(state)
            + composeQuickNotes(state);
        for (const std::string& c : charactersOf(report)) {
            if (c != "\r" && c != "\n") {
                ASSERT_TRUE(vocabulary.contains(c)) << c << " missing, round " << round;
            }
        }
    }
}

} // namespace
