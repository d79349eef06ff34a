#include "PatternCases.h"
#include "PatternTestSupport.h"

#include <string>

using pattern_cases::kMatchCases;

namespace {

struct Outcome {
    bool matched = false;
    PatternMatchContext context;
};

Outcome run(const char16_t *pattern, const char16_t *text)
{
    PatternMatcher m;
    Outcome o;
    EXPECT_EQ(m.Parse(pattern), PatternParseError::Ok) << show(pattern);
    o.matched = m.Match(text, &o.context);
    return o;
}

} // namespace

TEST(PatternMatch, CasesOfTheTable)
{
    for (const auto &c : kMatchCases) {
        const Outcome o = run(c.pattern, c.text);
        const std::string what = "pattern " + show(c.pattern) + " text " + show(c.text);
        SCOPED_TRACE(what);
        EXPECT_EQ(o.matched, c.matches);
        if (o.matched != c.matches)
            continue;
        if (c.matches) {
            EXPECT_EQ(o.context.matchStart, c.start) << what;
            EXPECT_EQ(o.context.matchEnd, c.end) << what;
        } else {
            EXPECT_EQ(o.context.matchStart, PatternMatchContext::kUnset) << what;
            EXPECT_EQ(o.context.matchEnd, PatternMatchContext::kUnset) << what;
        }
    }
}

TEST(PatternMatch, AbsentArguments)
{
    PatternMatcher m;
    ASSERT_EQ(m.Parse(u"a"), PatternParseError::Ok);
    PatternMatchContext c;
    EXPECT_FALSE(m.Match(nullptr, &c));
    EXPECT_FALSE(m.Match(u"a", nullptr));
    PatternMatcher never;
    EXPECT_FALSE(never.Match(u"a", &c)) << "a matcher that never parsed has no program";
}

TEST(PatternMatch, GroupsReportTheirSpans)
{
    Outcome o = run(u"^{\\w}://{[^/]+}{/.*}?", u"https://bank.example/login?x=1");
    ASSERT_TRUE(o.matched);
    ASSERT_EQ(o.context.groupCount(), 3u);
    EXPECT_EQ(o.context.groups[0].start, 0);
    EXPECT_EQ(o.context.groups[0].end, 5);
    EXPECT_EQ(o.context.groups[1].start, 8);
    EXPECT_EQ(o.context.groups[1].end, 20);
    EXPECT_EQ(o.context.groups[2].start, 20);
    EXPECT_EQ(o.context.groups[2].end, 30);
    EXPECT_EQ(o.context.matchEnd, 30);

    // A group that took no part reports unset positions.
    o = run(u"{a}|b", u"b");
    ASSERT_TRUE(o.matched);
    ASSERT_EQ(o.context.groupCount(), 1u);
    EXPECT_FALSE(o.context.groups[0].isSet());
    EXPECT_EQ(o.context.groups[0].start, PatternMatchContext::kUnset);
    EXPECT_EQ(o.context.groups[0].end, PatternMatchContext::kUnset);
}

TEST(PatternMatch, GreedyTakesMoreLazyTakesLess)
{
    Outcome o = run(u"{a*}{a*}", u"aaa");
    ASSERT_TRUE(o.matched);
    EXPECT_EQ(o.context.groups[0].end, 3);
    EXPECT_EQ(o.context.groups[1].start, 3);

    o = run(u"{a*?}{a*}", u"aaa");
    ASSERT_TRUE(o.matched);
    EXPECT_EQ(o.context.groups[0].end, 0);
    EXPECT_EQ(o.context.groups[1].end, 3);

    // A greedy loop backs off one iteration at a time.
    o = run(u"{a*}ab", u"aaaab");
    ASSERT_TRUE(o.matched);
    EXPECT_EQ(o.context.groups[0].end, 3);

    // A lazy loop adds one iteration at a time.
    o = run(u"{a+?}b", u"aaab");
    ASSERT_TRUE(o.matched);
    EXPECT_EQ(o.context.groups[0].end, 3);

    // X? tries the operand first, X?? tries to skip it first.
    o = run(u"{a?}{a*}", u"aa");
    EXPECT_EQ(o.context.groups[0].end, 1);
    o = run(u"{a??}{a*}", u"aa");
    EXPECT_EQ(o.context.groups[0].end, 0);
}

