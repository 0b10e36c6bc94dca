#include "texttools/report_vocabulary.h"

#include "templates/findings_composer.h"
#include "templates/organ_table.h"
#include "templates/quick_template.h"
#include "texttools/conclusion_composer.h"
#include "texttools/quick_notes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace hc::texttools;
namespace tpl = hc::templates;

namespace {

std::u32string codePoints(const std::string& utf8)
{
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out += c;
        i += length;
    }
    return out;
}

// Busy examinations as a physician ticks them: several organs, some with
// diseases checked, in random combinations the single-item walk never makes.
TEST(ReportVocabulary, HoldsEveryCharacterOfComposedReports)
{
    const std::u32string vocabulary = codePoints(reportVocabulary());
    ASSERT_FALSE(vocabulary.empty());
    for (std::size_t i = 0; i < vocabulary.size(); ++i)
        ASSERT_EQ(vocabulary.find(vocabulary[i]), i) << "a character comes twice";
    EXPECT_EQ(vocabulary.find(U'\n'), std::u32string::npos);

    std::mt19937 random(11);
    const auto organs = tpl::organTable();
    for (int round = 0; round < 1500; ++round) {
        tpl::QuickState state;
        for (int pick = 0; pick < 1 + int(random() % 6); ++pick) {
            const tpl::OrganRow& row = organs[random() % organs.size()];
            if (row.listSize == 0 || random() % 3 == 0 || !tpl::openDiseaseList(state, row.box)) {
                tpl::leftClick(state, row.box);
                continue;
            }
            for (int checks = 1 + int(random() % 3); checks > 0; --checks)
                tpl::setItemChecked(state, int(random() % unsigned(row.listSize)), true);
            tpl::confirmList(state);
        }
        const std::string report = tpl::composeFindings(state, random() % 2 == 0) + composeConclusion(state)
            + composeQuickNotes(state);
        for (char32_t c : codePoints(report))
            if (c != U'\r' && c != U'\n') {
                ASSERT_NE(vocabulary.find(c), std::u32string::npos)
                    << "U+" << std::hex << unsigned(c) << " missing, round " << std::dec << round;
            }
    }
}

} // namespace
