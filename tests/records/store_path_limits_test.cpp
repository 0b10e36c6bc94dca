#include "records/store_path_limits.h"

#include "tests/records/test_support.h"

#include <gtest/gtest.h>

using namespace hc::records;
using hc::records::test::TempDir;
namespace fs = std::filesystem;

namespace {

// A file name of `bytes` bytes ending in ".edb".
std::string nameOf(std::size_t bytes)
{
    return std::string(bytes - 4, 'a') + ".edb";
}

// The store keeps journals under the file's name plus up to 12 bytes, so a
// name of 243 bytes is the longest that works to the end: made, opened and
// written. One byte more is refused beforehand, as is any longer one.
TEST(StorePathLimits, LongestWorkingNameIsAcceptedOneMoreIsTooLong)
{
    TempDir dir;
    const fs::path longest = dir / nameOf(243);
    ASSERT_FALSE(storePathTooLong(longest));
    ASSERT_TRUE(ExamStore::create(longest));
    ExamStore store;
    ASSERT_EQ(store.open(longest), OpenStatus::Ok);
    EXPECT_TRUE(saveExamination(store, test::exam("张三", test::at(2024, 5, 6))));
    EXPECT_EQ(store.count(), 3);

    for (const std::size_t bytes : { 244u, 250u, 255u, 256u, 400u })
        EXPECT_TRUE(storePathTooLong(dir / nameOf(bytes))) << bytes;
}

TEST(StorePathLimits, PathsOfAbout500BytesAreTooLong)
{
    const fs::path folder = "/" + std::string(200, 'f') + "/" + std::string(200, 'g');
    // folder (402 bytes) + "/" + name: 499 bytes in all still fit, 500 do not.
    EXPECT_FALSE(storePathTooLong(folder / nameOf(96)));
    EXPECT_TRUE(storePathTooLong(folder / nameOf(97)));
    // A relative path counts as the full path it names.
    EXPECT_FALSE(storePathTooLong("病人.edb"));
    EXPECT_EQ(storePathTooLong(fs::path(std::string(490, 'r') + ".edb")), true);
}

} // namespace
