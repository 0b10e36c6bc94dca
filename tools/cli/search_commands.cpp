/*
 * Implements the search command. It collects the option values as strings, requires a scope and
 * builds Criteria from them. check() runs before the database is opened, so a refused search
 * prints its message on standard output and exits 1 without touching the store. The store is
 * opened read-only with TreeRead::WhenAsked, and each result row prints as number, name column,
 * sex column and path, tab-separated. Rows found before a read failure are still printed; the
 * failure then goes to standard error with exit 1.
 */
#include "tools/cli/commands.h"
#include "tools/cli/open_store.h"

#include "search/search_criteria.h"
#include "search/search_walk.h"
#include "search/store_search.h"

#include <cstdio>
#include <optional>
#include <string_view>

namespace hc::cli {

namespace {

using namespace hc::search;

constexpr std::string_view kSearchUsage
    = "usage: hcultws-cli search DB [--name N] [--referrer S] [--examiner E] [--keyword K] [--exclude X]\n"
      "                           --scope all|impression|findings\n";

int usage()
{
    std::fputs(kSearchUsage.data(), stderr);
    return 2;
}

// Maps the --scope word to a Scope; any other word gives nullopt, which runSearch treats as a
// usage error.
std::optional<Scope> scopeOfWord(std::string_view word)
{
    if (word == "all")
        return Scope::AllItems;
    if (word == "impression")
        return Scope::Impression;
    if (word == "findings")
        return Scope::Findings;
    return std::nullopt;
}

} // namespace

int runSearch(const Args& args)
{
    if (args.empty() || args[0].starts_with("--"))
        return usage();
    const std::string& file = args[0];
    // Options not given stay empty strings, and a repeated option keeps its last value.
    std::string name, referrer, examiner, keyword, exclusion;
    std::optional<Scope> scope;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Every option takes a value, so an option in last place is a usage error.
        if (i + 1 >= args.size())
            return usage();
        const std::string& value = args[++i];
        if (option == "--name")
            name = value;
        else if (option == "--referrer")
            referrer = value;
        else if (option == "--examiner")
            examiner = value;
        else if (option == "--keyword")
            keyword = value;
        else if (option == "--exclude")
            exclusion = value;
        else if (option == "--scope" && scopeOfWord(value))
            scope = scopeOfWord(value);
        else
            return usage();
    }
    if (!scope)
        return usage();

    const Criteria criteria = Criteria::fromInputs(name, referrer, examiner, keyword, exclusion, *scope);
    if (const Refusal refusal = check(criteria); refusal != Refusal::None) {
        std::printf("%s\n", std::string(messageOf(refusal)).c_str());
        return 1;
    }
    const auto store = openBackend(file, Access::Read, records::ExamStore::TreeRead::WhenAsked);
    if (!store)
        return 1;
    const SearchOutcome outcome = searchStore(*store, criteria);
    for (const ResultRow& row : outcome.rows)
        std::printf("%d\t%s\t%s\t%s\n", row.number, row.nameColumn.c_str(), row.sexColumn.c_str(), row.path.c_str());
    if (outcome.failed) {
        std::fprintf(stderr, "hcultws-cli: %s could not be read to the end; the list is incomplete\n", file.c_str());
        return 1;
    }
    return 0;
}

} // namespace hc::cli
