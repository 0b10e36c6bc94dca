#pragma once

// A table of findings-rule cases, shared by the catalogue tests.

#include "templates/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

namespace hc::templates::test {

struct RuleCase {
    const char* name;
    std::string_view selection;
    std::string_view side;
    bool cdfi;
    std::string expected; // owned: some tables build it from pieces
    bool cdfiStated;
};

// The rules read which markers are present, never their order: every case also
// runs with the selection string reversed (the cases use one-byte markers).
inline void expectRule(const OrganCatalogue& organ, std::span<const RuleCase> cases)
{
    ASSERT_NE(organ.findings, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string reversed(c.selection);
        std::reverse(reversed.begin(), reversed.end());
        for (const std::string_view selection : { c.selection, std::string_view(reversed) }) {
            const FindingsResult r = organ.findings(selection, c.side, c.cdfi);
            EXPECT_EQ(r.text, c.expected) << "selection " << selection;
            EXPECT_EQ(r.cdfiStated, c.cdfiStated) << "selection " << selection;
            EXPECT_FALSE(r.bilateral);
        }
    }
}

// A disease list: its size and its first and last items.
struct ListCase {
    const char* name;
    int organ;
    std::size_t size;
    std::string_view first;
    std::string_view last;
};

inline void expectLists(std::span<const ListCase> cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const OrganCatalogue* organ = catalogueOf(c.organ);
        ASSERT_NE(organ, nullptr);
        ASSERT_EQ(organ->diseases.size(), c.size);
        EXPECT_EQ(organ->diseases.front(), c.first);
        EXPECT_EQ(organ->diseases.back(), c.last);
        EXPECT_NE(organ->findings, nullptr);
    }
}

// Item positions decide the markers, so a shifted or missing item shows up here.
struct ItemCase {
    int organ;
    std::size_t index; // 0-based: marker 'a' + index
    std::string_view text;
};

inline void expectItems(std::span<const ItemCase> cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        const auto list = catalogueOf(c.organ)->diseases;
        ASSERT_LT(c.index, list.size());
        EXPECT_EQ(list[c.index], c.text);
    }
}

inline constexpr bool kColour = true; // 彩超报告
inline constexpr bool kBMode = false; // B超报告

} // namespace hc::templates::test
