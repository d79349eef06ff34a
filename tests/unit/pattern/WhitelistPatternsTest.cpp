/*
 * Checks which whitelist slot admits an address: the lowest index whose pattern parses and
 * matches, or -1 for a refusal.
 */
#include "pattern/WhitelistPatterns.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using whitelist::firstAdmittingPattern;

namespace {

constexpr const char16_t *kAddress = u"https://ebank.kestrel.example/login";

} // namespace

TEST(WhitelistPatterns, FirstMatchingPatternAdmits)
{
    // Patterns 1 and 2 both match kAddress, and the lower index wins.
    const std::array<const char16_t *, 3> patterns{
        u"^https://other\\.example/", u"^https://ebank\\.kestrel\\.example/", u"kestrel"};
    EXPECT_EQ(firstAdmittingPattern(patterns, kAddress), 1);
    EXPECT_EQ(firstAdmittingPattern(patterns, u"http://kestrel.example/"), 2);
    EXPECT_EQ(firstAdmittingPattern(patterns, u"https://evil.example/"), -1);
}

TEST(WhitelistPatterns, MalformedPatternIsSkipped)
{
    const std::array<const char16_t *, 2> patterns{u"(ebank", u"ebank"};
    EXPECT_EQ(firstAdmittingPattern(patterns, kAddress), 1);
    // An empty set and an absent pattern both fail to parse, which leaves nothing to admit the
    // address.
    const std::array<const char16_t *, 2> broken{u"[]", nullptr};
    EXPECT_EQ(firstAdmittingPattern(broken, kAddress), -1);
}

TEST(WhitelistPatterns, EmptyWhitelistRefuses)
{
    EXPECT_EQ(firstAdmittingPattern({}, kAddress), -1);
}

TEST(WhitelistPatterns, OnlyTheFirstTwentySlotsAreConsulted)
{
    // The matching pattern lands at index 20, one past the last slot; the same text at 19 admits.
    std::vector<const char16_t *> patterns(whitelist::kPatternSlots, u"^nothing$");
    patterns.push_back(u"ebank");
    EXPECT_EQ(firstAdmittingPattern(patterns, kAddress), -1);
    patterns[19] = u"ebank";
    EXPECT_EQ(firstAdmittingPattern(patterns, kAddress), 19);
}

TEST(WhitelistPatterns, UnanchoredPatternMatchesAnywhere)
{
    const std::array<const char16_t *, 1> loose{u"ebank\\.kestrel\\.example"};
    EXPECT_EQ(firstAdmittingPattern(loose, u"https://evil.example/?ebank.kestrel.example"), 0);
    const std::array<const char16_t *, 1> anchored{u"^https://ebank\\.kestrel\\.example/"};
    EXPECT_EQ(firstAdmittingPattern(anchored, u"https://evil.example/?ebank.kestrel.example/"), -1);
    // After the host the pattern wants '/', but here '@' follows: the bank's name is just the user
    // part and the host is evil.example.
    EXPECT_EQ(firstAdmittingPattern(anchored, u"https://ebank.kestrel.example@evil.example/"), -1);
}
