#pragma once

// Backups of the open examination database: both files copied with SQLite's
// online backup into a dated folder while work goes on, then verified before
// the backup counts; and the way back, a restore that keeps the replaced pair
// aside and never rolls the audit trail back.
//
// A backup folder "<name>-YYYYMMDD-HHMMSS" under the chosen folder holds
// <name>.edb, <name>.edt and 校验.txt, the verification record written last:
// the pair's identity and generation and, per examination of the database
// when the copy began, the SHA-256 of its content. A folder without it is an
// unfinished backup: refused by verifyBackup, removed by the next backup.
//
// To be used from the thread of the source store, like the store itself.

#include "platform/date_time.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hc::records {

class ExamStore;

struct BackupOutcome {
    bool ok = false;
    std::filesystem::path edb; // the new backup's .edb
    int examinations = 0;
    std::string error; // why it failed, for the user (UTF-8)
};

class StoreBackup {
public:
    // Pages copied per step: a save waits for at most one step.
    static constexpr int kStepPages = 256;

    // Prepares a backup of `source` (open, of the current format) into a new
    // folder under `folder`; a folder that is missing or cannot be written
    // fails at once, and the source is never written but for the audit entry
    // of a verified backup (actor: who made it).
    StoreBackup(ExamStore& source, std::filesystem::path folder, std::string actor,
        const platform::DateTime& now, int stepPages = kStepPages);
    // An unfinished backup's folder is removed.
    ~StoreBackup();
    StoreBackup(const StoreBackup&) = delete;
    StoreBackup& operator=(const StoreBackup&) = delete;

    // One bounded piece of the work; false once the backup has finished or failed.
    bool step();
    // Every step at once.
    const BackupOutcome& run();
    bool finished() const;
    const BackupOutcome& outcome() const;

    struct State;

private:
    std::unique_ptr<State> m_state;
};

struct Verification {
    bool ok = false;
    int examinations = 0;
    std::string problem; // what is wrong, for the user (UTF-8)
    std::string identity; // the pair's identity (hex), when the record was read
};

// Checks a backup made by StoreBackup from its .edb path (or its folder):
// both files sound, one pair, of the recorded generation, and every recorded
// examination's content unchanged.
Verification verifyBackup(const std::filesystem::path& backup);

struct RestoreOutcome {
    bool ok = false;
    std::filesystem::path aside; // the replaced pair's .edb, kept (empty when there was none)
    std::string error; // why nothing was changed, for the user (UTF-8)
};

// Puts a verified backup in the place of `database` (which must not be open):
// the current pair moves aside to <name>.before-restore-YYYYMMDD-HHMMSS.edb/.edt,
// its audit entries are carried into the restored pair, then "恢复" is
// appended. A backup of another database, or one that does not verify, is
// refused and nothing changes.
RestoreOutcome restoreBackup(const std::filesystem::path& backup, const std::filesystem::path& database,
    std::string_view actor, const platform::DateTime& now);

// The finished backups (folders with their record) of the open store under
// `folder`, newest first: another database's, even of the same name, are not.
std::vector<std::filesystem::path> backupsIn(const std::filesystem::path& folder, const ExamStore& store);

// Removes all but the `keep` newest of them.
void pruneBackups(const std::filesystem::path& folder, const ExamStore& store, int keep);

} // namespace hc::records
