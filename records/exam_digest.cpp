/*
 * Hashes one examination's content with SHA-256, reading from a store's two attached files. The
 * constructor prepares a single query joining the short table to 长字段 and 图象数据 by 键; read rebinds
 * it for each key, hashes the 14 columns each after its length, and returns the digest with 姓名 and
 * 时间. A read error or a failed sodium_init leaves the reader failed, and ok() then stops every
 * later read.
 */
#include "records/exam_digest.h"

#include "records/sqlite_statement.h"

#include <sodium.h>

namespace hc::records::detail {

struct DigestReader::Query {
    sql::Statement statement;
};

namespace {

// The short fields of the digest, in order, between 姓名 .. 送检科室 and the
// doctors; the texts come from 长字段 and the picture from 图象数据.
std::string selectText(
    std::string_view mainSchema, std::string_view companionSchema, std::string_view shortTable)
{
    const std::string m(mainSchema);
    // The LEFT JOINs still return a row when 长字段 or 图象数据 has none for the key, with NULL in those
    // columns.
    return "SELECT s.\"姓名\", CAST(s.\"性别\" AS TEXT), CAST(s.\"年龄单位\" AS TEXT), s.\"年龄\", "
           "CAST(s.\"地址标识\" AS TEXT), s.\"地址\", s.\"送检科室\", t.\"描述\", t.\"诊断\", t.\"备注\", "
           "s.\"送检医师\", s.\"检查医师\", s.\"时间\", p.\"图象\" FROM "
        + m + "." + std::string(shortTable) + " AS s LEFT JOIN " + m
        + ".\"长字段\" AS t ON t.\"键\" = s.\"键\"" + " LEFT JOIN " + std::string(companionSchema)
        + ".\"图象数据\" AS p ON p.\"键\" = s.\"键\"" + " WHERE s.\"键\" = ?1";
}

// Must match the number of columns selected; column 0 is 姓名 and column 12 is 时间.
constexpr int kDigestColumns = 14;

void addPart(crypto_hash_sha256_state& state, const void* data, std::size_t size)
{
    // The size goes in first as 8 bytes, lowest first: a 5-byte part follows 05 00 00 00 00 00 00
    // 00.
    unsigned char length[8];
    for (int i = 0; i < 8; ++i)
        length[i] = static_cast<unsigned char>(static_cast<std::uint64_t>(size) >> (8 * i));
    crypto_hash_sha256_update(&state, length, sizeof length);
    if (size > 0)
        crypto_hash_sha256_update(&state, static_cast<const unsigned char*>(data), size);
}

} // namespace

DigestReader::DigestReader(
    sqlite3* db, std::string_view mainSchema, std::string_view companionSchema, std::string_view shortTable)
    : m_query(new Query { sql::Statement(db, selectText(mainSchema, companionSchema, shortTable)) })
{
    if (sodium_init() < 0)
        m_failed = true;
}

DigestReader::~DigestReader() = default;

bool DigestReader::ok() const
{
    return m_query->statement.ok() && !m_failed;
}

std::optional<ExamSummary> DigestReader::read(std::int64_t key)
{
    sql::Statement& s = m_query->statement;
    if (!ok())
        return std::nullopt;
    s.reset();
    s.bind(1, key);
    const int rc = s.step();
    if (rc != SQLITE_ROW) {
        // SQLITE_DONE only means no such key; any other code sets m_failed, which ok() then
        // reports for good.
        m_failed = rc != SQLITE_DONE;
        s.reset();
        return std::nullopt;
    }
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    for (int col = 0; col < kDigestColumns; ++col) {
        const auto bytes = s.columnBlob(col);
        addPart(state, bytes.data(), bytes.size());
    }
    unsigned char out[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&state, out);
    static constexpr char kHex[] = "0123456789abcdef";
    ExamSummary summary;
    summary.name = std::string(s.columnText(0));
    summary.time = std::string(s.columnText(12));
    // Two hex digits per byte, high nibble first: 0xA5 gives "a5".
    for (unsigned char c : out) {
        summary.digest += kHex[c >> 4];
        summary.digest += kHex[c & 15];
    }
    s.reset();
    return summary;
}

} // namespace hc::records::detail
