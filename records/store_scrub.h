#pragma once

// Damage found early: a read of every row of both files, a slice at a time,
// so that a damaged page is found soon after log-in rather than by the save
// that happens to meet it. Found damage stops all writing to the store.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace hc::records {

class ExamStore;

class StoreScrub {
public:
    explicit StoreScrub(ExamStore& store);
    ~StoreScrub();
    StoreScrub(const StoreScrub&) = delete;
    StoreScrub& operator=(const StoreScrub&) = delete;

    // Reads up to `rows` more rows; false once every table was read or damage was found.
    bool step(int rows = 64);
    bool damaged() const { return !m_problem.empty(); }
    // Which file is damaged, for the user (UTF-8); empty while none is.
    const std::string& problem() const { return m_problem; }

private:
    ExamStore& m_store;
    std::size_t m_table = 0;
    std::int64_t m_after = -1;
    std::string m_problem;
};

// The quick check of the ".edb" (the tree, the short fields, the texts and
// their indexes: what every writing command touches) before a command writes:
// nullopt when sound; otherwise the finding, and the store takes no writes.
std::optional<std::string> checkBeforeWriting(ExamStore& store);

} // namespace hc::records
