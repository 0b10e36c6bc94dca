/*
 * Tests for the record tree: linking rows to parents, the store check, counting and deleting
 * subtrees, and freeing deleted content. Two fixtures build stores. Table appends raw records as
 * given in one transaction, so a case can set up a table that breaks one rule. Saved builds a real
 * tree through saveExamination, with year and month folders made by the save itself. The deletion
 * tests then check the same store three ways: the row shape, checkStore, and a linkTree pass that
 * must find no orphan.
 */
#include "records/exam_check.h"
#include "records/exam_store.h"
#include "records/tree_deletion.h"
#include "records/tree_statistics.h"
#include "records/record_tree.h"
#include "tests/records/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace hc::records {
namespace {

using test::at;
using test::exam;
using test::Shape;
using test::TempDir;

// One raw record for Table; a case usually gives only item index, parent and image, and the
// defaults fill in the rest.
struct Row {
    int itemIndex;
    int parent;
    int image;
    std::vector<std::uint8_t> picture = {};
    int selected = -1; // -1: image + 1
    int sex = -1; // -1: as the image says (1 for 0/1, 2 for 2/3, blank for a folder)
};

// Each Table owns its own temporary folder and a fresh store file "t.edb" in it.
struct Table {
    TempDir dir;
    ExamStore store;
    explicit Table(const std::vector<Row>& rows)
    {
        EXPECT_TRUE(ExamStore::create(dir / "t.edb"));
        EXPECT_EQ(store.open(dir / "t.edb"), OpenStatus::Ok);
        // The transaction groups all appends, so the rows become visible together at the commit
        // below.
        ExamStore::Transaction t(store);
        for (const Row& row : rows) {
            ExamRecord r;
            r.itemIndex = row.itemIndex;
            r.parentIndex = row.parent;
            r.imageIndex = row.image;
            // The default selected image is one above the image, e.g. image 4 gives 5 and image 0
            // gives 1.
            r.selectedImageIndex = row.selected < 0 ? row.image + 1 : row.selected;
            // Example: image 0 gives sex 1, image 2 gives 2, and image 4 or 6 gives 0.
            r.sex = row.sex >= 0 ? row.sex : row.image < 2 ? 1 : row.image < 4 ? 2 : 0;
            // The item name is only a label built from the index, e.g. "项3".
            r.itemName = "项" + std::to_string(row.itemIndex);
            r.picture = row.picture;
            EXPECT_TRUE(store.append(r));
        }
        EXPECT_TRUE(t.commit());
    }
};

// Rows come in physical order, and a row may only hang under a row on the current path, meaning
// the previous row or one of its ancestors. Row 5 names parent 1, but after rows 3 and 4 the path
// is 0, 3, 4. So row 5 gets parent -1 and is flagged as an orphan. Row 6 at the root starts a new
// path.
TEST(RecordTree, LinksEachRowToTheParentOnThePath)
{
    // Each entry gives item index, parent index, image, selected image and item name.
    const std::vector<TreeRow> rows = {
        { 0, -1, 4, 5, "2024年" },
        { 1, 0, 4, 5, "1月" },
        { 2, 1, 0, 1, "1—甲" },
        { 3, 0, 4, 5, "2月" },
        { 4, 3, 2, 3, "2—乙" },
        { 5, 1, 0, 1, "3—丙" }, // parent 1 is no longer on the path
        { 6, -1, 4, 5, "2025年" },
        { 7, 6, 4, 5, "1月" },
    };
    const auto links = linkTree(rows);
    // One (parent, orphan) pair per row, in the same order as rows.
    const std::vector<std::pair<int, bool>> expected = { { -1, false }, { 0, false }, { 1, false },
        { 0, false }, { 3, false }, { -1, true }, { -1, false }, { 6, false } };
    ASSERT_EQ(links.size(), expected.size());
    for (std::size_t i = 0; i < links.size(); ++i) {
        EXPECT_EQ(links[i].parent, expected[i].first) << i;
        EXPECT_EQ(links[i].orphan, expected[i].second) << i;
    }
}

// Starts with the JPEG start-of-image bytes FF D8, enough to pass the picture check that "GIF8"
// fails below.
const std::vector<std::uint8_t> kJpeg = { 0xFF, 0xD8, 0xFF, 0xE0 };

TEST(CheckStore, ASoundTableHasNoProblems)
{
    // Row 1 uses image 6, so its selected image defaults to 7. Row 3 is an examination without a
    // picture and must still count as sound.
    Table t({ { 0, -1, 4 }, { 1, 0, 6 }, { 2, 1, 0, kJpeg }, { 3, 1, 2 }, { 4, -1, 4 }, { 5, 4, 4 },
        { 6, 5, 2, kJpeg } });
    EXPECT_TRUE(checkStore(t.store).empty());
}

TEST(CheckStore, ReportsEachBrokenInvariant)
{
    // Each case breaks exactly one rule. It must yield one problem, at the given position, with
    // text containing the given fragment.
    const struct {
        const char* what;
        std::vector<Row> rows;
        int position;
        const char* says;
    } cases[] = {
        { "gap in 项目索引", { { 0, -1, 4 }, { 1, 0, 4 }, { 3, 1, 0 } }, 2, "项目索引 is 3" },
        { "parent not on the path", { { 0, -1, 4 }, { 1, 0, 4 }, { 2, 0, 4 }, { 3, 1, 0 } }, 3,
            "not on the path" },
        { "examination at the root", { { 0, -1, 0 } }, 0, "at the root" },
        { "examination under a year", { { 0, -1, 4 }, { 1, 0, 2 } }, 1, "directly under a year" },
        { "folder under a month", { { 0, -1, 4 }, { 1, 0, 4 }, { 2, 1, 4 } }, 2, "below a month" },
        { "under an examination", { { 0, -1, 4 }, { 1, 0, 4 }, { 2, 1, 0 }, { 3, 2, 0 } }, 3,
            "parent is an examination" },
        { "odd image", { { 0, -1, 4 }, { 1, 0, 4 }, { 2, 1, 1 } }, 2, "图片索引 1" },
        { "selected image", { { 0, -1, 4, {}, 7 } }, 0, "选中图片索引 7" },
        { "picture not JPEG", { { 0, -1, 4 }, { 1, 0, 4 }, { 2, 1, 0, { 'G', 'I', 'F', '8' } } }, 2,
            "not JPEG" },
        { "image of the other sex", { { 0, -1, 4 }, { 1, 0, 4 }, { 2, 1, 2, {}, -1, 1 } }, 2,
            "性别 1 does not match 图片索引 2" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Table t(c.rows);
        const auto problems = checkStore(t.store);
        // On failure, prints the first and last problem so an extra or missing report is visible.
        ASSERT_EQ(problems.size(), 1u)
            << (problems.empty() ? "" : problems[0].text + " / " + problems.back().text);
        EXPECT_EQ(problems[0].position, c.position);
        EXPECT_NE(problems[0].text.find(c.says), std::string::npos) << problems[0].text;
    }
}

// A month with examinations on the 1st, 10th and 12th and a second month.
struct Saved {
    TempDir dir;
    ExamStore store;
    Saved()
    {
        EXPECT_TRUE(ExamStore::create(dir / "s.edb"));
        EXPECT_EQ(store.open(dir / "s.edb"), OpenStatus::Ok);
        for (const DateTime& d :
            { at(2024, 5, 1), at(2024, 5, 10), at(2024, 5, 10), at(2024, 5, 12), at(2024, 6, 1) })
            EXPECT_TRUE(saveExamination(store, exam("某", d)));
        // 0 2024年, 1 5月, 2 1—某, 3 10—某, 4 10—某, 5 12—某, 6 6月, 7 1—某
    }
};

TEST(Subtree, CountsDaysMonthsAndYears)
{
    Saved s;
    // subtreeEnd gives the last position inside the subtree, inclusive. For the year at 0 that is
    // 7, for the May folder at 1 it is 5, and an examination ends at itself. An unknown item gives
    // -1.
    EXPECT_EQ(subtreeEnd(s.store, 0), 7);
    EXPECT_EQ(subtreeEnd(s.store, 1), 5);
    EXPECT_EQ(subtreeEnd(s.store, 3), 3);
    // countDay counts the month's examinations on the same day. Positions 3 and 4 are both on the
    // 10th, so position 3 gives 2.
    EXPECT_EQ(countDay(s.store, 2), 1) << "the 1st is not the 10th or 12th";
    EXPECT_EQ(countDay(s.store, 3), 2);
    EXPECT_EQ(countDay(s.store, 7), 1);
    // May holds four examinations; the year adds June's one for five.
    EXPECT_EQ(countMonth(s.store, 1), 4);
    EXPECT_EQ(countMonth(s.store, 6), 1);
    EXPECT_EQ(countYear(s.store, 0), 5);
    EXPECT_EQ(subtreeEnd(s.store, 42), -1);
}

TEST(Subtree, CountMessagesNameTheKindOfItem)
{
    Saved s;
    const struct {
        int item;
        const char* message;
    } cases[] = {
        { 2, "此日人数为：1" }, // the 1st of May; the 1st of June is another month
        { 3, "此日人数为：2" },
        { 5, "此日人数为：1" },
        { 7, "此日人数为：1" },
        { 1, "此月人数为：4" },
        { 6, "此月人数为：1" },
        { 0, "此年人数为：5" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // The message wording follows the kind of item (day, month or year). Item 8 lies past the
        // last row and gives no message.
        EXPECT_EQ(countMessage(s.store, c.item), std::optional<std::string>(c.message));
    }
    EXPECT_FALSE(countMessage(s.store, 8));
}

TEST(Subtree, DeletesAndChoosesTheNextSelection)
{
    // a is the position deleted, last the last position removed (inclusive), selection the
    // expected newSelection, expected the shape left.
    const struct {
        const char* what;
        int a;
        int last;
        int selection;
        Shape expected;
    } cases[] = {
        { "an examination followed by a sibling", 3, 3, 3,
            { { "2024年", -1 }, { "5月", 0 }, { "1—某", 1 }, { "10—某", 1 }, { "12—某", 1 }, { "6月", 0 },
                { "1—某", 5 } } },
        { "the last examination of a month", 5, 5, 4,
            { { "2024年", -1 }, { "5月", 0 }, { "1—某", 1 }, { "10—某", 1 }, { "10—某", 1 }, { "6月", 0 },
                { "1—某", 5 } } },
        { "the only examination of a month", 7, 7, 6,
            { { "2024年", -1 }, { "5月", 0 }, { "1—某", 1 }, { "10—某", 1 }, { "10—某", 1 }, { "12—某", 1 },
                { "6月", 0 } } },
        { "a month", 1, 5, 1, { { "2024年", -1 }, { "6月", 0 }, { "1—某", 1 } } },
        { "the year", 0, 7, -1, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Saved s;
        const auto deleted = deleteSubtree(s.store, c.a);
        ASSERT_TRUE(deleted.ok) << deleted.error;
        EXPECT_EQ(deleted.first, c.a);
        EXPECT_EQ(deleted.last, c.last);
        EXPECT_EQ(deleted.newSelection, c.selection);
        // Positions after the hole shift down and parents follow. In the first case June moves
        // from 6 to 5, so its examination now names parent 5.
        EXPECT_EQ(test::shapeOf(s.store), c.expected);
        EXPECT_TRUE(checkStore(s.store).empty());
        // A fill from the table rebuilds the same tree: every parent on the path.
        for (const TreeLink& link : linkTree(s.store.treeRows()))
            EXPECT_FALSE(link.orphan);
    }
}

TEST(Subtree, DeletingAYearRenumbersTheNextYear)
{
    TempDir dir;
    ExamStore store;
    ASSERT_TRUE(ExamStore::create(dir / "y.edb"));
    ASSERT_EQ(store.open(dir / "y.edb"), OpenStatus::Ok);
    std::vector<Examination> exams;
    // i % 3 picks October, November or December, and 1 + i / 3 picks days 1 to 14, giving 40
    // examinations of 2023.
    for (int i = 0; i < 40; ++i)
        exams.push_back(exam("甲" + std::to_string(i), at(2023, 10 + i % 3, 1 + i / 3)));
    // Puts the 2023 examinations in time order; the 2024 ones appended next are already in order.
    std::sort(exams.begin(), exams.end(), [](const auto& x, const auto& y) { return x.time < y.time; });
    for (int i = 0; i < 6; ++i)
        exams.push_back(exam("乙" + std::to_string(i), at(2024, 1 + i / 2, 3)));
    ASSERT_TRUE(saveExaminations(store, exams));
    // 2023 takes 44 rows (year, three months, 40 examinations); 2024 adds a year, three months
    // (two examinations each) and six examinations.
    ASSERT_EQ(store.count(), 44 + 1 + 3 + 6);
    ASSERT_EQ(countYear(store, 0), 40);

    // The next year as it should read once the first is gone.
    Shape next = test::shapeOf(store);
    // The expected result is the second year's rows moved up by 44: root parents stay -1 and every
    // other parent drops by 44.
    next.erase(next.begin(), next.begin() + 44);
    for (auto& [name, parent] : next)
        parent = parent < 0 ? parent : parent - 44;

    // The open folder of the parent is closed (the year has none: -1).
    const auto deleted = deleteSubtree(store, 0);
    ASSERT_TRUE(deleted.ok) << deleted.error;
    EXPECT_EQ(deleted.last, 43);
    EXPECT_EQ(test::shapeOf(store), next);
    EXPECT_TRUE(checkStore(store).empty());
    EXPECT_EQ(deleted.newSelection, 0) << "the next year follows as a root sibling";
}

TEST(Subtree, TheParentFolderClosesAfterADeletion)
{
    Saved s;
    // Marks the June folder (position 6) as open, with images 6/7 and expanded. Deleting its only
    // examination at 7 must return it to the closed images 4/5.
    ASSERT_TRUE(s.store.writeField(6, Field::ImageIndex, std::int32_t { 6 }));
    ASSERT_TRUE(s.store.writeField(6, Field::SelectedImageIndex, std::int32_t { 7 }));
    ASSERT_TRUE(s.store.writeField(6, Field::Expanded, true));
    ASSERT_TRUE(deleteSubtree(s.store, 7).ok);
    const auto month = s.store.recordAt(6);
    EXPECT_EQ(month->imageIndex, 4);
    EXPECT_EQ(month->selectedImageIndex, 5);
    EXPECT_FALSE(month->expanded);
}

// The texts and pictures of deleted examinations are freed later, in slices;
// until then no other record may ever show them.
TEST(Subtree, DeletedContentStaysHiddenUntilFreedAndIsFreedInSlices)
{
    Saved s;
    // These records land after Saved's eight rows: a July folder at position 8 and five
    // examinations at 9 to 13. Each has its own four-byte picture FF D8 FF i.
    for (int i = 0; i < 5; ++i) {
        Examination e = exam("末" + std::to_string(i), at(2024, 7, 1));
        e.jpeg = { 0xFF, 0xD8, 0xFF, static_cast<std::uint8_t>(i) };
        e.findings = "旧的描述";
        ASSERT_TRUE(saveExamination(s.store, e));
    }
    const int julyMonth = 8;
    // Deleting the July folder removes its records at once but leaves their texts and pictures to
    // be freed later.
    ASSERT_TRUE(deleteSubtree(s.store, julyMonth).ok);
    EXPECT_TRUE(s.store.hasDeletedContent());

    // The same positions are taken again at once: the new records show nothing old.
    Examination bare = exam("新", at(2024, 7, 2));
    bare.jpeg.clear();
    ASSERT_TRUE(saveExamination(s.store, bare));
    auto check = [&](ExamStore& store) {
        for (int position = 0; position < store.count(); ++position) {
            const auto r = store.recordAt(position, WithPicture::Yes);
            EXPECT_NE(r->findings, "旧的描述") << position;
            // The only four-byte pictures starting with FF are the deleted ones, so any such
            // picture shows old content.
            EXPECT_TRUE(r->picture.size() != 4 || r->picture[0] != 0xFF) << position;
        }
    };
    check(s.store);
    // Reopening must keep the deleted content hidden, so the pending list has to survive a close.
    s.store.close();
    ASSERT_EQ(s.store.open(s.dir / "s.edb"), OpenStatus::Ok);
    check(s.store);
    ASSERT_TRUE(saveExamination(s.store, bare));
    check(s.store);

    // Two records a slice: three slices free the five, one more clears the list.
    int slices = 0;
    // The cap of 10 slices ends the loop even if the list never empties.
    while (s.store.hasDeletedContent() && slices < 10) {
        ASSERT_TRUE(s.store.freeDeletedContent(2));
        ++slices;
    }
    EXPECT_EQ(slices, 4);
    check(s.store);
    EXPECT_TRUE(checkStore(s.store).empty());
    // The last saved examination is the second bare one, still readable after all the freeing.
    EXPECT_EQ(s.store.recordAt(s.store.count() - 1, WithPicture::Yes)->name, "新");
}

// Once freed, a deleted examination's picture and texts are in no file of the
// folder, journals included: neither while the store is still open nor after.
TEST(Subtree, FreedContentIsReadableInNoFile)
{
    Saved s;
    // The findings text is a second needle, checked beside the picture bytes.
    const std::string secret = "机密描述·不可留存";
    Examination e = exam("删", at(2024, 7, 1));
    e.findings = secret;
    e.jpeg = { 0xFF, 0xD8 };
    // Repeats "PICTURE-SECRET-i" until the picture reaches 40,000 bytes. The chunk for i = 1234
    // ends near byte 22,400, so the needle below lies well inside.
    for (int i = 0; e.jpeg.size() < 40'000; ++i) // some pages of overflow
        for (char c : "PICTURE-SECRET-" + std::to_string(i))
            e.jpeg.push_back(static_cast<std::uint8_t>(c));
    ASSERT_TRUE(saveExamination(s.store, e));
    ASSERT_TRUE(saveExamination(s.store, exam("留", at(2024, 7, 2))));

    // Reads every file in the folder as raw bytes, journals included. It returns the names of
    // those that contain the needle.
    auto foundIn = [&](const std::string& needle) {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(s.dir.path())) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (bytes.find(needle) != std::string::npos)
                files.push_back(entry.path().filename().string());
        }
        return files;
    };
    const int julyMonth = 8;
    // Saved ends at 7, so the new July folder is at 8 and "删" right under it at 9. "留" follows at
    // 10.
    ASSERT_EQ(s.store.recordAt(julyMonth + 1)->name, "删");
    // Proves the search works at all before the deletion is tested.
    ASSERT_FALSE(foundIn("PICTURE-SECRET-1234").empty()) << "the needle must be findable at all";
    ASSERT_TRUE(deleteSubtree(s.store, julyMonth + 1).ok);
    // Frees one record per slice, at most ten slices.
    for (int slices = 0; s.store.hasDeletedContent() && slices < 10; ++slices)
        ASSERT_TRUE(s.store.freeDeletedContent(1));
    EXPECT_FALSE(s.store.hasDeletedContent());

    // For each needle the search runs with the store open and again closed. The store is then
    // reopened for the next needle and the final read.
    for (const std::string& needle : { std::string("PICTURE-SECRET-1234"), secret }) {
        EXPECT_EQ(foundIn(needle), std::vector<std::string> {}) << "store open: " << needle;
        s.store.close();
        EXPECT_EQ(foundIn(needle), std::vector<std::string> {}) << "store closed: " << needle;
        ASSERT_EQ(s.store.open(s.dir / "s.edb"), OpenStatus::Ok);
    }
    // The surviving examination "留" is now the last record.
    EXPECT_EQ(s.store.recordAt(s.store.count() - 1)->name, "留");
}

} // namespace
} // namespace hc::records
