#include "texttools/phrase_rule.h"

// Placeholder until this organ's impression rule is written.
namespace hc::texttools::phrases {

PhraseResult testis(std::string_view, std::string_view)
{
    return {};
}

} // namespace hc::texttools::phrases
