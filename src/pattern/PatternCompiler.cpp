#include "pattern/PatternCompiler.h"

#include <new>

namespace {

using Op = PatternOp;
using Error = PatternParseError;

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isQuantifier(char16_t c) { return c == u'*' || c == u'+' || c == u'?'; }

} // namespace

// Counts how deep alternations and operands are nested, so that a pattern
// like "((((..." or "a|a|a|..." fails with an error instead of exhausting the
// call stack.
class PatternCompiler::DepthGuard {
public:
    explicit DepthGuard(int &depth) : m_depth(depth)
    {
        if (m_depth >= PatternMatcher::kMaxNesting)
            fail(Error::OutOfMemory);
        ++m_depth;
    }
    ~DepthGuard() { --m_depth; }
    DepthGuard(const DepthGuard &) = delete;
    DepthGuard &operator=(const DepthGuard &) = delete;

private:
    int &m_depth;
};

PatternCompiler::PatternCompiler(std::size_t maxInstructions) : m_maxInstructions(maxInstructions) {}

PatternParseError PatternCompiler::compile(std::u16string_view pattern)
{
    m_text = pattern;
    m_pos = 0;
    try {
        emit(Op::Call, 2);
        const bool anchored = !atEnd() && peek() == u'^';
        if (anchored)
            ++m_pos;
        emit(anchored ? Op::Stop : Op::Restart);
        bool mayBeEmpty = true;
        sequence(mayBeEmpty); // anything after a stray closer is ignored on purpose
        emit(Op::Succeed);
        return Error::Ok;
    } catch (const Failure &failure) {
        rollBack(Mark{0, 0, 0});
        return failure.error;
    } catch (const std::bad_alloc &) {
        rollBack(Mark{0, 0, 0});
        return Error::OutOfMemory;
    }
}

// Items one after another. Each item after the first gets a flag of its own;
// an item that yields nothing ends the sequence, but what it set in its flag
// still counts. A loop rather than one call per item, so that a long pattern
// does not recurse once per character.
PatternCompiler::Yield PatternCompiler::sequence(bool &mayBeEmpty)
{
    if (atEnd() || alternation(mayBeEmpty) == Yield::Nothing)
        return Yield::Nothing;
    bool restMayBeEmpty = true;
    while (!atEnd()) {
        bool itemMayBeEmpty = true;
        const Yield item = alternation(itemMayBeEmpty);
        restMayBeEmpty = restMayBeEmpty && itemMayBeEmpty;
        if (item == Yield::Nothing)
            break;
    }
    mayBeEmpty = mayBeEmpty && restMayBeEmpty;
    return Yield::Code;
}

// X|Y joins two single operands. The left operand is compiled inside the
// frame first; when no "|" follows, the frame is dropped and the operand
// compiled again on its own. The flag is deliberately not rolled back with
// the frame: stored whitelists were checked with that behaviour.
PatternCompiler::Yield PatternCompiler::alternation(bool &mayBeEmpty)
{
    DepthGuard guard(m_depth);
    const Mark entry = mark();
    const std::size_t operandStart = m_pos;

    const std::size_t frame = emit(Op::PushPos);
    emit(Op::Call, static_cast<std::int32_t>(frame + 4));
    emit(Op::PopPos);
    const std::size_t toRight = emit(Op::Jump);
    if (quantified(mayBeEmpty) == Yield::Nothing) {
        rollBack(entry);
        return Yield::Nothing;
    }
    if (atEnd() || peek() != u'|') {
        rollBack(entry);
        m_pos = operandStart;
        return quantified(mayBeEmpty);
    }

    ++m_pos;
    const std::size_t toAfter = emit(Op::Jump);
    patch(toRight, m_program.size());
    bool rightMayBeEmpty = false;
    if (alternation(rightMayBeEmpty) == Yield::Nothing) {
        // A trailing "|" (or "|" before a closer) drops the whole alternation;
        // the cursor stays where the right side stopped.
        rollBack(entry);
        return Yield::Nothing;
    }
    patch(toAfter, m_program.size());
    mayBeEmpty = mayBeEmpty || rightMayBeEmpty;
    return Yield::Code;
}

