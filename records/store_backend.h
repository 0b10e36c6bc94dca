#pragma once

// One interface over the two places examinations are kept: the local SQLite
// pair (".edb" + ".edt", one room) and a PostgreSQL server shared by several
// rooms. The window and the command line reach either through it; the
// operations are those of the tree, the 记录 page, 记录备案, the tree menu,
// the search and the export, with the same results on both.
//
// Positions are 0-based record numbers in physical order; in a sound tree a
// record's position is its 项目索引. Errors are results, never exceptions.
// One thread per backend.

#include "records/exam_check.h"
#include "records/exam_record.h"
#include "records/exam_store.h"
#include "records/examination_input.h"
#include "records/save_examination.h"
#include "records/tree_deletion.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hc::records {

// Whether a database name given by the user is a server's connection URI
// ("postgresql://…" or "postgres://…") rather than a file path.
bool isServerUri(std::string_view text);

// Words a scan may use to pass over records that cannot match: the rows it
// visits are a superset of those holding every word (exact words as they are,
// folded words with ASCII letters in any case) in the text of the fields
// asked for. The caller still tests every row it gets.
struct TextHint {
    std::vector<std::string> exact;
    std::vector<std::string> folded;
};

class StoreBackend {
public:
    virtual ~StoreBackend() = default;

    // The file path or the URI (without any password), for messages.
    virtual std::string location() const = 0;
    virtual bool isServer() const = 0;

    virtual int count() const = 0; // records; -1 when it cannot be read
    // The tree columns of every record in physical order; nullopt when unreadable.
    virtual std::optional<std::vector<TreeRow>> treeRows() const = 0;
    // The record whose 项目索引 is itemIndex (the first by position), with its position.
    virtual std::optional<LocatedRecord> recordByItem(int itemIndex, WithPicture picture) const = 0;
    virtual std::optional<ExamRecord> recordAt(int position, WithPicture picture) const = 0;
    // The DICOM identity of the record at a position (empty when it has none).
    virtual ExamIdentity identityAt(int position) const = 0;
    // Where the record shown earlier is now, after other rooms changed the
    // tree: the first with its 项目编号, 项目名称 and 时间. nullopt when it is
    // gone (deleted) or cannot be read.
    virtual std::optional<int> findSame(const ExamRecord& record) const = 0;
    // Every record in physical order; `visit` returns false to stop. False
    // when the records could not be read to the end.
    virtual bool forEachRecord(
        WithPicture picture, const std::function<bool(const ExamRecord&)>& visit) const = 0;
    // The same with each record's DICOM identity.
    virtual bool forEachRecordAndIdentity(
        WithPicture picture, const std::function<bool(const ExamRecord&, const ExamIdentity&)>& visit) const
    {
        int position = 0;
        return forEachRecord(picture, [&](const ExamRecord& r) { return visit(r, identityAt(position++)); });
    }
    // The path of each item (项目名称 of its ancestors and its own, top down,
    // joined by "\\"), as the tree links them; nullopt when unreadable.
    virtual std::optional<std::vector<std::string>> pathsOf(std::span<const int> positions) const = 0;
    // The text form of `fields` (as ExamStore::scanTexts gives them) of the
    // records that may hold the hint's words, from the last position down.
    virtual bool scanTextsBackward(
        std::span<const Field> fields, const TextHint& hint, const ExamStore::TextVisitor& visit) const = 0;

    // 记录备案: in one transaction, under the tree's writer lock where
    // several writers share the store. Nothing stored when nullopt.
    virtual std::optional<SavedExamination> save(const Examination& exam) = 0;
    virtual std::optional<std::vector<SavedExamination>> saveAll(std::span<const Examination> exams) = 0;
    // The tree menu's count and deletion.
    virtual std::optional<std::string> countMessage(int itemIndex) const = 0;
    virtual DeletionOutcome deleteSubtree(int itemIndex) = 0;
    // Frees what deletions left behind (the pair's texts and pictures); true when done.
    virtual bool finishDeletions() = 0;

    // The tree invariants and the store's own soundness; empty when all hold.
    virtual std::vector<Problem> check() const = 0;
    // Why the last operation failed, in the user's words; empty when none did.
    virtual std::string errorText() const = 0;

    // The pair behind the backend, for engines that work on it directly.
    virtual ExamStore* localStore() { return nullptr; }
    const ExamStore* localStore() const { return const_cast<StoreBackend*>(this)->localStore(); }
};

// The SQLite pair as a backend; owns the open store.
std::unique_ptr<StoreBackend> localBackend(std::unique_ptr<ExamStore> store);
// The same over a store owned elsewhere, which must outlive it.
std::unique_ptr<StoreBackend> localBackend(ExamStore& store);

// The format version of a pair read without opening it for use (which may
// bring an older pair up to date); nullopt when it cannot be read.
std::optional<int> pairFormatVersion(const std::filesystem::path& edb);

} // namespace hc::records
