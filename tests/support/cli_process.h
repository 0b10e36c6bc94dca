#pragma once

// Running hcultws-cli from a test the way an administrator's script does: a
// separate process, no shell, every byte of both streams kept.

#include "tests/support/temp_dir.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace hc::testing {

struct CliRun {
    int exitCode = -1; // -1 when the process did not exit normally
    bool exited = false; // false: ended by a signal (a crash)
    std::string out;
    std::string err;
};

std::ostream& operator<<(std::ostream& os, const CliRun& run);

// Runs program with args; standard input reads `input`. Both streams go to
// files while it runs, so a chatty one can never stall it.
CliRun runProcess(const std::string& program, const std::vector<std::string>& args, const std::string& input = {});

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

} // namespace hc::testing