// One operand and at most one quantifier. With a quantifier the operand is
// compiled again inside the repetition code; "+" and "+?" keep the first copy
// as the mandatory first iteration, sharing its group numbers.
PatternCompiler::Yield PatternCompiler::quantified(bool &mayBeEmpty)
{
    const Mark entry = mark();
    const std::size_t operandStart = m_pos;
    if (operand(mayBeEmpty) == Yield::Nothing)
        return Yield::Nothing;
    if (atEnd() || !isQuantifier(peek()))
        return Yield::Code;

    const char16_t quantifier = peek();
    ++m_pos;
    const bool lazy = !atEnd() && peek() == u'?';
    if (lazy)
        ++m_pos;
    const std::size_t afterQuantifier = m_pos;

    if (quantifier == u'+')
        m_groupCount = entry.groups;
    else
        rollBack(entry);
    if (lazy)
        lazyRepeat(operandStart, quantifier, mayBeEmpty);
    else
        greedyRepeat(operandStart, quantifier, mayBeEmpty);
    m_pos = afterQuantifier;
    return Yield::Code;
}

// X* / X? (and the loop part of X+): one slot remembers where the current
// iteration began, so an iteration that consumed nothing fails and ends the
// loop.
void PatternCompiler::greedyRepeat(std::size_t operandStart, char16_t quantifier, bool &mayBeEmpty)
{
    const auto slot = static_cast<std::int32_t>(newSlot());
    const std::size_t start = emit(Op::PushSlot, slot);
    emit(Op::StorePos, slot);
    emit(Op::PushPos);
    emit(Op::Call, static_cast<std::int32_t>(start + 7));
    emit(Op::PopPos);
    emit(Op::PopSlot, slot);
    const std::size_t toAfter = emit(Op::Jump);

    recompileOperand(operandStart, mayBeEmpty);
    if (mayBeEmpty && quantifier != u'?')
        fail(Error::EmptyRepeat);
    emit(Op::FailIfNoProgress, slot);
    emit(Op::StorePos, slot);
    if (quantifier != u'?')
        emit(Op::Jump, static_cast<std::int32_t>(start));
    patch(toAfter, m_program.size());
    if (quantifier != u'+')
        mayBeEmpty = true;
}

// X?? is a skip-first choice. The looping X*? (and the loop part of X+?)
// carries a progress guard of its own: the parse-time check misses operands
// that consume nothing without being flagged (a look-ahead, an empty group, a
// back-reference to an empty capture), and such a loop would never end. The
// guard saves and restores its slot around each iteration and never rejects
// an iteration that consumed text.
void PatternCompiler::lazyRepeat(std::size_t operandStart, char16_t quantifier, bool &mayBeEmpty)
{
    const std::size_t start = emit(Op::Call);
    if (quantifier == u'?') {
        recompileOperand(operandStart, mayBeEmpty);
        patch(start, m_program.size());
        mayBeEmpty = true;
        return;
    }

    const auto slot = static_cast<std::int32_t>(newSlot());
    emit(Op::PushSlot, slot);
    emit(Op::Call, static_cast<std::int32_t>(start + 5));
    emit(Op::PopSlot, slot);
    emit(Op::Return);
    emit(Op::StorePos, slot);
    recompileOperand(operandStart, mayBeEmpty);
    if (mayBeEmpty)
        fail(Error::EmptyRepeat);
    emit(Op::FailIfNoProgress, slot);
    emit(Op::Jump, static_cast<std::int32_t>(start));
    patch(start, m_program.size());
    mayBeEmpty = true;
}

void PatternCompiler::recompileOperand(std::size_t operandStart, bool &mayBeEmpty)
{
    m_pos = operandStart;
    mayBeEmpty = false;
    operand(mayBeEmpty);
}

