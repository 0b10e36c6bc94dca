// A save that cannot be written completely stores nothing, and says why.

#include "records/exam_check.h"
#include "records/exam_store.h"
#include "records/save_examination.h"
#include "tests/records/test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include <sys/resource.h>

namespace hc::records {
namespace {

namespace fs = std::filesystem;
using test::at;
using test::exam;
using test::TempDir;

// Files may not grow beyond their size now plus a little, as on a full disk
// (writes past the limit fail with EFBIG).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_before {};
    void (*m_handler)(int) = SIG_DFL;
};

Examination withLargePicture(std::string name)
{
    Examination e = exam(std::move(name), at(2024, 7, 1));
    e.jpeg.assign(300'000, 0x5A);
    e.findings = std::string(3000, 'x');
    return e;
}

TEST(SaveFailure, AWriteThatFailsHalfWayStoresNothingAndSaysWhy)
{
    TempDir dir;
    const fs::path edb = dir / "库.edb";
    ASSERT_TRUE(ExamStore::create(edb));
    ExamStore store;
    ASSERT_EQ(store.open(edb), OpenStatus::Ok);
    ASSERT_TRUE(saveExamination(store, exam("甲", at(2024, 6, 30))));
    const test::Shape before = test::shapeOf(store);
    {
        const auto largest = std::max(fs::file_size(edb), fs::file_size(ExamStore::companionPath(edb)));
        FileSizeLimit limit(largest + 20'000);
        // A new month and year record in the main file, the picture too big for the companion.
        EXPECT_FALSE(saveExamination(store, withLargePicture("乙")));
        // A full disk reads "磁盘空间不足"; a file that may not grow is a write error.
        const std::string why = store.errorText();
        EXPECT_TRUE(why == "磁盘空间不足" || why == "读写数据库文件出错") << why;
    }
    EXPECT_EQ(test::shapeOf(store), before);
    store.close();
    ASSERT_EQ(store.open(edb), OpenStatus::Ok);
    EXPECT_EQ(test::shapeOf(store), before);
    EXPECT_TRUE(checkStore(store).empty());
    // With room again the same save goes through.
    EXPECT_TRUE(saveExamination(store, withLargePicture("乙")));
    EXPECT_EQ(store.recordAt(4, WithPicture::Yes)->picture.size(), 300'000u);
}

TEST(SaveFailure, FilesRemovedUnderTheStoreAreNotWrittenInto)
{
    const struct {
        const char* what;
        bool main;
        bool companion;
    } cases[] = {
        { "both files", true, true },
        { "the companion", false, true },
        { "the main file", true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path edb = dir / "库.edb";
        ASSERT_TRUE(ExamStore::create(edb));
        ExamStore store;
        ASSERT_EQ(store.open(edb), OpenStatus::Ok);
        ASSERT_TRUE(saveExamination(store, exam("甲", at(2024, 6, 30))));
        if (c.main)
            fs::remove(edb);
        if (c.companion)
            fs::remove(ExamStore::companionPath(edb));
        EXPECT_FALSE(saveExamination(store, exam("乙", at(2024, 7, 1))));
        EXPECT_EQ(store.errorText(), "数据库文件已被删除或移走");
        EXPECT_EQ(store.count(), 3);
    }
}

} // namespace
} // namespace hc::records
