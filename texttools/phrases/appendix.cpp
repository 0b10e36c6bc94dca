#include "texttools/phrase_rule.h"
#include "texttools/phrases/table_rule.h"

#include <array>

namespace hc::texttools::phrases {
namespace {

// The faecolith ("e") changes the wording of the one appendicitis phrase written.
struct AppendixRow {
    std::string_view marker;
    std::string_view phrase;
    std::string_view withFaecolith;
};

// clang-format off
constexpr std::array kRows{
    AppendixRow{"a", "阑尾区腊肠样盲管——考虑单纯性阑尾炎。",
                "阑尾区腊肠样盲管伴管腔强回声团——考虑单纯性阑尾炎伴阑尾粪石。"},
    AppendixRow{"b", "阑尾区腊肠样肿物——考虑化脓性阑尾炎。",
                "阑尾区腊肠样肿物伴管腔强回声团——考虑化脓性阑尾炎伴阑尾粪石。"},
    AppendixRow{"c", "阑尾区肿物——考虑坏疽性阑尾炎。", "阑尾区肿物伴强回声团——考虑坏疽性阑尾炎伴阑尾粪石。"},
    AppendixRow{"d", "阑尾区混合回声包块——考虑阑尾周围脓肿。",
                "阑尾区混合回声包块——考虑阑尾周围脓肿伴阑尾粪石。"},
};
// clang-format on

constexpr std::string_view kFaecolith = "e"; // "阑尾粪石"
// A faecolith alone reads as simple appendicitis with a faecolith.
constexpr std::string_view kFaecolithAlone = "阑尾区腊肠样盲管伴管腔强回声团——考虑单纯性阑尾炎伴阑尾粪石。";

} // namespace

PhraseResult appendix(std::string_view s, std::string_view)
{
    const bool faecolith = has(s, kFaecolith);
    PhraseResult r;
    for (const AppendixRow& row : kRows) {
        if (has(s, row.marker)) {
            r.phrase = faecolith ? row.withFaecolith : row.phrase;
            r.finding = true;
            return r;
        }
    }
    if (faecolith) {
        r.phrase = kFaecolithAlone;
        r.finding = true;
    }
    return r;
}

} // namespace hc::texttools::phrases
