#pragma once

#include "texttools/phrase_list.h"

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

} // namespace hc::texttools::phrases
