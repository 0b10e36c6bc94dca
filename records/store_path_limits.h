#pragma once

#include <filesystem>

namespace hc::records {

// Whether the database file's name or path is too long for the store to
// work with it. SQLite keeps its journals beside the file under the file's
// name plus a suffix of up to 12 bytes ("-journal", "-mj" and 9 characters)
// and handles paths of at most 512 bytes, so a name of 244 bytes or a path of
// about 500 already fails at the first write. Checked before a file is opened
// or made, so the user hears the reason rather than "damaged".
bool storePathTooLong(const std::filesystem::path& edb);

} // namespace hc::records
