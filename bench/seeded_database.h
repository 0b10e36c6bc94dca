/*
 * Yields, once per process, the path of a 100,000-examination sample database for the benchmarks
 * that include it: the path in HC_BENCH_DB when that is set and not empty, otherwise
 * hcultws-bench/stats-100k.edb in the temporary folder. That file is reused when it opens and
 * counts more than 100,000; otherwise it is recreated and filled in batches.
 */
#pragma once

// A database of 100,000 sample examinations, made once in the temporary
// folder and kept for later runs (HC_BENCH_DB names another).

#include "records/exam_store.h"
#include "records/save_examination.h"
#include "tools/samples/sample_examinations.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace hc::bench {

inline const std::filesystem::path& seededDatabase()
{
    namespace fs = std::filesystem;
    using namespace hc::records;
    // A function-local static runs the lambda only on the first call, so the file is checked or
    // filled at most once per process.
    static const fs::path path = [] {
        if (const char* given = std::getenv("HC_BENCH_DB"); given && *given)
            return fs::path(given);
        const fs::path folder = fs::temp_directory_path() / "hcultws-bench";
        fs::create_directories(folder);
        const fs::path edb = folder / "stats-100k.edb";
        ExamStore store;
        // A file that fails to open, or whose count is not above 100,000, is recreated.
        if (store.open(edb) == OpenStatus::Ok && store.count() > 100000)
            return edb;
        store.close();
        std::fprintf(stderr, "making %s ...\n", edb.c_str());
        ExamStore::create(edb);
        store.open(edb);
        hc::samples::SampleExaminations samples(100000, 42);
        std::vector<Examination> batch;
        while (samples.remaining() > 0) {
            batch.clear();
            // Batches of at most 5,000: 100,000 samples take 20 calls to saveExaminations.
            while (samples.remaining() > 0 && batch.size() < 5000)
                batch.push_back(samples.next());
            saveExaminations(store, batch);
        }
        return edb;
    }();
    return path;
}

} // namespace hc::bench
