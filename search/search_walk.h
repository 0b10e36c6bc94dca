#pragma once

// The report search walk: the records of "超声库" from the last down to the
// first, tested against the criteria, one slice at a time so that the window
// can show the rows found so far, stay usable and stop the walk between two
// slices. The rows are the same whatever the slice size.
//
// Where the store has its text index and the criteria name what every match
// must contain (a name or doctor, or a keyword of three or more characters
// where it is required and not in much of the database), the walk visits
// only the records those narrow it to, newest first, and tests them as it
// would test every record: the rows are the same as those of the walk
// through every record.
//
// The walk reads the store it is given and must be stepped on the thread that
// owns it; the store must not change between the steps of one walk.

#include "records/exam_record.h"
#include "records/exam_store.h"
#include "search/record_match.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace hc::search {

// One row of the result list.
struct ResultRow {
    std::string nameColumn; // 姓名, or 项目名称 when 性别 is neither 1 nor 2
    std::string sexColumn; // "男", "女" or ""
    std::string path; // 项目名称 of the record and its ancestors, top down, joined by "\"
    int number = 0; // running result number from 1
    int image = 4; // 0 male, 2 female, 4 other
    int selectedImage = 5; // image + 1
    int treeIndex = 0; // the record's tree item (record number - 1)

    bool operator==(const ResultRow&) const = default;
};

// The row for a record at a tree position with its path.
ResultRow resultRowOf(const records::ExamRecord& record, int treeIndex, std::string path, int number);
ResultRow resultRowOf(std::string_view itemName, std::string_view name, int sex, int treeIndex, std::string path,
    int number);

class SearchWalk {
public:
    // The criteria should have passed check(); a walk over no criteria finds everything.
    SearchWalk(const records::ExamStore& store, Criteria criteria);

    // Tests up to `records` more records and appends their matches to `found`.
    // Returns false once the walk is over (all records seen, or a read failed).
    bool step(int records, std::vector<ResultRow>& found);
    bool finished() const { return m_next < 0; }
    // True when the store could not be read to the end.
    bool failed() const { return m_failed; }
    int found() const { return m_found; }

    // Whether this walk reads through the text index.
    bool indexed() const { return m_indexed; }

private:
    void startFullWalk();
    // The whole indexed walk; false when the index could not answer it (the
    // full walk takes over).
    bool stepIndexed(std::vector<ResultRow>& found);
    std::optional<std::string> folderPathOfItem(int itemIndex);
    std::string pathOf(int treeIndex) const;

    const records::ExamStore& m_store;
    RecordMatcher m_matcher;
    // The fields each step reads, and the slot of AllItemsViews each fills.
    std::vector<records::Field> m_fields;
    std::vector<std::size_t> m_slots;
    std::vector<int> m_parents; // tree parent of each item, -1 at the root
    std::vector<std::string> m_names; // 项目名称 of each item
    mutable std::unordered_map<int, std::string> m_folderPaths; // path of each parent met so far
    records::ExamStore::Narrowing m_narrowing; // what every match holds
    bool m_indexed = false;
    int m_next = -1; // the next position to test, counting down
    int m_found = 0;
    bool m_failed = false;
};

// The whole walk in one go (command line, tests).
struct SearchOutcome {
    std::vector<ResultRow> rows;
    bool failed = false;
};
SearchOutcome searchAll(const records::ExamStore& store, const Criteria& criteria);

} // namespace hc::search
