#pragma once

// The whitelist pattern engine: a small regular-expression dialect over UTF-16
// code units, compiled into a list of instructions and run on a backtracking
// machine with an explicit stack. The dialect is part of the configuration
// format (stored whitelists are written in it), so its precedence rules, its
// compiled layouts and its matching order are fixed; README.md beside this
// file describes the dialect and the choices made where the description of
// the dialect leaves the behaviour open.
//
// Plain standard C++: no Qt, no platform calls.

#include "pattern/PatternInstruction.h"
#include "pattern/PatternMatchContext.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Result of PatternMatcher::Parse. The numbers are part of the format: the
// command-line checker prints them and whitelist maintainers read them.
enum class PatternParseError : std::int32_t {
    Ok = 0,
    OutOfMemory = 1,        // the program cannot grow (also: nesting too deep)
    BraceExpected = 2,      // "{" not closed by "}"
    ParenExpected = 3,      // "(" not closed by ")"
    BracketExpected = 4,    // set not closed, "-" followed by "]" or the end
    AbbreviationFailed = 5, // an abbreviation's expansion failed; a lone trailing "\"
    EmptySet = 6,           // "[]" or "[^]"
    InvalidGroup = 7,       // back-reference to a group not opened before it
    InvalidRange = 8,       // range upper bound below its lower bound
    EmptyRepeat = 9,        // operand of "*", "+", "*?", "+?" may match empty
    NoPattern = 10,         // no pattern was given
};

class PatternMatcher {
public:
    // Program size cap (8 MiB of instructions). A pattern whose program would
    // be larger fails with OutOfMemory.
    static constexpr std::size_t kDefaultMaxInstructions = std::size_t{1} << 20;
    // Nesting cap for groups, look-aheads and chained alternatives. A deeper
    // pattern fails with OutOfMemory instead of exhausting the call stack.
    static constexpr int kMaxNesting = 1000;
    // Longest text Match accepts (positions are 32-bit); longer: no match.
    static constexpr std::size_t kMaxTextLength = 0x7fffff00;

    PatternMatcher() = default;

    // Compiles a NUL-terminated pattern. Clears everything held before.
    // Returns Ok or the error; after an error the object holds no program.
    PatternParseError Parse(const char16_t *pattern);
    // The same for a view; the pattern ends at the view's end or first NUL.
    PatternParseError Parse(std::u16string_view pattern);

    // Runs the program against a NUL-terminated text: true if the pattern
    // matches anywhere in it (from position 0 only with a leading "^").
    // Fills the context. False when text or context is absent, when the last
    // Parse failed, or when a limit of the context was reached.
    bool Match(const char16_t *text, PatternMatchContext *context) const;
    // The same for a view: all of its code units are the text.
    bool Match(std::u16string_view text, PatternMatchContext &context) const;

    PatternParseError lastError() const { return m_lastError; }
    const std::vector<PatternInstruction> &instructions() const { return m_instructions; }
    std::uint32_t groupCount() const { return m_groupCount; }
    std::uint32_t slotCount() const { return m_slotCount; }
    bool isCaseSensitive() const { return m_caseSensitive; }

    // The compiled program, one instruction per line: "index Name operand".
    std::string listing() const;

    // Lowers (or raises) the program size cap; tests use it to reach
    // OutOfMemory. Applies to the next Parse.
    void setMaxInstructions(std::size_t count) { m_maxInstructions = count; }

    // The abbreviation table: nine entries, each the letter followed by its
    // expansion. Read-only; the q entry's second half is never compiled.
    static constexpr int kAbbreviationCount = 9;
    static const char16_t *const kAbbreviations[kAbbreviationCount];

    static const char *opName(PatternOp op);

private:
    PatternParseError m_lastError = PatternParseError::Ok;
    std::vector<PatternInstruction> m_instructions;
    std::uint32_t m_groupCount = 0;
    std::uint32_t m_slotCount = 0;
    bool m_caseSensitive = true; // always: the dialect has no case-insensitive mode
    std::size_t m_maxInstructions = kDefaultMaxInstructions;
};
