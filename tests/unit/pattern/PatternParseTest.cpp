/*
 * Checks what Parse leaves behind: the error code it returns and keeps in lastError(), and the
 * program with its group and slot counts. Failures are forced at a chosen point by lowering the
 * instruction cap or by nesting deeply. Where two spellings should mean the same, their programs
 * are compared as one-line listings from compile(), so no text has to be matched.
 */
#include "PatternCases.h"
#include "PatternTestSupport.h"

#include <string>

using pattern_cases::kParseCases;

TEST(PatternParse, ErrorCodesOfTheTable)
{
    for (const auto &c : kParseCases) {
        PatternMatcher m;
        EXPECT_EQ(m.Parse(c.pattern), c.error) << "pattern " << show(c.pattern);
        EXPECT_EQ(m.lastError(), c.error);
    }
}

TEST(PatternParse, CodesKeepTheirNumbers)
{
    // The numbers show in the output of whitelist-check, which prints "parse 3" for an unclosed
    // parenthesis and "parse 8" for a reversed range, so renumbering changes what its readers see.
    EXPECT_EQ(static_cast<int>(PatternParseError::Ok), 0);
    EXPECT_EQ(static_cast<int>(PatternParseError::OutOfMemory), 1);
    EXPECT_EQ(static_cast<int>(PatternParseError::BraceExpected), 2);
    EXPECT_EQ(static_cast<int>(PatternParseError::ParenExpected), 3);
    EXPECT_EQ(static_cast<int>(PatternParseError::BracketExpected), 4);
    EXPECT_EQ(static_cast<int>(PatternParseError::AbbreviationFailed), 5);
    EXPECT_EQ(static_cast<int>(PatternParseError::EmptySet), 6);
    EXPECT_EQ(static_cast<int>(PatternParseError::InvalidGroup), 7);
    EXPECT_EQ(static_cast<int>(PatternParseError::InvalidRange), 8);
    EXPECT_EQ(static_cast<int>(PatternParseError::EmptyRepeat), 9);
    EXPECT_EQ(static_cast<int>(PatternParseError::NoPattern), 10);
}

TEST(PatternParse, AbsentPatternIsTen)
{
    PatternMatcher m;
    // Parsing a valid pattern first gives the null call something to drop: the empty program and
    // the failed match on "abc" below then show that it was cleared.
    ASSERT_EQ(m.Parse(u"abc"), PatternParseError::Ok);
    EXPECT_EQ(m.Parse(nullptr), PatternParseError::NoPattern);
    EXPECT_EQ(m.lastError(), PatternParseError::NoPattern);
    EXPECT_TRUE(m.instructions().empty());
    PatternMatchContext c;
    EXPECT_FALSE(m.Match(u"abc", &c));
}

TEST(PatternParse, OutOfMemoryWhenTheProgramCannotGrow)
{
    // The cap counts every instruction present at any moment, speculative
    // frames included. Below the smallest cap that works, Parse answers 1.
    PatternMatcher m;
    std::size_t cap = 1;
    // Raises the cap by one until Parse succeeds, so each smaller cap is seen to fail with code 1
    // and no program. The bound of 1000 ends the loop if Parse never succeeds.
    for (;; ++cap) {
        m.setMaxInstructions(cap);
        const PatternParseError e = m.Parse(u"a(b|c)*");
        if (e == PatternParseError::Ok)
            break;
        EXPECT_EQ(e, PatternParseError::OutOfMemory) << "cap " << cap;
        EXPECT_TRUE(m.instructions().empty());
        ASSERT_LT(cap, 1000u);
    }
    // Not an equality, because frames that are present while parsing but gone from the finished
    // program count towards the cap too.
    EXPECT_GE(cap, m.instructions().size());
    m.setMaxInstructions(3);
    EXPECT_EQ(m.Parse(u"abc"), PatternParseError::OutOfMemory);
    m.setMaxInstructions(PatternMatcher::kDefaultMaxInstructions);
    EXPECT_EQ(m.Parse(u"abc"), PatternParseError::Ok);
}

