#pragma once

#include <string>

namespace hc::texttools {

// Every character the quick templates write into findings, impression and notes,
// each once, in the order first met (UTF-8). The window lays these out in its
// fonts while idle, so that the first examination shown finds its glyphs ready.
std::string reportVocabulary();

} // namespace hc::texttools
