#pragma once

// The bond between the two files of a store. At creation both files get the
// same random 16-byte identity, so a companion ".edt" copied in from another
// database (or a ".edb" restored without its own companion) is told apart
// before one patient's texts and pictures are shown with another's
// particulars. Files made before identities existed carry none in either
// file; they are given one at their next open.

#include <sqlite3.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hc::records::detail {

enum class PairState {
    Matched, // the same identity in both files
    Unmarked, // no identity in either (a pair from an older version)
    Mismatched, // different identities, or one file has one and the other none
    Unreadable, // a file's identity cannot be read: that file is damaged
};

// Compares the identities of the two attached schemas (quoted names, e.g.
// "main" and "\"附属\""). An identity that cannot be read for damage is told
// as such, not as a file of another pair; a malformed one counts as mismatched.
PairState pairState(sqlite3* db, std::string_view mainSchema, std::string_view companionSchema);

// Writes a fresh identity into both schemas; call inside a write transaction.
bool markPair(sqlite3* db, std::string_view mainSchema, std::string_view companionSchema);

// SQLite's integrity check of one schema: empty when sound, otherwise its
// findings (at most `limit` lines), or one line saying the check could not run.
std::vector<std::string> integrityProblems(sqlite3* db, std::string_view schema, int limit = 20);

} // namespace hc::records::detail
