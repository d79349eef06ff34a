#pragma once

// Recursive-descent compiler of the whitelist pattern dialect. One object
// compiles one pattern; PatternMatcher::Parse drives it.
//
// Four levels share one cursor: sequence, alternation, quantified operand,
// operand. The alternation and the quantifier levels compile speculatively:
// an operand is first compiled inside the frame it may turn out to need and
// the frame is thrown away (instructions, groups and slots rolled back) when
// the following character says otherwise. The compiled layouts, and so the
// stored programs' behaviour, depend on that order, including where the
// instruction cap is hit.

#include "pattern/PatternInstruction.h"
#include "pattern/PatternMatcher.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

class PatternCompiler {
public:
    explicit PatternCompiler(std::size_t maxInstructions);

    // Compiles the whole pattern (the view ends the pattern). On success the
    // program, group count and slot count are ready to be taken.
    PatternParseError compile(std::u16string_view pattern);

    std::vector<PatternInstruction> takeProgram() { return std::move(m_program); }
    std::uint32_t groupCount() const { return m_groupCount; }
    std::uint32_t slotCount() const { return m_slotCount; }

private:
    // What a level produced: code, or nothing at all (end of the text, a
    // closing ")", "]" or "}", or a construct that was dropped).
    enum class Yield { Code, Nothing };

    // The counts a discarded frame rolls back to.
    struct Mark {
        std::size_t instructions;
        std::uint32_t groups;
        std::uint32_t slots;
    };

    struct Failure {
        PatternParseError error;
    };

    class DepthGuard;

    Yield sequence(bool &mayBeEmpty);
    Yield alternation(bool &mayBeEmpty);
    Yield quantified(bool &mayBeEmpty);
    Yield operand(bool &mayBeEmpty);

    void greedyRepeat(std::size_t operandStart, char16_t quantifier, bool &mayBeEmpty);
    void lazyRepeat(std::size_t operandStart, char16_t quantifier, bool &mayBeEmpty);
    void recompileOperand(std::size_t operandStart, bool &mayBeEmpty);

    void group(bool &mayBeEmpty);
    void matchGroup(bool &mayBeEmpty);
    Yield lookAhead(bool &mayBeEmpty);
    void escape(bool &mayBeEmpty);
    void backReference();
    void abbreviation(std::u16string_view expansion, bool &mayBeEmpty);
    void set();
    char16_t setCharacter();

    bool atEnd() const { return m_pos >= m_text.size(); }
    char16_t peek() const { return m_text[m_pos]; }
    bool isFinalDollar() const;

    Mark mark() const;
    void rollBack(const Mark &mark);
    std::size_t emit(PatternOp op, std::int32_t operand = 0);
    void patch(std::size_t at, std::size_t target);
    std::uint32_t newSlot() { return m_slotCount++; }
    [[noreturn]] static void fail(PatternParseError error);

    const std::size_t m_maxInstructions;
    std::vector<PatternInstruction> m_program;
    std::uint32_t m_groupCount = 0;
    std::uint32_t m_slotCount = 0;

    std::u16string_view m_text; // what the cursor runs over: the pattern or an expansion
    std::size_t m_pos = 0;
    bool m_inExpansion = false;
    int m_depth = 0;
};
