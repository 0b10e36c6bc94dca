/*
 * Names which file of a pair is damaged when a store will not open, so the user hears the file
 * rather than a bare status. stateOf sorts one file into foreign, sound or damaged from its header
 * and SQLite's quick check. damagedFileOf combines the states of the .edb and its companion.
 * openFailureText turns an open status into user text, and asks damagedFileOf only for NotAStore
 * and Mismatched.
 */
#include "records/exam_store.h"
#include "records/exam_store_impl.h"
#include "records/sqlite_statement.h"

#include <sqlite3.h>

#include <array>
#include <fstream>

namespace hc::records {

namespace {

// Foreign: not this program's SQLite file at all; Damaged: it carries the magic and application id
// but fails the check.
enum class FileState { Foreign, Sound, Damaged };

// Reads the file's header for the SQLite magic and this program's application
// id, then lets SQLite read every page of a file that carries them.
FileState stateOf(const std::filesystem::path& file)
{
    std::array<unsigned char, 100> header {};
    std::ifstream in(file, std::ios::binary);
    // A file shorter than the 100-byte SQLite header cannot be read in full and counts as foreign.
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size()))
        return FileState::Foreign;
    constexpr std::string_view kMagic { "SQLite format 3\0", 16 };
    if (std::string_view(reinterpret_cast<const char*>(header.data()), kMagic.size()) != kMagic)
        return FileState::Foreign;
    // The application id is stored big-endian at header offset 68.
    const std::uint32_t applicationId = (std::uint32_t(header[68]) << 24) | (std::uint32_t(header[69]) << 16)
        | (std::uint32_t(header[70]) << 8) | std::uint32_t(header[71]);
    if (applicationId != static_cast<std::uint32_t>(detail::kApplicationId))
        return FileState::Foreign;
    sqlite3* db = nullptr;
    FileState state = FileState::Damaged;
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr)
        == SQLITE_OK) {
        sql::Statement check(db, "PRAGMA quick_check(1)");
        if (check.ok() && check.step() == SQLITE_ROW && check.columnText(0) == "ok")
            state = FileState::Sound;
    }
    // Closed even when the open failed, since SQLite can hand back a handle then; closing a null
    // handle does nothing.
    sqlite3_close(db);
    return state;
}

} // namespace

DamagedFile damagedFileOf(const std::filesystem::path& edb)
{
    const FileState database = stateOf(edb);
    if (database == FileState::Damaged)
        return DamagedFile::Database;
    const FileState companion = stateOf(ExamStore::companionPath(edb));
    if (companion == FileState::Damaged)
        return DamagedFile::Companion;
    // A .edb without a readable header next to a sound companion is taken as the damaged database;
    // two foreign files give None.
    if (database == FileState::Foreign && companion == FileState::Sound)
        return DamagedFile::Database;
    return DamagedFile::None;
}

std::string openFailureText(OpenStatus status, const std::filesystem::path& edb)
{
    std::error_code ec;
    const std::filesystem::path edt = ExamStore::companionPath(edb);
    if (status == OpenStatus::Missing) {
        if (!std::filesystem::is_regular_file(edb, ec))
            return "the file does not exist";
        return "its picture file, the .edt companion " + edt.string() + ", does not exist";
    }
    if (status == OpenStatus::NotAStore || status == OpenStatus::Mismatched) {
        switch (damagedFileOf(edb)) {
        case DamagedFile::Database:
            return "not an examination database, or damaged: " + edb.string()
                + " is damaged (a part of it cannot be read)";
        case DamagedFile::Companion:
            return "not an examination database, or damaged: its .edt companion " + edt.string()
                + " is damaged (a part of it cannot be read)";
        case DamagedFile::None:
            break;
        }
    }
    return std::string(describe(status));
}

} // namespace hc::records
