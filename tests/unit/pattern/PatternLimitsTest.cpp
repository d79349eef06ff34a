// The backtracking stack: its growth rule, its cap, and the step budget.

#include "PatternTestSupport.h"

#include <string>

namespace {

// ".*" pushes three entries per iteration (PushSlot, PushPos, Call) on top
// of the entry of the program's first Call, one iteration more than the text
// is long: the deepest top is 1 + 3 * (length + 1).
std::size_t stackSizeAfterDotStar(std::size_t length)
{
    PatternMatcher m;
    EXPECT_EQ(m.Parse(u".*"), PatternParseError::Ok);
    PatternMatchContext c;
    EXPECT_TRUE(m.Match(std::u16string(length, u'x').c_str(), &c));
    return c.stack.size();
}

} // namespace

TEST(PatternLimits, StackStartsAt256AndGrowsToTwiceTheTopPlusTwo)
{
    EXPECT_EQ(PatternMatchContext().stack.size(), 256u);
    EXPECT_EQ(stackSizeAfterDotStar(83), 256u);  // deepest top 253
    EXPECT_EQ(stackSizeAfterDotStar(84), 514u);  // top reaches 256: 2 * 256 + 2
    EXPECT_EQ(stackSizeAfterDotStar(169), 514u); // deepest top 511
    EXPECT_EQ(stackSizeAfterDotStar(170), 1030u); // top reaches 514: 2 * 514 + 2
}

TEST(PatternLimits, StackCapAnswersNoMatch)
{
    PatternMatcher m;
    ASSERT_EQ(m.Parse(u".*x"), PatternParseError::Ok);
    PatternMatchContext c;
    c.maxStackEntries = 1000;
    const std::u16string text = std::u16string(400, u'a') + u"x";
    EXPECT_FALSE(m.Match(text.c_str(), &c));
    EXPECT_TRUE(c.limitReached);
    EXPECT_LE(c.stack.size(), 1000u);

    c.maxStackEntries = 2000;
    EXPECT_TRUE(m.Match(text.c_str(), &c));
    EXPECT_FALSE(c.limitReached);
}

TEST(PatternLimits, DefaultCapHoldsOnAHugeText)
{
    // 2 million characters need about 6 million entries: more than the cap.
    PatternMatcher m;
    ASSERT_EQ(m.Parse(u"^.*x"), PatternParseError::Ok);
    PatternMatchContext c;
    const std::u16string text(2'000'000, u'a');
    EXPECT_FALSE(m.Match(text.c_str(), &c));
    EXPECT_TRUE(c.limitReached);
    EXPECT_LE(c.stack.size(), PatternMatchContext::kDefaultMaxStackEntries);
}

TEST(PatternLimits, StepBudget)
{
    // Exponential backtracking: every split of the run of a's between the
    // two loops is tried before giving up.
    PatternMatcher m;
    ASSERT_EQ(m.Parse(u"(a+)+b"), PatternParseError::Ok);
    PatternMatchContext c;
    c.maxSteps = 200'000;
    EXPECT_FALSE(m.Match(std::u16string(40, u'a').c_str(), &c));
    EXPECT_TRUE(c.limitReached);
    // Without a budget a small instance simply finishes.
    c.maxSteps = 0;
    EXPECT_FALSE(m.Match(std::u16string(10, u'a').c_str(), &c));
    EXPECT_FALSE(c.limitReached);
    EXPECT_TRUE(m.Match(u"aab", &c));
}

TEST(PatternLimits, LazyLoopsOverEmptyOperandsEnd)
{
    // Operands the parse-time check cannot flag: look-ahead, empty group,
    // back-reference to an empty capture.
    for (const char16_t *pattern : {u"(!a)*?b", u"()*?b", u"{}*?b", u"{c?}(\\0)*?b", u"(!a)+?b"}) {
        PatternMatcher m;
        ASSERT_EQ(m.Parse(pattern), PatternParseError::Ok) << show(pattern);
        PatternMatchContext c;
        c.maxSteps = 1'000'000; // a guard for the test itself; never reached
        EXPECT_FALSE(m.Match(u"xxxxxxxx", &c)) << show(pattern);
        EXPECT_FALSE(c.limitReached) << show(pattern);
        EXPECT_TRUE(m.Match(u"xxxxb", &c)) << show(pattern);
        EXPECT_EQ(c.matchStart, 4) << show(pattern);
    }
}
