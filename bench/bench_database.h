#pragma once

// The seeded database scripts/bench hands to the benchmarks, and a folder for
// the copies the destructive ones work on.

#include <cstdlib>
#include <filesystem>

namespace hc::bench {

// HC_BENCH_DB, or empty when it is not set.
inline std::filesystem::path benchDatabase()
{
    const char* path = std::getenv("HC_BENCH_DB");
    return path ? std::filesystem::path(path) : std::filesystem::path();
}

// HC_BENCH_SCRATCH, else "scratch" beside the database; made when missing.
inline std::filesystem::path scratchFolder()
{
    const char* path = std::getenv("HC_BENCH_SCRATCH");
    std::filesystem::path folder = path ? std::filesystem::path(path) : benchDatabase().parent_path() / "scratch";
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace hc::bench
