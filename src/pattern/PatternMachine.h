#pragma once

// The backtracking machine that runs a compiled pattern over one text. It
// keeps its registers (position, instruction, attempt start, stack top) in
// locals of the run and its memory (stack, slots, groups) in the caller's
// PatternMatchContext, which holds the result afterwards.

#include "pattern/PatternInstruction.h"
#include "pattern/PatternMatchContext.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

class PatternMachine {
public:
    // text.size() must fit a 32-bit position; PatternMatcher checks that.
    PatternMachine(std::span<const PatternInstruction> program, std::u16string_view text,
                   PatternMatchContext &context);

    // Clears the context's slots and groups, then tries the attempts from left
    // to right. True on a match, with its span in the context. May throw
    // std::bad_alloc while the stack grows.
    bool run(std::uint32_t groupCount, std::uint32_t slotCount);

private:
    enum class Outcome { Running, Matched, NoMatch, LimitReached };

    Outcome execute(const PatternInstruction &instruction);
    Outcome restart();
    bool inSet(char16_t c, std::size_t end) const;
    bool backReference(const PatternMatchContext::Group &group);

    bool push(std::int32_t value);
    bool grow();
    std::int32_t pop() { return m_top > 0 ? m_stack[m_top--] : 0; }
    void fail() { m_pc = static_cast<std::uint32_t>(pop()); }

    const std::span<const PatternInstruction> m_program;
    const std::u16string_view m_text;
    const std::int32_t m_length;
    PatternMatchContext &m_context;

    std::int32_t m_pos = 0;
    std::uint32_t m_pc = 0;
    std::int32_t m_attemptStart = 0;
    std::int32_t m_matchStart = PatternMatchContext::kUnset;

    std::int32_t *m_stack = nullptr;
    std::int32_t m_top = 0;
    std::size_t m_capacity = 0; // usable entries: the array's size, at most the cap
    std::int32_t *m_slots = nullptr;
    PatternMatchContext::Group *m_groups = nullptr;
};