TEST(PatternParse, FailureInsideAnAbbreviationIsFive)
{
    PatternMatcher m;
    // Call, Restart and the top-level alternation frame (4) fit; the
    // expansion's first instruction does not.
    m.setMaxInstructions(6);
    EXPECT_EQ(m.Parse(u"\\d"), PatternParseError::AbbreviationFailed);
    // One less and the alternation frame itself does not fit, 2 + 4 being more than 5, so parsing
    // fails before it gets to the abbreviation and the code is 1.
    m.setMaxInstructions(5);
    EXPECT_EQ(m.Parse(u"\\d"), PatternParseError::OutOfMemory);
    // Nesting too deep inside an expansion is reported as 5 too.
    m.setMaxInstructions(PatternMatcher::kDefaultMaxInstructions);
    // None of the parentheses is closed, so a parse that got past \d would answer ParenExpected; 5
    // shows that it stopped inside the expansion.
    const std::u16string deep = std::u16string(PatternMatcher::kMaxNesting / 2 - 1, u'(') + u"\\d";
    EXPECT_EQ(m.Parse(deep.c_str()), PatternParseError::AbbreviationFailed);
}

TEST(PatternParse, NestingTooDeepIsOutOfMemoryNotACrash)
{
    PatternMatcher m;
    EXPECT_EQ(m.Parse(std::u16string(100000, u'(').c_str()), PatternParseError::OutOfMemory);
    EXPECT_EQ(m.Parse(std::u16string(100000, u'!').append(u"a").c_str()),
              PatternParseError::OutOfMemory);
    std::u16string alternatives;
    for (int i = 0; i < 5000; ++i)
        alternatives += u"a|";
    alternatives += u"b";
    EXPECT_EQ(m.Parse(alternatives.c_str()), PatternParseError::OutOfMemory);

    // Well within the cap: 900 nested look-aheads, an even number, so a
    // positive look-ahead of "a".
    EXPECT_EQ(m.Parse(std::u16string(900, u'!').append(u"a").c_str()), PatternParseError::Ok);
    PatternMatchContext c;
    EXPECT_TRUE(m.Match(u"xa", &c));
    // The attempt at 0 sees x and fails, the one at 1 sees a; a look-ahead consumes nothing, so
    // the match is empty and ends where it starts.
    EXPECT_EQ(c.matchStart, 1);
    EXPECT_EQ(c.matchEnd, 1);
}

TEST(PatternParse, ParseClearsThePreviousProgram)
{
    PatternMatcher m;
    // One group, two slots for the look-ahead and one for the loop; the counts must be back at 0
    // for "b", which needs none.
    ASSERT_EQ(m.Parse(u"{a}!b*"), PatternParseError::Ok);
    EXPECT_EQ(m.groupCount(), 1u);
    EXPECT_EQ(m.slotCount(), 3u);
    ASSERT_EQ(m.Parse(u"b"), PatternParseError::Ok);
    EXPECT_EQ(m.groupCount(), 0u);
    EXPECT_EQ(m.slotCount(), 0u);
    EXPECT_EQ(compactListing(m), "0 Call 2; 1 Restart; 2 Symbol b; 3 Succeed");
    EXPECT_TRUE(m.isCaseSensitive());
    EXPECT_EQ(m.Parse(u"(a"), PatternParseError::ParenExpected);
    EXPECT_TRUE(m.instructions().empty());
    PatternMatchContext c;
    EXPECT_FALSE(m.Match(u"a", &c));
}