TEST(PatternMatch, LeftAlternativeFirstAndFirstAttemptWins)
{
    Outcome o = run(u"{x|(xy)}", u"xy");
    EXPECT_EQ(o.context.groups[0].end, 1);
    o = run(u"{(xy)|x}", u"xy");
    EXPECT_EQ(o.context.groups[0].end, 2);
    // The leftmost start wins even when a later one would be longer.
    o = run(u"b|(cccc)", u"abcccc");
    EXPECT_EQ(o.context.matchStart, 1);
    EXPECT_EQ(o.context.matchEnd, 2);
}

TEST(PatternMatch, LazyContinuationKeepsItsPosition)
{
    // A failed continuation of a lazy loop does not restore the position:
    // the next iteration starts where the continuation failed.
    const Outcome o = run(u"(ab)*?(ab)c", u"ababc");
    ASSERT_TRUE(o.matched);
    EXPECT_EQ(o.context.matchStart, 2);
    EXPECT_EQ(o.context.matchEnd, 5);
}

TEST(PatternMatch, GroupValuesAreClearedOncePerMatchNotPerAttempt)
{
    // The attempt at 0 leaves group 0 = "b" (a matched look-ahead drops its
    // restore points); the attempt at 2 refers back to it.
    const Outcome o = run(u"!({b}c)\\0d", u"bcbd");
    ASSERT_TRUE(o.matched);
    EXPECT_EQ(o.context.matchStart, 2);
    EXPECT_EQ(o.context.matchEnd, 4);
    EXPECT_EQ(o.context.groups[0].start, 0);
    EXPECT_EQ(o.context.groups[0].end, 1);

    // The same context reused: values from the previous call are gone.
    PatternMatcher m;
    ASSERT_EQ(m.Parse(u"!({b}c)\\0d"), PatternParseError::Ok);
    PatternMatchContext c;
    ASSERT_TRUE(m.Match(u"bcbd", &c));
    ASSERT_TRUE(m.Match(u"xd", &c));
    EXPECT_EQ(c.matchStart, 1);
    EXPECT_FALSE(c.groups[0].isSet());
}

TEST(PatternMatch, BackReferences)
{
    // An unset group is an empty capture and always matches.
    Outcome o = run(u"{x}?\\0y", u"y");
    ASSERT_TRUE(o.matched);
    EXPECT_EQ(o.context.matchEnd, 1);
    // A reference from inside the group itself (end not recorded) fails.
    o = run(u"{a\\0}", u"aa");
    EXPECT_FALSE(o.matched);
    o = run(u"{a\\0?}", u"aa");
    ASSERT_TRUE(o.matched);
    EXPECT_EQ(o.context.matchEnd, 1);
    // Inside a repeated group the recorded end is still the previous
    // iteration's, here equal to the new start: an empty capture, which
    // matches.
    o = run(u"{a\\0?}+", u"aaaa");
    ASSERT_TRUE(o.matched);
    EXPECT_EQ(o.context.matchEnd, 4);
    // Case-sensitive comparison.
    EXPECT_FALSE(run(u"{a}\\0", u"aA").matched);
}

TEST(PatternMatch, ContextIsReusableAcrossPatterns)
{
    PatternMatchContext c;
    PatternMatcher a;
    ASSERT_EQ(a.Parse(u"{a}{b}{c}"), PatternParseError::Ok);
    ASSERT_TRUE(a.Match(u"abc", &c));
    EXPECT_EQ(c.groupCount(), 3u);
    PatternMatcher b;
    ASSERT_EQ(b.Parse(u"x*"), PatternParseError::Ok);
    ASSERT_TRUE(b.Match(u"xx", &c));
    EXPECT_EQ(c.groupCount(), 0u);
    EXPECT_EQ(c.slots.size(), 1u);
    EXPECT_EQ(c.matchEnd, 2);
}

TEST(PatternMatch, ViewsMeanTheirOwnCodeUnits)
{
    PatternMatcher m;
    ASSERT_EQ(m.Parse(std::u16string_view(u"c$xyz", 2)), PatternParseError::Ok); // "c$"
    PatternMatchContext c;
    EXPECT_TRUE(m.Match(std::u16string_view(u"abcd", 3), c)); // "abc"
    EXPECT_EQ(c.matchStart, 2);
    EXPECT_FALSE(m.Match(u"abcd", &c));
    // A pattern ends at its first NUL.
    ASSERT_EQ(m.Parse(std::u16string_view(u"a\0(", 3)), PatternParseError::Ok);
    EXPECT_TRUE(m.Match(u"a", &c));
}
