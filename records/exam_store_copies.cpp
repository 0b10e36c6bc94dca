// Whole-table copies: appending every record of another store file, and
// copying this one to another pair of files.

#include "records/exam_store_impl.h"
#include "records/store_pairing.h"

#include <algorithm>

#include <system_error>

namespace hc::records {

namespace fs = std::filesystem;
using namespace detail;
using sql::sqlName;
using sql::Statement;
using sql::Use;

// Refuses while depth is above zero, and requires both source files to exist as regular files. It
// attaches the source pair under two schema names and reads the source's field list. Then, inside
// one transaction, it copies the main, memo and picture rows, the identities and possibly the pair
// mark, and it detaches in every case after a successful attach.
bool ExamStore::appendAllFrom(const fs::path& sourceEdb)
{
    if (!m_impl || m_impl->depth > 0)
        return false;
    Impl& d = *m_impl;
    std::error_code ec;
    const fs::path sourceEdt = companionPath(sourceEdb);
    if (!fs::is_regular_file(sourceEdb, ec) || !fs::is_regular_file(sourceEdt, ec))
        return false;
    const std::string src = "\"源\"";
    const std::string srcCompanion = "\"源附\"";
    // Dropping the cached statements first keeps none of them unfinished while databases are
    // attached and detached.
    d.cache.clear();
    // Detach errors are not checked; exec only records them.
    if (attach(d.db, sourceEdb, src) != SQLITE_OK) {
        d.exec("DETACH DATABASE " + src);
        return false;
    }
    if (attach(d.db, sourceEdt, srcCompanion) != SQLITE_OK) {
        d.exec("DETACH DATABASE " + src);
        d.exec("DETACH DATABASE " + srcCompanion);
        return false;
    }
    auto detach = [&] {
        d.exec("DETACH DATABASE " + srcCompanion);
        d.exec("DETACH DATABASE " + src);
    };
    std::vector<Column> source;
    std::string sourceMemo;
    // Also yields the schema holding the source's memo table, which may be either source file, for
    // use in the FROM text below.
    if (!readCatalogue(d.db, src, srcCompanion, source, &sourceMemo)) {
        detach();
        return false;
    }

    bool ok = true;
    {
        Transaction t(*this);
        // If the transaction could not begin, ok is false and every later step is skipped.
        ok = t.ok();
        // The source's records follow ours in their own order, their keys shifted
        // past ours (the same shift for the companion rows). Into an empty table
        // they keep their keys, so that during an upgrade's swap either main
        // file still matches either companion.
        const bool empty = d.count() == 0;
        const std::int64_t nextKey = d.nextKey();
        d.keysValid = false;
        // For example, with our next key 101 and source keys 5, 6 and 9, the new keys are 101, 102
        // and 105. Order and gaps are kept.
        const std::string keyExpr = empty ? "s." + std::string(kKey)
                                          : "s." + std::string(kKey) + " - (SELECT min(" + std::string(kKey)
                + ") FROM " + src + "." + std::string(kTable) + ") + " + std::to_string(nextKey);
        // LEFT JOINs keep source records that lack a memo or picture row; their fields come
        // through as NULL and are then coalesced to blanks.
        const std::string from = src + "." + std::string(kTable) + " AS s LEFT JOIN " + sourceMemo + "."
            + std::string(kMemoTable) + " AS m ON m." + std::string(kKey) + " = s." + std::string(kKey)
            + " LEFT JOIN " + srcCompanion + "." + std::string(kPictureTable) + " AS p ON p."
            + std::string(kKey) + " = s." + std::string(kKey);
        // Older versions named two fields differently; their values go to the
        // fields of today's names when the source has no field of that name.
        auto olderName = [](std::string_view name) -> std::string_view {
            if (name == nameOf(Field::Department))
                return "科别";
            if (name == nameOf(Field::Address))
                return "住址";
            return {};
        };
        auto hasField = [&](std::string_view name) {
            return std::any_of(source.begin(), source.end(), [&](const Column& c) { return c.info.name == name; });
        };
        // Picks the source column of the same name, or of the older name when the current name is
        // absent, and fills NULLs with the type's blank unless that blank is NULL itself. A field
        // the source lacks entirely gets its blank literal for every record.
        auto sourceExpr = [&](const Column& target) {
            const std::string_view older = olderName(target.info.name);
            const bool useOlder = !older.empty() && !hasField(target.info.name);
            for (const Column& c : source) {
                if (c.info.name == (useOlder ? older : std::string_view(target.info.name))) {
                    const std::string e = Impl::expr(c);
                    const std::string_view blank = blankOf(target.info.type);
                    return blank == "NULL" ? e : "coalesce(" + e + ", " + std::string(blank) + ")";
                }
            }
            return std::string(blankOf(target.info.type));
        };
        // Indexed by the group's numeric value; the inserts read slot 0 as main, 1 as memo and 2
        // as pictures. Each entry starts with ", " so it follows the key column.
        std::string names[3];
        std::string exprs[3];
        for (const Column& c : d.columns) {
            const int g = static_cast<int>(c.group);
            names[g] += ", " + sqlName(c.info.name);
            exprs[g] += ", " + sourceExpr(c);
        }
        ok = ok
            && d.exec("INSERT INTO main." + std::string(kTable) + " (" + std::string(kKey) + names[0]
                   + ") SELECT " + keyExpr + exprs[0] + " FROM " + from)
                == SQLITE_OK;
        // Runs even when no memo fields exist, giving each record a memo row holding only its key.
        ok = ok
            && d.exec("INSERT INTO " + d.tableOf(Group::Memo) + " ("
                   + std::string(kKey) + names[1] + ") SELECT " + keyExpr + exprs[1] + " FROM " + from)
                == SQLITE_OK;
        if (ok && !names[2].empty()) {
            // Only records that have bytes get a picture row.
            std::string any;
            for (const Column& c : d.columns) {
                if (c.group == Group::Binary)
                    any += (any.empty() ? "" : " OR ") + ("length(" + sourceExpr(c) + ") > 0");
            }
            ok = d.exec("INSERT INTO " + d.tableOf(Group::Binary) + " ("
                     + std::string(kKey) + names[2] + ") SELECT " + keyExpr + exprs[2] + " FROM " + from
                     + " WHERE " + any)
                == SQLITE_OK;
        }
        // The examinations' DICOM identities follow their records' keys (format 5 on both sides).
        if (ok && m_impl->version >= kDicomVersion) {
            Statement has(d.db,
                "SELECT count(*) FROM " + src + ".sqlite_master WHERE type = 'table' AND name = '检查标识'");
            // The identity rows are copied only if the source has that table. INSERT OR REPLACE
            // overwrites an identity already held under the same key.
            if (has.ok() && has.step() == SQLITE_ROW && has.columnInt(0) == 1)
                ok = d.exec("INSERT OR REPLACE INTO main." + str(kIdentityTable) + " (" + std::string(kKey)
                         + ", \"患者编号\", \"检查号\", \"研究UID\") SELECT " + keyExpr
                         + ", s.\"患者编号\", s.\"检查号\", s.\"研究UID\" FROM " + src + "."
                         + str(kIdentityTable) + " AS s")
                    == SQLITE_OK;
        }
        // Into an empty table the pair's identity comes along with the keys.
        if (ok && empty && pairState(d.db, src, srcCompanion) == PairState::Matched) {
            // Both of our mark tables are emptied and refilled from the matching source file, main
            // from main and companion from companion.
            for (const auto& [target, from] : { std::pair { std::string("main"), src }, { str(kCompanion), srcCompanion } })
                ok = ok && d.exec("DELETE FROM " + target + ".\"配对\"") == SQLITE_OK
                    && d.exec("INSERT INTO " + target + ".\"配对\" SELECT * FROM " + from + ".\"配对\"") == SQLITE_OK;
        }
        // Any earlier failure skips the commit, so the transaction leaves the block uncommitted.
        ok = ok && t.commit();
    }
    detach();
    return ok;
}

// Writes each schema with VACUUM INTO to a ".part" file beside the target, then renames the files
// into place. Refuses while depth is above zero.
bool ExamStore::copyTo(const fs::path& targetEdb) const
{
    if (!m_impl || m_impl->depth > 0)
        return false;
    const fs::path targetEdt = companionPath(targetEdb);
    const fs::path partEdb = withSuffix(targetEdb, ".part");
    const fs::path partEdt = withSuffix(targetEdt, ".part");
    // VACUUM INTO fails on an existing non-empty file, so stale parts from an earlier run are
    // removed first.
    removeQuietly(partEdb);
    removeQuietly(partEdt);
    auto vacuumInto = [&](std::string_view schema, const fs::path& file) {
        Statement s(m_impl->db, "VACUUM " + std::string(schema) + " INTO ?1");
        if (!s.ok())
            return false;
        s.bind(1, std::string_view(file.string()));
        return s.step() == SQLITE_DONE;
    };
    // A VACUUM fails while the connection has a transaction open, which an unfinished cached
    // statement can keep.
    m_impl->cache.clear();
    if (!vacuumInto("main", partEdb) || !vacuumInto(kCompanion, partEdt)) {
        removeQuietly(partEdb);
        removeQuietly(partEdt);
        return false;
    }
    // A journal left beside the target would be played back into the copy.
    removeQuietly(withSuffix(targetEdb, "-journal"));
    removeQuietly(withSuffix(targetEdt, "-journal"));
    std::error_code ec;
    // The companion is renamed first, and the main file only if that rename succeeded. The result
    // reports the error of whichever rename failed.
    fs::rename(partEdt, targetEdt, ec);
    if (!ec)
        fs::rename(partEdb, targetEdb, ec);
    return !ec;
}

} // namespace hc::records
