// The compiled layout of every construct, pinned through the program listing.
// Jump and call operands are absolute instruction indices.

#include "PatternTestSupport.h"

TEST(PatternLayout, WholePatternAndSequence)
{
    // Call leaves the next instruction as the place to resume on failure. A failed attempt
    // therefore lands on 1, where Restart moves the search to a later start; a leading "^" puts
    // Stop there instead.
    EXPECT_EQ(compile(u""), "0 Call 2; 1 Restart; 2 Succeed");
    EXPECT_EQ(compile(u"ab"), "0 Call 2; 1 Restart; 2 Symbol a; 3 Symbol b; 4 Succeed");
    EXPECT_EQ(compile(u"^a"), "0 Call 2; 1 Stop; 2 Symbol a; 3 Succeed");
    EXPECT_EQ(compile(u"^"), "0 Call 2; 1 Stop; 2 Succeed");
}

TEST(PatternLayout, SingleCharacterOperands)
{
    EXPECT_EQ(compile(u"."), "0 Call 2; 1 Restart; 2 AnyChar; 3 Succeed");
    // Only a "$" that ends the pattern becomes EndOfText; the one in the next pattern is an
    // ordinary symbol.
    EXPECT_EQ(compile(u"a$"), "0 Call 2; 1 Restart; 2 Symbol a; 3 EndOfText; 4 Succeed");
    EXPECT_EQ(compile(u"$a"), "0 Call 2; 1 Restart; 2 Symbol $; 3 Symbol a; 4 Succeed");
    EXPECT_EQ(compile(u"\\."), "0 Call 2; 1 Restart; 2 Symbol .; 3 Succeed");
    EXPECT_EQ(compile(u"\u00e9 "), "0 Call 2; 1 Restart; 2 Symbol U+00E9; 3 Symbol U+0020; 4 Succeed");
}

TEST(PatternLayout, Sets)
{
    // Each item is a pair of Nops holding its lower and upper bound, so the single "_" is stored
    // twice. The operand of InSet is the index just past the pairs: 2 + 1 + 2 * 2 = 7.
    EXPECT_EQ(compile(u"[a-c_]"),
              "0 Call 2; 1 Restart; 2 InSet 7; 3 Nop a; 4 Nop c; 5 Nop _; 6 Nop _; 7 Succeed");
    EXPECT_EQ(compile(u"[^x]"), "0 Call 2; 1 Restart; 2 NotInSet 5; 3 Nop x; 4 Nop x; 5 Succeed");
    EXPECT_EQ(compile(u"[\\t\\]\\-]"),
              "0 Call 2; 1 Restart; 2 InSet 9; 3 Nop U+0009; 4 Nop U+0009; 5 Nop ]; 6 Nop ]; "
              "7 Nop -; 8 Nop -; 9 Succeed");
}

TEST(PatternLayout, Groups)
{
    // Call 4 enters the body. If the body or anything after it fails, control resumes at 3, and
    // Return passes the failure outwards.
    EXPECT_EQ(compile(u"(ab)"),
              "0 Call 2; 1 Restart; 2 Call 4; 3 Return; 4 Symbol a; 5 Symbol b; 6 Succeed");
    // PushGroup keeps the group's earlier value, and the failure path at 5 puts it back before
    // Return passes the failure on.
    EXPECT_EQ(compile(u"{a}"),
              "0 Call 2; 1 Restart; 2 PushGroup 0; 3 GroupStart 0; 4 Call 7; 5 PopGroup 0; "
              "6 Return; 7 Symbol a; 8 GroupEnd 0; 9 Succeed");
    // An empty body still emits one Nop.
    EXPECT_EQ(compile(u"()"), "0 Call 2; 1 Restart; 2 Call 4; 3 Return; 4 Nop; 5 Succeed");
    EXPECT_EQ(compile(u"{}"),
              "0 Call 2; 1 Restart; 2 PushGroup 0; 3 GroupStart 0; 4 Call 7; 5 PopGroup 0; "
              "6 Return; 7 Nop; 8 GroupEnd 0; 9 Succeed");
    EXPECT_EQ(compile(u"{a}\\0"),
              "0 Call 2; 1 Restart; 2 PushGroup 0; 3 GroupStart 0; 4 Call 7; 5 PopGroup 0; "
              "6 Return; 7 Symbol a; 8 GroupEnd 0; 9 BackRef 0; 10 Succeed");
}

TEST(PatternLayout, LookAhead)
{
    // Slot 0 holds the position and slot 1 the stack depth. If the operand fails, 5 to 7 restore
    // both and go on at 12. If it matches, 9 and 10 restore both and Return fails; without
    // LoadStack, that Return would find the entry left by Call 8 and resume at 5 as if the operand
    // had failed.
    EXPECT_EQ(compile(u"!a"),
              "0 Call 2; 1 Restart; 2 StorePos 0; 3 StoreStack 1; 4 Call 8; 5 LoadPos 0; "
              "6 LoadStack 1; 7 Jump 12; 8 Symbol a; 9 LoadPos 0; 10 LoadStack 1; 11 Return; "
              "12 Succeed");
}