PatternCompiler::Yield PatternCompiler::operand(bool &mayBeEmpty)
{
    DepthGuard guard(m_depth);
    if (atEnd())
        return Yield::Nothing;
    const char16_t c = peek();
    switch (c) {
    case u')':
    case u']':
    case u'}':
        return Yield::Nothing;
    case u'(':
        group(mayBeEmpty);
        return Yield::Code;
    case u'{':
        matchGroup(mayBeEmpty);
        return Yield::Code;
    case u'!':
        return lookAhead(mayBeEmpty);
    case u'\\':
        escape(mayBeEmpty);
        return Yield::Code;
    case u'[':
        set();
        mayBeEmpty = false;
        return Yield::Code;
    case u'.':
        ++m_pos;
        emit(Op::AnyChar);
        mayBeEmpty = false;
        return Yield::Code;
    case u'$':
        if (isFinalDollar()) {
            ++m_pos;
            emit(Op::EndOfText);
            mayBeEmpty = false;
            return Yield::Code;
        }
        break;
    default:
        break;
    }
    // Everything else, "*", "+", "?", "|" and a non-initial "^" included.
    ++m_pos;
    emit(Op::Symbol, c);
    mayBeEmpty = false;
    return Yield::Code;
}

// (X): groups only. The Call/Return pair gives the group a backtracking
// entry of its own, so the layout matches that of the other frames.
void PatternCompiler::group(bool &mayBeEmpty)
{
    ++m_pos;
    const std::size_t start = m_program.size();
    emit(Op::Call, static_cast<std::int32_t>(start + 2));
    emit(Op::Return);
    if (sequence(mayBeEmpty) == Yield::Nothing)
        emit(Op::Nop);
    if (atEnd() || peek() != u')')
        fail(Error::ParenExpected);
    ++m_pos;
}

// {X}: a match group. Its previous span is saved on entry and restored when
// the match backtracks out of it, so a group reports its last successful
// capture.
void PatternCompiler::matchGroup(bool &mayBeEmpty)
{
    ++m_pos;
    const auto g = static_cast<std::int32_t>(m_groupCount++);
    const std::size_t start = emit(Op::PushGroup, g);
    emit(Op::GroupStart, g);
    emit(Op::Call, static_cast<std::int32_t>(start + 5));
    emit(Op::PopGroup, g);
    emit(Op::Return);
    if (sequence(mayBeEmpty) == Yield::Nothing)
        emit(Op::Nop);
    emit(Op::GroupEnd, g);
    if (atEnd() || peek() != u'}')
        fail(Error::BraceExpected);
    ++m_pos;
}

// !X: two slots keep the position and the stack top, so that both outcomes
// of X return to the same place with nothing of X left on the stack. A "!"
// with no operand after it is dropped.
PatternCompiler::Yield PatternCompiler::lookAhead(bool &mayBeEmpty)
{
    const Mark entry = mark();
    ++m_pos;
    const auto position = static_cast<std::int32_t>(newSlot());
    const auto stackTop = static_cast<std::int32_t>(newSlot());
    const std::size_t start = emit(Op::StorePos, position);
    emit(Op::StoreStack, stackTop);
    emit(Op::Call, static_cast<std::int32_t>(start + 6));
    emit(Op::LoadPos, position);
    emit(Op::LoadStack, stackTop);
    const std::size_t toAfter = emit(Op::Jump);
    if (operand(mayBeEmpty) == Yield::Nothing) {
        rollBack(entry);
        return Yield::Nothing;
    }
    emit(Op::LoadPos, position);
    emit(Op::LoadStack, stackTop);
    emit(Op::Return);
    patch(toAfter, m_program.size());
    return Yield::Code;
}

void PatternCompiler::escape(bool &mayBeEmpty)
{
    ++m_pos;
    if (atEnd())
        fail(Error::AbbreviationFailed); // a lone trailing backslash has no meaning
    const char16_t c = peek();
    if (isDigit(c)) {
        backReference();
        mayBeEmpty = false;
        return;
    }
    for (const char16_t *entry : PatternMatcher::kAbbreviations) {
        if (entry[0] == c) {
            ++m_pos;
            abbreviation(entry + 1, mayBeEmpty);
            return;
        }
    }
    ++m_pos;
    emit(Op::Symbol, c);
    mayBeEmpty = false;
}

