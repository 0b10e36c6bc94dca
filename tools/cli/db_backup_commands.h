#pragma once

#include "tools/cli/commands.h"

// The commands of `hcultws-cli db` around the safety of the data: backup,
// verify, restore, the audit trail and the recycle bin.
namespace hc::cli {

int dbBackup(const std::string& file, const Args& options); // DIR
int dbVerify(const std::string& backup);
int dbRestore(const std::string& backup, const Args& options); // DB
int dbAudit(const std::string& file, const Args& options); // [--from D --to D]
int dbBin(const std::string& file, const Args& options); // list | restore --id K | empty [--older-than DAYS]

} // namespace hc::cli