TEST(PatternParse, GroupAndSlotCounts)
{
    PatternMatcher m;
    ASSERT_EQ(m.Parse(u"{a}{b}+"), PatternParseError::Ok);
    EXPECT_EQ(m.groupCount(), 2u) << "both copies of a '+' operand share group numbers";
    EXPECT_EQ(m.slotCount(), 1u);
    ASSERT_EQ(m.Parse(u"(!a)+"), PatternParseError::Ok);
    EXPECT_EQ(m.slotCount(), 5u) << "first copy 2, loop 1, second copy 2";
    ASSERT_EQ(m.Parse(u"(!a)*"), PatternParseError::Ok);
    EXPECT_EQ(m.slotCount(), 3u);
    ASSERT_EQ(m.Parse(u"\\w\\z"), PatternParseError::Ok);
    EXPECT_EQ(m.groupCount(), 0u) << "abbreviations capture nothing";
}

TEST(PatternParse, AbbreviationTableIsStoredAsGiven)
{
    // The first character of an entry is the letter after the backslash, the rest is the pattern
    // put in its place: \d, entry 3, becomes ([0-9]).
    const char16_t *const *t = PatternMatcher::kAbbreviations;
    ASSERT_EQ(PatternMatcher::kAbbreviationCount, 9);
    EXPECT_EQ(std::u16string(t[0]), u"a([a-zA-Z0-9])");
    EXPECT_EQ(std::u16string(t[1]), u"b([ \\t])");
    EXPECT_EQ(std::u16string(t[2]), u"c([a-zA-Z])");
    EXPECT_EQ(std::u16string(t[3]), u"d([0-9])");
    EXPECT_EQ(std::u16string(t[4]), u"h([0-9a-fA-F])");
    EXPECT_EQ(std::u16string(t[5]), u"n(\r|(\r?\n))");
    EXPECT_EQ(std::u16string(t[6]), u"q(\"[^\"]*\")|('[^']*')");
    EXPECT_EQ(std::u16string(t[7]), u"w([a-zA-Z]+)");
    EXPECT_EQ(std::u16string(t[8]), u"z([0-9]+)");
}

TEST(PatternParse, ExpansionStopsAfterItsFirstOperand)
{
    // q keeps its dead half in the table, but only ("[^"]*") is compiled.
    PatternMatcher m;
    ASSERT_EQ(m.Parse(u"\\q"), PatternParseError::Ok);
    for (const auto &in : m.instructions())
        EXPECT_FALSE(in.op == PatternOp::Symbol && in.operand == u'\'');
    EXPECT_EQ(compile(u"\\q"), compile(u"(\"[^\"]*\")"));
    EXPECT_EQ(compile(u"\\n"), compile(u"(\r|(\r?\n))"));
    EXPECT_EQ(compile(u"\\b"), compile(u"([ \\t])"));
    // A quantifier after the abbreviation applies to the whole expansion.
    EXPECT_EQ(compile(u"\\d*"), compile(u"([0-9])*"));
    EXPECT_EQ(compile(u"\\w+?"), compile(u"([a-zA-Z]+)+?"));
    // Upper case is never an abbreviation.
    EXPECT_EQ(compile(u"\\W"), compile(u"W"));
}

TEST(PatternParse, EquivalentSpellings)
{
    // A '|' joins single operands, and with nothing to its right it also drops the one on its
    // left: "xa|" loses just the a.
    EXPECT_EQ(compile(u"xa|"), compile(u"x"));
    EXPECT_EQ(compile(u"x|"), compile(u""));
    EXPECT_EQ(compile(u"(a|)b"), compile(u"()b"));
    // A closing bracket that was never opened ends the pattern, and what follows it is ignored.
    EXPECT_EQ(compile(u"a)b"), compile(u"a"));
    EXPECT_EQ(compile(u"a]b"), compile(u"a"));
    EXPECT_EQ(compile(u"a}b"), compile(u"a"));
    // An operand takes one quantifier, so the second star is a literal.
    EXPECT_EQ(compile(u"a**"), compile(u"a*\\*"));
    EXPECT_EQ(compile(u"a!"), compile(u"a")) << "a look-ahead with no operand is dropped";
    EXPECT_EQ(compile(u"\\t"), compile(u"t"));
    EXPECT_EQ(compile(u"$a"), compile(u"\\$a"));
}
