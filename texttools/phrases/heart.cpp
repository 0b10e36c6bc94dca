#include "texttools/phrase_rule.h"
#include "texttools/phrases/table_rule.h"

namespace hc::texttools::phrases {

// The heart list has one item ("心脏疾病通用模板"); the composer writes the item
// whether or not it is checked.
PhraseResult heart(std::string_view s, std::string_view)
{
    PhraseResult r;
    r.finding = has(s, "a");
    if (r.finding)
        r.phrase = "心。";
    return r;
}

} // namespace hc::texttools::phrases
