#pragma once

// Recursive-descent compiler of the whitelist pattern dialect (internal to
// PatternMatcher::Parse).
//
// Four levels share one cursor: sequence, alternation, quantified operand,
// operand. Each level returns the index of its first instruction, or kNothing
// when it yields nothing (end of text, ")", "]", "}"); an error is recorded and
// also answered with kNothing. Alternation and repetition compile
// speculatively and discard a frame by restoring the instruction, group and
// slot counts; the may-be-empty flag is passed by reference and deliberately
// not restored with the frame (stored whitelists depend on that).

#include "browser/pattern/PatternMatcher.h"

class PatternCompiler {
public:
    explicit PatternCompiler(PatternMatcher &matcher) : m_m(matcher) {}

    // Compiles a NUL-terminated pattern into the matcher's (cleared) program.
    PatternParseError compile(const char16_t *pattern);

private:
    static constexpr int kNothing = -1;

    struct Frame {
        std::size_t instructions;
        std::uint32_t groups;
        std::uint32_t slots;
    };

    enum class Repeat { None, Star, Plus, Question, LazyStar, LazyPlus, LazyQuestion };

    // Counts nesting on entry to the recursive levels, refusing to go deeper
    // than PatternMatcher::kMaxNesting, so that no pattern can exhaust the
    // call stack.
    class Nesting {
    public:
        explicit Nesting(PatternCompiler &c);
        ~Nesting() { --m_c.m_depth; }
        Nesting(const Nesting &) = delete;
        Nesting &operator=(const Nesting &) = delete;

    private:
        PatternCompiler &m_c;
    };

    bool failed() const { return m_error != PatternParseError::Ok; }
    void fail(PatternParseError e);
    int size() const { return static_cast<int>(m_m.m_instructions.size()); }
    int emit(PatternOp op, std::int32_t operand = 0);
    void patch(int at, std::int32_t operand);
    Frame save() const;
    void restore(const Frame &f);
    std::int32_t newSlot() { return static_cast<std::int32_t>(m_m.m_slotCount++); }

    int sequence(bool &mayBeEmpty);
    int alternation(bool &mayBeEmpty);
    Repeat readQuantifier() const;
    int quantified(bool &mayBeEmpty);
    int greedyRepeat(bool &mayBeEmpty, Repeat repeat);
    int lazyRepeat(bool &mayBeEmpty, bool loops);
    int operand(bool &mayBeEmpty);
    int escape(bool &mayBeEmpty);
    int backReference(bool &mayBeEmpty);
    int abbreviation(const char16_t *expansion, bool &mayBeEmpty);
    int group(bool &mayBeEmpty);
    int matchGroup(bool &mayBeEmpty);
    bool body(bool &mayBeEmpty, char16_t close, PatternParseError unclosed);
    int lookAhead(bool &mayBeEmpty);
    int set(bool &mayBeEmpty);

    PatternMatcher &m_m;
    const char16_t *m_cursor = nullptr;
    PatternParseError m_error = PatternParseError::Ok;
    int m_depth = 0;
};
