#pragma once

#include "tools/cli/commands.h"

// The examination commands of `hcultws-cli db`: add, dump, count, delete.
namespace hc::cli {

int dbAdd(const std::string& file, const Args& options); // --jsonl FILE
int dbDump(const std::string& file);
int dbCount(const std::string& file, const Args& options); // --index N
int dbDelete(const std::string& file, const Args& options); // --index N

} // namespace hc::cli
