#include "records/exam_store.h"
#include "records/tree_state.h"
#include "tests/records/test_support.h"

#include <gtest/gtest.h>

namespace hc::records {
namespace {

using test::at;
using test::exam;
using test::TempDir;

// 0 2024年, 1 5月, 2 1—甲, 3 6月, 4 2—乙
struct TwoMonths {
    TempDir dir;
    ExamStore store;
    TwoMonths()
    {
        EXPECT_TRUE(ExamStore::create(dir / "t.edb"));
        EXPECT_EQ(store.open(dir / "t.edb"), OpenStatus::Ok);
        EXPECT_TRUE(saveExamination(store, exam("甲", at(2024, 5, 1))));
        EXPECT_TRUE(saveExamination(store, exam("乙", at(2024, 6, 2), "女")));
    }
    std::tuple<bool, int, int> state(int item) const
    {
        const auto r = store.recordByItem(item);
        return { r->record.expanded, r->record.imageIndex, r->record.selectedImageIndex };
    }
};

TEST(TreeState, FolderImagesFollowTheStateInOneBatch)
{
    TwoMonths t;
    const TreeStateChange expandAll[] = { { 0, true }, { 1, true }, { 3, true } };
    const auto opened = writeTreeStates(t.store, expandAll);
    ASSERT_TRUE(opened.ok) << opened.error;
    ASSERT_EQ(opened.changedImages.size(), 3u);
    for (int item : { 0, 1, 3 })
        EXPECT_EQ(t.state(item), std::make_tuple(true, 6, 7)) << item;
    EXPECT_EQ(opened.changedImages[1].itemIndex, 1);
    EXPECT_EQ(opened.changedImages[1].image, 6);

    // Expanded again: the state is written, the open images stay and are not reported.
    const TreeStateChange again[] = { { 1, true } };
    EXPECT_TRUE(writeTreeStates(t.store, again).changedImages.empty());

    // An item expanded and collapsed in one batch ends closed and is reported once;
    // an examination item keeps its patient image; an unknown item is skipped.
    const TreeStateChange mixed[] = { { 3, false }, { 3, true }, { 3, false }, { 4, true }, { 99, true } };
    const auto out = writeTreeStates(t.store, mixed);
    ASSERT_TRUE(out.ok);
    ASSERT_EQ(out.changedImages.size(), 1u);
    EXPECT_EQ(out.changedImages[0].itemIndex, 3);
    EXPECT_EQ(out.changedImages[0].image, 4);
    EXPECT_EQ(t.state(3), std::make_tuple(false, 4, 5));
    EXPECT_EQ(t.state(4), std::make_tuple(true, 2, 3));
    EXPECT_EQ(t.state(1), std::make_tuple(true, 6, 7));
}

TEST(TreeState, AFailedBatchWritesNothing)
{
    TwoMonths t;
    t.store.close();
    const TreeStateChange change[] = { { 0, true } };
    const auto out = writeTreeStates(t.store, change);
    EXPECT_FALSE(out.ok);
    EXPECT_FALSE(out.error.empty());
}

} // namespace
} // namespace hc::records
