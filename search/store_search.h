#pragma once

// The report search over either store: on the pair it is the stepped walk
// of search_walk.h; on a server the server passes over the records that
// cannot hold the words (its trigram index) and every record it sends is
// tested here by the same rules, so both give the same rows.

#include "search/search_walk.h"

namespace hc::records {
class StoreBackend;
}

namespace hc::search {

SearchOutcome searchStore(const records::StoreBackend& store, const Criteria& criteria);

} // namespace hc::search
