#pragma once

#include "texttools/phrase_list.h"
#include "texttools/phrase_rule.h"

#include <span>
#include <string>
#include <string_view>

namespace hc::texttools::phrases {

inline bool has(std::string_view selection, std::string_view marker)
{
    return selection.find(marker) != std::string_view::npos;
}

// One row of an impression table: the marker that carries it and the phrase it writes.
struct PhraseRow {
    std::string_view marker;
    std::string_view phrase;
};

// Walks a table top to bottom and joins the phrases of the markers present.
inline void addRows(PhraseList& list, std::string_view selection, std::span<const PhraseRow> rows,
                    std::string_view prefix = {})
{
    for (const PhraseRow& row : rows)
        if (has(selection, row.marker))
            list.add(std::string(prefix) + std::string(row.phrase));
}

// The abdominal organs that may be hidden or absent: the not-shown item wins over
// everything (the composer then writes its not-shown sentence), the not-found item
// replaces the list, otherwise the accompanied list of the table.
struct HiddenOrgan {
    std::string_view notShownMarker;
    std::string_view notFoundMarker; // empty when the organ has no such item
    std::string_view notFoundPhrase;
};

inline PhraseResult hiddenOrganRule(std::string_view selection, std::span<const PhraseRow> rows,
                                    const HiddenOrgan& organ)
{
    if (has(selection, organ.notShownMarker)) {
        PhraseResult hidden;
        hidden.shown = false;
        return hidden;
    }
    if (!organ.notFoundMarker.empty() && has(selection, organ.notFoundMarker)) {
        PhraseResult absent;
        absent.phrase = organ.notFoundPhrase;
        absent.finding = true;
        return absent;
    }
    PhraseList list(kAccompanied);
    addRows(list, selection, rows);
    return list.finish();
}

} // namespace hc::texttools::phrases
