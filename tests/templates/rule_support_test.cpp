/*
 * Checks that standardFinish turns inner full stops into commas, ends the text with exactly one
 * full stop, and returns empty input unchanged.
 */
#include "templates/rule_support.h"

#include <gtest/gtest.h>

using namespace hc::templates;

TEST(StandardFinish, JoinsPiecesIntoOneSentence)
{
    EXPECT_EQ(standardFinish("肝脏增大，实质回声均匀。肝囊肿。"), "肝脏增大，实质回声均匀，肝囊肿。");
    EXPECT_EQ(standardFinish("胆囊增大，"), "胆囊增大。");
    EXPECT_EQ(standardFinish(""), "");
}
