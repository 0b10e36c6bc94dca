// The send queue kept in the store (format 5).

#include "records/tree_deletion.h"
#include "tests/records/test_support.h"

#include <gtest/gtest.h>

namespace hc::records {
namespace {

using namespace test;

TEST(SendQueue, KeptUntilSentAndGoneWithItsExamination)
{
    TempDir dir;
    const auto edb = dir / "库.edb";
    ASSERT_TRUE(ExamStore::create(edb));
    const DateTime now = at(2026, 3, 14, 9);
    {
        ExamStore store;
        ASSERT_EQ(store.open(edb), OpenStatus::Ok);
        ASSERT_TRUE(saveExamination(store, exam("甲", at(2026, 3, 14))));
        ASSERT_TRUE(saveExamination(store, exam("乙", at(2026, 3, 14))));
        ASSERT_TRUE(saveExamination(store, exam("丙", at(2026, 3, 14))));
        // The year and month take rows 0 and 1, so the three examinations sit at positions 2, 3
        // and 4.
        for (int position : { 2, 3, 4 })
            ASSERT_TRUE(store.queueSend(position, now));
        const auto queued = store.queuedSends();
        ASSERT_EQ(queued.size(), 3u);
        EXPECT_EQ(queued[0].position, 2);
        EXPECT_EQ(queued[0].failures, 0);
        EXPECT_EQ(queued[0].nextAttempt, now);
        EXPECT_EQ(queued[0].lastError, "");

        const DateTime later = at(2026, 3, 14, 10);
        // After two failures on 乙, the count is 2, and only the later message and the given
        // next-attempt time are kept, as checked after reopening.
        ASSERT_TRUE(store.noteSendFailure(queued[1].id, "无法连接对方", later));
        ASSERT_TRUE(store.noteSendFailure(queued[1].id, "对方拒绝连接", later));
        // The store closes at the end of this block, so the reopen below sees only what reached
        // the file.
        ASSERT_TRUE(store.removeSend(queued[0].id));
    }
    // kept in the file
    ExamStore store;
    ASSERT_EQ(store.open(edb), OpenStatus::Ok);
    auto queued = store.queuedSends();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(store.recordAt(queued[0].position)->name, "乙");
    EXPECT_EQ(queued[0].failures, 2);
    EXPECT_EQ(queued[0].lastError, "对方拒绝连接");
    EXPECT_EQ(queued[0].nextAttempt, at(2026, 3, 14, 10));
    EXPECT_EQ(queued[0].added, now);

    // Sets the next attempt to the given time, checked here on the first queued send.
    ASSERT_TRUE(store.retryAllSends(at(2026, 3, 14, 11)));
    EXPECT_EQ(store.queuedSends()[0].nextAttempt, at(2026, 3, 14, 11));

    // deleting 乙 takes its send along; 丙 moves up and stays queued
    ASSERT_TRUE(deleteSubtree(store, 3).ok);
    queued = store.queuedSends();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(store.recordAt(queued[0].position)->name, "丙");
}

TEST(SendQueue, AnOlderFileHasNone)
{
    TempDir dir;
    const auto edb = dir / "旧.edb";
    ASSERT_TRUE(ExamStore::create(edb, kExamSchema, 3));
    ExamStore store;
    // opened, it is brought to the current format and has a queue
    ASSERT_EQ(store.open(edb), OpenStatus::Ok);
    ASSERT_TRUE(saveExamination(store, exam("甲", at(2026, 3, 14))));
    EXPECT_TRUE(store.queueSend(2, at(2026, 3, 14)));
    store.close();

    // A scratch store created at format 1 from a copied field list opens and takes a blank row.
    // Unlike the format 3 file above, it refuses to queue position 0 and reports an empty queue.
    const auto scratch = dir / "临时.edb";
    std::vector<FieldDef> fields(kExamSchema.begin(), kExamSchema.end());
    ASSERT_TRUE(ExamStore::create(scratch, fields, 1));
    ASSERT_EQ(store.open(scratch), OpenStatus::Ok);
    ASSERT_TRUE(store.appendBlank());
    EXPECT_FALSE(store.queueSend(0, at(2026, 3, 14)));
    EXPECT_TRUE(store.queuedSends().empty());
}

} // namespace
} // namespace hc::records
