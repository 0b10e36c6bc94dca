/*
 * Exercises the password digest helpers. makePasswordDigest turns known passwords into digests,
 * mostly at PasswordCost::Minimal. passwordMatches must accept the right entry and refuse wrong
 * entries, values that are not digests, damaged digests, and digests whose stored cost or
 * algorithm name was edited. An empty password yields an empty digest, which only an empty entry
 * matches.
 */
#include "app/password.h"

#include <gtest/gtest.h>

using namespace hc::app;

namespace {

TEST(PasswordDigest, IsSaltedAndNeverHoldsThePassword)
{
    const std::string first = makePasswordDigest("secret123", PasswordCost::Minimal);
    const std::string second = makePasswordDigest("secret123", PasswordCost::Minimal);
    EXPECT_TRUE(first.starts_with("$argon2id$")) << first;
    EXPECT_EQ(first.find("secret123"), std::string::npos);
    EXPECT_NE(first, second); // a fresh salt each time
    EXPECT_TRUE(passwordMatches(first, "secret123"));
    EXPECT_TRUE(passwordMatches(second, "secret123"));
}

TEST(PasswordDigest, StandardCostVerifies)
{
    const std::string digest = makePasswordDigest("超声科");
    EXPECT_TRUE(passwordMatches(digest, "超声科"));
    EXPECT_FALSE(passwordMatches(digest, "超声"));
}

struct MatchCase {
    const char* what;
    std::string digestOf; // empty: the empty digest
    std::string rawDigest; // used when digestOf is empty
    std::string entered;
    bool matches;
};

class PasswordMatch : public testing::TestWithParam<MatchCase> { };

TEST_P(PasswordMatch, Decides)
{
    const MatchCase& c = GetParam();
    // An empty digestOf selects rawDigest as it is, so one table covers real digests and arbitrary
    // stored values, the empty one included.
    const std::string digest
        = c.digestOf.empty() ? c.rawDigest : makePasswordDigest(c.digestOf, PasswordCost::Minimal);
    EXPECT_EQ(passwordMatches(digest, c.entered), c.matches) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, PasswordMatch,
    testing::Values(MatchCase { "right password", "abc", "", "abc", true },
        MatchCase { "letter case counts", "abc", "", "ABC", false },
        MatchCase { "empty entry against a password", "abc", "", "", false },
        MatchCase { "no password: empty entry", "", "", "", true },
        MatchCase { "no password: any text fails", "", "", "abc", false },
        MatchCase { "a value that is not a digest matches nothing", "", "abc", "abc", false },
        MatchCase { "damaged digest", "", "$argon2id$v=19$m=8,t=1,p=1$broken", "abc", false },
        MatchCase { "overlong value", "", std::string(500, 'x'), "x", false }));

// A digest carries its own cost. One edited by hand to cost more than the
// program ever writes is refused without hashing: verifying any of these would
// hold the login for hours or take gigabytes.
TEST(PasswordDigest, CostBeyondOursIsRefusedUnverified)
{
    const std::string genuine = makePasswordDigest("abc", PasswordCost::Minimal);
    // The Minimal cost is expected to write exactly this parameter block; the ASSERT keeps the
    // loop from editing a digest that lacks it.
    const std::string parameters = "m=8,t=1,p=1"; // memory in KiB
    const std::size_t at = genuine.find(parameters);
    ASSERT_NE(at, std::string::npos) << genuine;
    // Each value goes beyond the written cost in one parameter, overflows a 64-bit count, or
    // carries a sign; every one must be refused.
    for (const char* crafted : { "m=65536,t=4000000,p=1", "m=4194304,t=1,p=1", "m=65536,t=1,p=64",
             "m=8,t=18446744073709551615,p=1", "m=8,t=99999999999999999999999,p=1", "m=+8,t=1,p=1" }) {
        std::string digest = genuine;
        digest.replace(at, parameters.size(), crafted);
        EXPECT_FALSE(passwordMatches(digest, "abc")) << crafted;
    }
    std::string argon2i = genuine;
    // Renaming the algorithm to argon2i with the parameters unchanged must also fail, while the
    // untouched digest still verifies.
    argon2i.replace(0, std::string("$argon2id$").size(), "$argon2i$");
    EXPECT_FALSE(passwordMatches(argon2i, "abc"));
    EXPECT_TRUE(passwordMatches(genuine, "abc"));
}

TEST(PasswordDigest, EmptyPasswordMeansNoPassword)
{
    EXPECT_EQ(makePasswordDigest(""), "");
}

TEST(PasswordEntry, IsHalfWidthWithoutSpaces)
{
    // Full-width letters and digits become half-width, and both full-width and ASCII spaces are
    // removed.
    EXPECT_EQ(normalisedPasswordEntry("ａｂｃ　１ 2"), "abc12");
    EXPECT_EQ(normalisedPasswordEntry(""), "");
}

} // namespace
