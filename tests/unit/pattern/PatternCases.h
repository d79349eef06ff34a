#pragma once

// Tables of whitelist-pattern cases: the unit tests check them, and the
// fuzzer's seed corpus is written from them (tests/fuzz/pattern_seeds.cpp).

#include "pattern/PatternMatcher.h"

#include <span>

namespace pattern_cases {

using E = PatternParseError;

struct ParseCase {
    const char16_t *pattern;
    PatternParseError error;
};

// A pattern that parses, a text, and the expected outcome: whether it matches
// and, if so, the span (start, end) of the match.
struct MatchCase {
    const char16_t *pattern;
    const char16_t *text;
    bool matches;
    int start = -1;
    int end = -1;
};

inline constexpr ParseCase kParseCases[] = {
    // 2: "{" not closed
    {u"{a", E::BraceExpected},
    {u"{a)", E::BraceExpected},
    {u"x{", E::BraceExpected},
    // 3: "(" not closed
    {u"(a", E::ParenExpected},
    {u"(a]", E::ParenExpected},
    {u"((a)", E::ParenExpected},
    // 4: set not closed, "-" before "]" or the end, lone "\" in a set
    {u"[ab", E::BracketExpected},
    {u"[a-", E::BracketExpected},
    {u"[a-]", E::BracketExpected},
    {u"[a\\", E::BracketExpected},
    {u"[", E::BracketExpected},
    // 5: a lone "\" at the end of the pattern
    {u"\\", E::AbbreviationFailed},
    {u"ab\\", E::AbbreviationFailed},
    // 6: empty set
    {u"[]", E::EmptySet},
    {u"[^]", E::EmptySet},
    // 7: back-reference to a group not opened before it
    {u"\\0", E::InvalidGroup},
    {u"{a}\\1", E::InvalidGroup},
    {u"\\0{a}", E::InvalidGroup},
    {u"{a}\\99999999999999999999", E::InvalidGroup},
    // 8: range upside down; the upper bound is never an escape
    {u"[z-a]", E::InvalidRange},
    {u"[a-\\]", E::InvalidRange},
    // 9: repeated operand may match empty
    {u"(a*)*", E::EmptyRepeat},
    {u"(a?b?)*", E::EmptyRepeat},
    {u"(a+?)*", E::EmptyRepeat},
    {u"(a*)+", E::EmptyRepeat},
    {u"(a?)*?", E::EmptyRepeat},
    {u"(a?\?)+?", E::EmptyRepeat},
    {u"(a|b?)*", E::EmptyRepeat},
    {u"\\w*?*", E::Ok},
    // A discarded alternation keeps the flag its left operand set ...
    {u"(a?|)*", E::EmptyRepeat},
    {u"(a|)*", E::Ok},
    // ... and a later sequence item that yields nothing still counts.
    {u"(a?b|)*", E::Ok},
    {u"(a?)*", E::EmptyRepeat},
    // accepted
    {u"(a?)?", E::Ok},
    {u"(a?)??", E::Ok},
    {u"(a+)*", E::Ok},
    {u"()*", E::Ok},
    {u"()+", E::Ok},
    {u"(a?\\.)*", E::Ok},
    {u"a**", E::Ok},
    {u"(!a)*", E::Ok},
    {u"{a}\\0", E::Ok},
    {u"{a\\0}", E::Ok},
    {u"", E::Ok},
    {u"^", E::Ok},
    {u"a)b", E::Ok},
    {u"a]b", E::Ok},
    {u"a}b", E::Ok},
};

inline constexpr MatchCase kMatchCases[] = {
    // The empty pattern and "^" alone match every text with an empty match at 0.
    {u"", u"", true, 0, 0},
    {u"", u"abc", true, 0, 0},
    {u"^", u"", true, 0, 0},
    {u"^", u"abc", true, 0, 0},
    // Alternation joins single operands: ab|cd is a(b|c)d.
    {u"ab|cd", u"abd", true, 0, 3},
    {u"ab|cd", u"acd", true, 0, 3},
    {u"ab|cd", u"ab", false},
    {u"ab|cd", u"cd", false},
    {u"(ab)|(cd)", u"ab", true, 0, 2},
    {u"(ab)|(cd)", u"cd", true, 0, 2},
    {u"a|b|c", u"c", true, 0, 1},
    // Trailing "|" drops the alternation; a stray closer ends the pattern.
    {u"xa|", u"xyz", true, 0, 1},
    {u"xa|", u"a", false},
    {u"x|", u"abc", true, 0, 0},
    {u"x|", u"", true, 0, 0},
    {u"(a|)b", u"b", true, 0, 1},
    {u"(a|)b", u"ab", true, 1, 2},
    {u"a)b", u"a", true, 0, 1},
    {u"a)b", u"b", false},
    // Operator characters where an operand is expected are literals.
    {u"a**", u"aa*", true, 0, 3},
    {u"a**", u"aa", false},
    {u"?a", u"?a", true, 0, 2},
    {u"?a", u"a", false},
    {u"|a", u"|a", true, 0, 2},
    {u"*", u"a*", true, 1, 2},
    {u"a^b", u"a^b", true, 0, 3},
    {u"!*a", u"*a", true, 1, 2},
    // Escapes: "\t" is the letter t outside a set and TAB inside one.
    {u"\\t", u"t", true, 0, 1},
    {u"\\t", u"\t", false},
    {u"[\\t]", u"\t", true, 0, 1},
    {u"[\\t]", u"t", false},
    {u"\\.", u"a.b", true, 1, 2},
    {u"\\.", u"ab", false},
    {u"\\\\", u"a\\", true, 1, 2},
    {u"\\D", u"1D", true, 1, 2},
    // The final "$" is the end of the text; elsewhere it is a literal.
    {u"c$", u"abc", true, 2, 3},
    {u"c$", u"abd", false},
    {u"a$b", u"a$b", true, 0, 3},
    {u"(a$)", u"a$", true, 0, 2},
    {u"(a$)", u"a", false},
    {u"$", u"", true, 0, 0},
    {u"$", u"abc", false},
    {u"x*$", u"abc", false},
    {u"^$", u"", true, 0, 0},
    {u"^$", u"a", false},
    // "^" anchors; without it the search tries every start but the end.
    {u"^b", u"ab", false},
    {u"b", u"ab", true, 1, 2},
    {u"a*", u"bbb", true, 0, 0},
    {u"a*", u"aab", true, 0, 2},
    {u"a*", u"", true, 0, 0},
    {u"b+", u"abbb", true, 1, 4},
    {u".", u"", false},
    {u"a", u"", false},
    // Look-ahead.
    {u"!a.", u"ba", true, 0, 1},
    {u"!a.", u"aa", false},
    {u"!a*b", u"b", true, 0, 1},
    {u"!a*b", u"ab", true, 1, 2},
    // Case-sensitive, code unit by code unit.
    {u"abc", u"ABC", false},
    {u"abc", u"xabc", true, 1, 4},
    {u"^..$", u"\U0001F600", true, 0, 2},
    {u"[\u00e9-\uffff]", u"a\uffff", true, 1, 2},
    {u"[^\u0001-\u00ff]", u"a\u0100", true, 1, 2},
    // Sets.
    {u"[a-c]", u"d", false},
    {u"[a-c]", u"xb", true, 1, 2},
    {u"[^a-c]", u"abcd", true, 3, 4},
    {u"[-a]", u"-", true, 0, 1},
    {u"[a-c-]", u"-", true, 0, 1},
    {u"[a\\-z]", u"-", true, 0, 1},
    {u"[a\\-z]", u"b", false},
    {u"[\\]]", u"]", true, 0, 1},
    {u"[a^]", u"^", true, 0, 1},
    {u"[^^]", u"^", false},
    {u"[!-\\]", u"\\", true, 0, 1},
    {u"a[^x]", u"a", false},
    // Abbreviations.
    {u"\\a", u"_x", true, 1, 2},
    {u"\\b", u"a b", true, 1, 2},
    {u"\\b", u"a\tb", true, 1, 2},
    {u"\\c", u"1a", true, 1, 2},
    {u"\\d", u"x7", true, 1, 2},
    {u"\\h", u"xF", true, 1, 2},
    {u"\\h", u"xg", false},
    {u"\\n", u"a\r\n", true, 1, 2}, // CR alone is the left alternative
    {u"\\n$", u"a\r\n", true, 1, 3},
    {u"\\n", u"a\n", true, 1, 2},
    {u"\\n", u"a\rb", true, 1, 2},
    {u"\\q", u"say \"hi\"", true, 4, 8},
    {u"\\q", u"say 'hi'", false},
    {u"\\w", u"12ab3", true, 2, 4},
    {u"\\z", u"ab123c", true, 2, 5},
    {u"\\d+", u"a12b", true, 1, 3},
    {u"^\\z\\.\\z$", u"10.25", true, 0, 5},
    // Back-references.
    {u"{a+}b\\0", u"aabaa", true, 0, 5},
    {u"{.}\\0", u"xyzz", true, 2, 4},
    {u"{x}?\\0y", u"y", true, 0, 1},
    {u"{a\\0}", u"aa", false},
    // Matching order.
    {u"{a*}a", u"aaa", true, 0, 3},
    {u"{a*?}a", u"aaa", true, 0, 1},
    {u"{a|(ab)}", u"ab", true, 0, 1},
    {u"{(ab)|a}", u"ab", true, 0, 2},
    {u"a??", u"a", true, 0, 0},
    {u"a?", u"a", true, 0, 1},
    {u"(ab)*?(ab)c", u"ababc", true, 2, 5},
    {u"!({b}c)\\0d", u"bcbd", true, 2, 4},
    // Lazy loops over operands that consume nothing end.
    {u"()*?x", u"aax", true, 2, 3},
    {u"(!a)*?b", u"ccb", true, 2, 3},
    {u"(!a)+?b", u"ccb", true, 2, 3},
    {u"{b?}(\\0)*?c", u"bbbc", true, 0, 4},
    {u"{}*?x", u"x", true, 0, 1},
    {u"(!a)*?b", u"aaa", false},
    // Realistic whitelist entries.
    {u"^https://ebank\\.kestrel\\.example/", u"https://ebank.kestrel.example/login", true, 0, 30},
    {u"^https://ebank\\.kestrel\\.example/", u"https://evil.example/?https://ebank.kestrel.example/", false},
    {u"^https?://(\\w\\.)?kestrel\\.example(:\\z)?/", u"http://www.kestrel.example:8443/x", true, 0, 32},
};

inline std::span<const ParseCase> parseCases() { return kParseCases; }
inline std::span<const MatchCase> matchCases() { return kMatchCases; }

} // namespace pattern_cases