TEST(PatternLayout, Alternation)
{
    // When the left side fails, 4 restores the position and 5 goes to the right side. When it
    // matches, Jump 9 skips the right side.
    EXPECT_EQ(compile(u"a|b"),
              "0 Call 2; 1 Restart; 2 PushPos; 3 Call 6; 4 PopPos; 5 Jump 8; 6 Symbol a; "
              "7 Jump 9; 8 Symbol b; 9 Succeed");
    // a|b|c chains to the right: a, or (b or c).
    EXPECT_EQ(compile(u"a|b|c"),
              "0 Call 2; 1 Restart; 2 PushPos; 3 Call 6; 4 PopPos; 5 Jump 8; 6 Symbol a; "
              "7 Jump 15; 8 PushPos; 9 Call 12; 10 PopPos; 11 Jump 14; 12 Symbol b; 13 Jump 15; "
              "14 Symbol c; 15 Succeed");
    // ab|cd is a, then b or c, then d.
    EXPECT_EQ(compile(u"ab|cd"),
              "0 Call 2; 1 Restart; 2 Symbol a; 3 PushPos; 4 Call 7; 5 PopPos; 6 Jump 9; "
              "7 Symbol b; 8 Jump 10; 9 Symbol c; 10 Symbol d; 11 Succeed");
}

TEST(PatternLayout, GreedyRepetitions)
{
    // Each round tries the operand first and leaves an exit at 6, which restores the position and
    // the slot before going to 13. FailIfNoProgress compares with the position stored at the start
    // of the round, so a round that consumes nothing cannot loop forever.
    EXPECT_EQ(compile(u"a*"),
              "0 Call 2; 1 Restart; 2 PushSlot 0; 3 StorePos 0; 4 PushPos; 5 Call 9; 6 PopPos; "
              "7 PopSlot 0; 8 Jump 13; 9 Symbol a; 10 FailIfNoProgress 0; 11 StorePos 0; "
              "12 Jump 2; 13 Succeed");
    // The same code as "a*" without the jump back, so the exit is 12 instead of 13.
    EXPECT_EQ(compile(u"a?"),
              "0 Call 2; 1 Restart; 2 PushSlot 0; 3 StorePos 0; 4 PushPos; 5 Call 9; 6 PopPos; "
              "7 PopSlot 0; 8 Jump 12; 9 Symbol a; 10 FailIfNoProgress 0; 11 StorePos 0; "
              "12 Succeed");
    // One mandatory copy of the operand, then the whole "a*" loop, which starts at 3.
    EXPECT_EQ(compile(u"a+"),
              "0 Call 2; 1 Restart; 2 Symbol a; 3 PushSlot 0; 4 StorePos 0; 5 PushPos; "
              "6 Call 10; 7 PopPos; 8 PopSlot 0; 9 Jump 14; 10 Symbol a; 11 FailIfNoProgress 0; "
              "12 StorePos 0; 13 Jump 3; 14 Succeed");
    // Both copies of a "+" operand use the same group number.
    EXPECT_EQ(compile(u"{a}+"),
              "0 Call 2; 1 Restart; 2 PushGroup 0; 3 GroupStart 0; 4 Call 7; 5 PopGroup 0; "
              "6 Return; 7 Symbol a; 8 GroupEnd 0; 9 PushSlot 0; 10 StorePos 0; 11 PushPos; "
              "12 Call 16; 13 PopPos; 14 PopSlot 0; 15 Jump 26; 16 PushGroup 0; "
              "17 GroupStart 0; 18 Call 21; 19 PopGroup 0; 20 Return; 21 Symbol a; "
              "22 GroupEnd 0; 23 FailIfNoProgress 0; 24 StorePos 0; 25 Jump 9; 26 Succeed");
}

TEST(PatternLayout, LazyRepetitions)
{
    // Call 4 tries the rest of the pattern first; the operand at 3 runs only if that fails.
    // Nothing repeats, so no slot is needed.
    EXPECT_EQ(compile(u"a??"), "0 Call 2; 1 Restart; 2 Call 4; 3 Symbol a; 4 Succeed");
    // The looping lazy forms carry the progress guard around X:
    // Call after; PushSlot m; Call +5; PopSlot m; Return; StorePos m; X;
    // FailIfNoProgress m; Jump +0.
    EXPECT_EQ(compile(u"a*?"),
              "0 Call 2; 1 Restart; 2 Call 11; 3 PushSlot 0; 4 Call 7; 5 PopSlot 0; 6 Return; "
              "7 StorePos 0; 8 Symbol a; 9 FailIfNoProgress 0; 10 Jump 2; 11 Succeed");
    EXPECT_EQ(compile(u"a+?"),
              "0 Call 2; 1 Restart; 2 Symbol a; 3 Call 12; 4 PushSlot 0; 5 Call 8; "
              "6 PopSlot 0; 7 Return; 8 StorePos 0; 9 Symbol a; 10 FailIfNoProgress 0; "
              "11 Jump 3; 12 Succeed");
    // X?? skips a multi-instruction operand as a whole.
    EXPECT_EQ(compile(u"(ab)??c"),
              "0 Call 2; 1 Restart; 2 Call 7; 3 Call 5; 4 Return; 5 Symbol a; 6 Symbol b; "
              "7 Symbol c; 8 Succeed");
}

TEST(PatternLayout, SetOccupiesOnePlusTwoPerItem)
{
    PatternMatcher m;
    ASSERT_EQ(m.Parse(u"[a-zA-Z0-9_.]"), PatternParseError::Ok);
    // Call and Restart, the set instruction, two bounds for each of the five items a-z, A-Z, 0-9,
    // "_" and ".", then Succeed: 14 in all.
    EXPECT_EQ(m.instructions().size(), 2u + 1u + 2u * 5u + 1u);
}
