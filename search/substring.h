#pragma once

// Substring tests for the search, tuned for its load: a short word looked for
// in every text of every record. Both compare bytes, so UTF-8 text is matched
// character for character.

#include <string_view>

namespace hc::search {

// Whether `text` contains `word` (an empty word is in every text).
bool containsBytes(std::string_view text, std::string_view word);

// The same with ASCII letters of `text` taken as lower case; `lowerWord` must
// be in lower case already.
bool containsFolded(std::string_view text, std::string_view lowerWord);

} // namespace hc::search
