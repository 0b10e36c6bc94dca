#include "app/mark_list.h"

#include <gtest/gtest.h>

using namespace hc::app;

namespace {

struct SplitCase {
    std::string stored;
    std::vector<std::string> items;
};

class MarkList : public testing::TestWithParam<SplitCase> { };

TEST_P(MarkList, Splits)
{
    EXPECT_EQ(splitMarkList(GetParam().stored), GetParam().items) << GetParam().stored;
}

INSTANTIATE_TEST_SUITE_P(Values, MarkList,
    testing::Values(SplitCase { "", {} }, SplitCase { "张三§", { "张三" } },
        SplitCase { "A§B§", { "A", "B" } }, SplitCase { "A§§B§", { "A", "", "B" } },
        SplitCase { "§", { "" } }, SplitCase { "§§", { "", "" } },
        // Only an empty remainder after the final mark is dropped.
        SplitCase { "A§B", { "A", "B" } }, SplitCase { "无标记", { "无标记" } },
        SplitCase { "A§§", { "A", "" } },
        // "§" is split on as a whole character, never on a byte inside another one.
        SplitCase { "内科§ß§", { "内科", "ß" } }));

TEST(MarkList, JoinPutsAMarkAfterEveryItem)
{
    EXPECT_EQ(joinMarkList({}), "");
    EXPECT_EQ(joinMarkList({ "A", "B" }), "A§B§");
    EXPECT_EQ(joinMarkList({ "A", "", "B" }), "A§§B§");
    for (const std::string stored : { "", "A§", "A§§B§", "§" })
        EXPECT_EQ(joinMarkList(splitMarkList(stored)), stored);
}

} // namespace