void PatternCompiler::backReference()
{
    // Saturates: any number too large for a group is as invalid as the next.
    std::uint64_t number = 0;
    for (; !atEnd() && isDigit(peek()); ++m_pos) {
        if (number <= UINT32_MAX)
            number = number * 10 + static_cast<std::uint64_t>(peek() - u'0');
    }
    if (number >= m_groupCount)
        fail(Error::InvalidGroup);
    emit(Op::BackRef, static_cast<std::int32_t>(number));
}

// An expansion is compiled as one operand with its own optional quantifier;
// whatever follows it in the table entry is never read. Any failure inside
// it is reported as a failed abbreviation.
void PatternCompiler::abbreviation(std::u16string_view expansion, bool &mayBeEmpty)
{
    const std::u16string_view text = m_text;
    const std::size_t pos = m_pos;
    m_text = expansion;
    m_pos = 0;
    m_inExpansion = true;
    try {
        quantified(mayBeEmpty);
    } catch (const Failure &) {
        fail(Error::AbbreviationFailed);
    } catch (const std::bad_alloc &) {
        fail(Error::AbbreviationFailed);
    }
    m_text = text;
    m_pos = pos;
    m_inExpansion = false;
}

void PatternCompiler::set()
{
    ++m_pos;
    const bool negated = !atEnd() && peek() == u'^';
    if (negated)
        ++m_pos;
    if (atEnd())
        fail(Error::BracketExpected);
    if (peek() == u']')
        fail(Error::EmptySet);

    const std::size_t head = emit(negated ? Op::NotInSet : Op::InSet);
    do {
        const char16_t low = setCharacter();
        char16_t high = low;
        if (!atEnd() && peek() == u'-') {
            ++m_pos;
            if (atEnd() || peek() == u']')
                fail(Error::BracketExpected);
            high = peek(); // the upper bound is never an escape
            ++m_pos;
            if (high < low)
                fail(Error::InvalidRange);
        }
        emit(Op::Nop, low);
        emit(Op::Nop, high);
        if (atEnd())
            fail(Error::BracketExpected);
    } while (peek() != u']');
    ++m_pos;
    patch(head, m_program.size());
}

// One member character: "\t" is TAB, "\" before anything else takes that
// character literally, so "]", "-" and "\" can be members.
char16_t PatternCompiler::setCharacter()
{
    char16_t c = peek();
    ++m_pos;
    if (c != u'\\')
        return c;
    if (atEnd())
        fail(Error::BracketExpected);
    c = peek();
    ++m_pos;
    return c == u't' ? u'\t' : c;
}

// "$" is the end of the text only as the pattern's very last character;
// before ")" or "}" it is a literal.
bool PatternCompiler::isFinalDollar() const
{
    return !m_inExpansion && m_pos + 1 == m_text.size();
}

PatternCompiler::Mark PatternCompiler::mark() const
{
    return Mark{m_program.size(), m_groupCount, m_slotCount};
}

void PatternCompiler::rollBack(const Mark &mark)
{
    m_program.resize(mark.instructions);
    m_groupCount = mark.groups;
    m_slotCount = mark.slots;
}

// The cap counts every instruction present at any moment, speculative frames
// included, so the limit is reached at the same point on every machine.
std::size_t PatternCompiler::emit(PatternOp op, std::int32_t operand)
{
    if (m_program.size() >= m_maxInstructions)
        fail(Error::OutOfMemory);
    m_program.push_back(PatternInstruction{op, operand});
    return m_program.size() - 1;
}

void PatternCompiler::patch(std::size_t at, std::size_t target)
{
    m_program[at].operand = static_cast<std::int32_t>(target);
}

void PatternCompiler::fail(PatternParseError error)
{
    throw Failure{error};
}
