// The SQLite pair behind the store interface: each operation is the one the
// window has always used on ExamStore, so the pair keeps its speed.

#include "records/record_tree.h"
#include "records/store_backend.h"
#include "records/tree_statistics.h"

#include <sqlite3.h>

#include <algorithm>

namespace hc::records {

// A case-sensitive prefix test of the scheme only. Any other text is taken as a local file.
bool isServerUri(std::string_view text)
{
    return text.starts_with("postgresql://") || text.starts_with("postgres://");
}

namespace {

// Forwards each StoreBackend call to an ExamStore. Built from a unique_ptr it owns the store
// through m_owned; built from a reference it only borrows it. In both cases m_store is set.
class LocalBackend final : public StoreBackend {
public:
    explicit LocalBackend(std::unique_ptr<ExamStore> store)
        : m_owned(std::move(store))
        , m_store(m_owned.get())
    {
    }
    explicit LocalBackend(ExamStore& store)
        : m_store(&store)
    {
    }

    std::string location() const override { return m_store->path().string(); }
    bool isServer() const override { return false; }
    int count() const override { return m_store->count(); }

    // A read that yields a different number of rows than count() is treated as failed rather than
    // as a short tree.
    std::optional<std::vector<TreeRow>> treeRows() const override
    {
        auto rows = m_store->treeRows();
        if (static_cast<int>(rows.size()) != m_store->count())
            return std::nullopt;
        return rows;
    }

    std::optional<LocatedRecord> recordByItem(int itemIndex, WithPicture picture) const override
    {
        return m_store->recordByItem(itemIndex, picture);
    }
    ExamIdentity identityAt(int position) const override { return m_store->identityAt(position); }
    std::optional<ExamRecord> recordAt(int position, WithPicture picture) const override
    {
        return m_store->recordAt(position, picture);
    }
    std::optional<int> findSame(const ExamRecord& record) const override
    {
        // Matches on item number and item name. A time is added only when the record has one, so a
        // record without a time matches any stored time.
        std::vector<Clause> same { { Field::ItemNumber, Compare::Equal, record.itemNumber },
            { Field::ItemName, Compare::Equal, record.itemName } };
        if (record.time)
            same.push_back({ Field::Time, Compare::Equal, *record.time });
        return m_store->findFirst(same);
    }

    bool forEachRecord(
        WithPicture picture, const std::function<bool(const ExamRecord&)>& visit) const override
    {
        // Records are read in slices of at most 4096 to bound memory. For example, 10000 records
        // are read as 0..4095, 4096..8191 and 8192..9999, with inclusive ends.
        constexpr int kSlice = 4096;
        const int total = m_store->count();
        for (int first = 0; first < total; first += kSlice) {
            const int last = std::min(total, first + kSlice) - 1;
            auto slice = m_store->recordsIn(first, last);
            // A failed or short slice aborts the walk with false.
            if (!slice || static_cast<int>(slice->size()) != last - first + 1)
                return false;
            for (std::size_t i = 0; i < slice->size(); ++i) {
                ExamRecord& record = (*slice)[i];
                // Pictures are fetched one position at a time, and only when asked for.
                if (picture == WithPicture::Yes)
                    record.picture = m_store->pictureAt(first + static_cast<int>(i));
                // A visitor returning false stops the walk early, which still counts as success.
                if (!visit(record))
                    return true;
            }
        }
        return true;
    }

    std::optional<std::vector<std::string>> pathsOf(std::span<const int> positions) const override
    {
        auto rows = treeRows();
        if (!rows)
            return std::nullopt;
        // linkTree supplies each row's parent position. The walk climbs from the item to the root,
        // putting each name in front with a backslash.
        const auto links = linkTree(*rows);
        std::vector<std::string> out;
        for (int position : positions) {
            std::string path;
            // The step limit, no more than the position itself, ends a walk caught in a parent
            // cycle. For example, item 5 with parent 2 and root 0 gives "root\\parent\\item".
            for (int i = position, steps = 0;
                 i >= 0 && i < static_cast<int>(rows->size()) && steps <= position;
                 i = links[static_cast<std::size_t>(i)].parent, ++steps)
                path = path.empty() ? (*rows)[static_cast<std::size_t>(i)].itemName
                                    : (*rows)[static_cast<std::size_t>(i)].itemName + '\\' + path;
            out.push_back(std::move(path));
        }
        return out;
    }

    bool scanTextsBackward(
        std::span<const Field> fields, const TextHint&, const ExamStore::TextVisitor& visit) const override
    {
        // The text hint is ignored here. Every position from last to first is scanned, and an
        // empty store succeeds without a scan.
        const int total = m_store->count();
        return total == 0 || m_store->scanTexts(0, total - 1, ExamStore::ScanOrder::Backward, fields, visit);
    }

    std::optional<SavedExamination> save(const Examination& exam) override
    {
        return saveExamination(*m_store, exam);
    }
    std::optional<std::vector<SavedExamination>> saveAll(std::span<const Examination> exams) override
    {
        return saveExaminations(*m_store, exams);
    }
    std::optional<std::string> countMessage(int itemIndex) const override
    {
        return records::countMessage(*m_store, itemIndex);
    }
    DeletionOutcome deleteSubtree(int itemIndex) override
    {
        return records::deleteSubtree(*m_store, itemIndex);
    }
    bool finishDeletions() override
    {
        // Each call frees some deleted content. The loop repeats until none is left and stops at
        // the first failure.
        while (m_store->hasDeletedContent()) {
            if (!m_store->freeDeletedContent())
                return false;
        }
        return true;
    }
    std::vector<Problem> check() const override { return checkStore(*m_store); }
    std::string errorText() const override { return m_store->errorText(); }
    ExamStore* localStore() override { return m_store; }

private:
    std::unique_ptr<ExamStore> m_owned;
    ExamStore* m_store;
};

} // namespace

std::optional<int> pairFormatVersion(const std::filesystem::path& edb)
{
    sqlite3* db = nullptr;
    std::optional<int> version;
    if (sqlite3_open_v2(edb.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA main.user_version", -1, &s, nullptr) == SQLITE_OK
            && sqlite3_step(s) == SQLITE_ROW)
            version = sqlite3_column_int(s, 0);
        // Finalizing a null statement is a no-op in SQLite, so this is safe after a failed
        // prepare.
        sqlite3_finalize(s);
    }
    // Called even after a failed open, because sqlite3_open_v2 can return a handle then. Closing a
    // null handle does nothing.
    sqlite3_close(db);
    return version;
}

std::unique_ptr<StoreBackend> localBackend(std::unique_ptr<ExamStore> store)
{
    return std::make_unique<LocalBackend>(std::move(store));
}

std::unique_ptr<StoreBackend> localBackend(ExamStore& store)
{
    return std::make_unique<LocalBackend>(store);
}

} // namespace hc::records
