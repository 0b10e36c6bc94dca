#include "tools/cli/commands.h"

#include "platform/gbk_text.h"
#include "templates/findings_composer.h"
#include "templates/organ_table.h"
#include "templates/quick_template.h"
#include "texttools/conclusion_composer.h"
#include "texttools/quick_notes.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// compose findings|conclusion|notes [--b-mode] [--gbk] ACTION...
// The actions drive a quick template state exactly as the user's clicks do,
// then the chosen composer runs once and its text goes to stdout unchanged.
namespace hc::cli {
namespace {

namespace tpl = hc::templates;

enum class Kind { Findings, Conclusion, Notes };

void fail(const std::string& message)
{
    std::fprintf(stderr, "hcultws-cli compose: %s\n", message.c_str());
}

// "2,5" -> {2, 5}; "" -> {} (the list confirmed with nothing checked); nullopt
// when an entry is not a positive decimal number.
std::optional<std::vector<int>> parseItems(std::string_view text)
{
    std::vector<int> items;
    if (text.empty())
        return items;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view entry = text.substr(0, comma);
        int value = 0;
        const auto [end, ec] = std::from_chars(entry.data(), entry.data() + entry.size(), value);
        if (entry.empty() || ec != std::errc() || end != entry.data() + entry.size() || value < 1)
            return std::nullopt;
        items.push_back(value);
        if (comma == std::string_view::npos)
            return items;
        text.remove_prefix(comma + 1);
    }
}

// Applies one ACTION to the state; false (after a message) when it names no
// organ or no item of the organ's list.
bool apply(tpl::QuickState& state, std::string_view action)
{
    if (action == "clear") {
        tpl::clearAll(state);
        return true;
    }
    const std::size_t colon = action.find(':');
    const std::string_view caption = action.substr(0, colon);
    const tpl::OrganRow* organ = tpl::organByCaption(caption);
    if (!organ) {
        fail("unknown organ '" + std::string(caption)
            + "' (use the caption of its check box, e.g. 肝脏, 右肾, 胸腔积液)");
        return false;
    }
    if (colon == std::string_view::npos) {
        tpl::leftClick(state, organ->box);
        return true;
    }
    if (organ->listSize == 0) {
        fail("'" + std::string(caption) + "' has no disease list");
        return false;
    }
    const auto items = parseItems(action.substr(colon + 1));
    if (!items) {
        fail("bad item list in '" + std::string(action) + "' (expected numbers such as 肝脏:2,5)");
        return false;
    }
    for (int item : *items) {
        if (item > organ->listSize) {
            fail("'" + std::string(caption) + "' has no item " + std::to_string(item) + " (its list has "
                + std::to_string(organ->listSize) + " items)");
            return false;
        }
    }
    if (!tpl::openDiseaseList(state, organ->box)) {
        fail("cannot open the disease list of '" + std::string(caption) + "'");
        return false;
    }
    for (int item : *items)
        tpl::setItemChecked(state, item - 1, true);
    tpl::confirmList(state);
    return true;
}

} // namespace

int runCompose(const Args& args)
{
    if (args.empty()) {
        fail("missing what to compose: findings, conclusion or notes");
        return 2;
    }
    Kind kind;
    if (args[0] == "findings")
        kind = Kind::Findings;
    else if (args[0] == "conclusion")
        kind = Kind::Conclusion;
    else if (args[0] == "notes")
        kind = Kind::Notes;
    else {
        fail("unknown text '" + args[0] + "': use findings, conclusion or notes");
        return 2;
    }

    bool colourDoppler = true; // report type 彩超报告 unless --b-mode
    bool gbk = false;
    tpl::QuickState state;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--b-mode")
            colourDoppler = false;
        else if (arg == "--gbk")
            gbk = true;
        else if (arg.starts_with("--")) {
            fail("unknown option '" + arg + "'");
            return 2;
        } else if (!apply(state, arg))
            return 2;
    }

    // Neither the impression nor the notes depend on the report type.
    std::string text;
    switch (kind) {
    case Kind::Findings:
        text = tpl::composeFindings(state, colourDoppler);
        break;
    case Kind::Conclusion:
        text = texttools::composeConclusion(state);
        break;
    case Kind::Notes:
        text = texttools::composeQuickNotes(state);
        break;
    }
    if (gbk)
        text = platform::toGbk(text);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace hc::cli
