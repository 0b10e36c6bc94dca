#include "records/store_path_limits.h"

#include <climits>

namespace hc::records {

namespace {

// The longest suffix SQLite adds to a database file's name: a super-journal
// "-mjXXXXXX9XX"; the rollback journal's "-journal" is shorter.
constexpr std::size_t kJournalSuffix = 12;
constexpr std::size_t kNameMax = NAME_MAX; // bytes of one path component
constexpr std::size_t kSqlitePathMax = 512; // the unix VFS's longest full path, its NUL included

} // namespace

bool storePathTooLong(const std::filesystem::path& edb)
{
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(edb, ec);
    if (ec)
        full = edb;
    // The companion ".edt" has the same length as the ".edb".
    return edb.filename().string().size() + kJournalSuffix > kNameMax
        || full.string().size() + kJournalSuffix + 1 > kSqlitePathMax;
}

} // namespace hc::records
