#pragma once

// The content of one examination as a SHA-256 digest: what the audit trail
// keeps of a deleted examination, and what a backup is checked against.
// The digest covers the particulars, the three texts, the date and the
// picture bytes, each with its length, so no two contents share one.

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace hc::records::detail {

struct ExamSummary {
    std::string name; // 姓名
    std::string time; // 时间, "YYYY-MM-DD HH:MM:SS" or ""
    std::string digest; // 64 lower-case hex digits
};

// Reads examinations by key from a store's files attached under `mainSchema`
// (the ".edb", holding `shortTable` and 长字段) and `companionSchema` (the
// ".edt"). `shortTable` is 超声库, or the bin 回收站 that holds the same fields.
class DigestReader {
public:
    DigestReader(sqlite3* db, std::string_view mainSchema, std::string_view companionSchema,
        std::string_view shortTable);
    ~DigestReader();
    DigestReader(const DigestReader&) = delete;
    DigestReader& operator=(const DigestReader&) = delete;

    bool ok() const;
    // nullopt when no examination has that key (or the read failed: see failed()).
    std::optional<ExamSummary> read(std::int64_t key);
    bool failed() const { return m_failed; }

private:
    struct Query;
    std::unique_ptr<Query> m_query;
    bool m_failed = false;
};

} // namespace hc::records::detail
