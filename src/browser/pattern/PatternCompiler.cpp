#include "browser/pattern/PatternCompiler.h"

namespace {

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

} // namespace

PatternCompiler::Nesting::Nesting(PatternCompiler &c) : m_c(c)
{
    if (++m_c.m_depth > PatternMatcher::kMaxNesting)
        m_c.fail(PatternParseError::OutOfMemory);
}

PatternParseError PatternCompiler::compile(const char16_t *pattern)
{
    m_cursor = pattern;
    const int entry = emit(PatternOp::Call);
    if (*m_cursor == u'^') {
        emit(PatternOp::Stop);
        ++m_cursor;
    } else {
        emit(PatternOp::Restart);
    }
    if (failed())
        return m_error;
    bool mayBeEmpty = true;
    sequence(mayBeEmpty);
    if (failed())
        return m_error;
    patch(entry, 2);
    emit(PatternOp::Succeed);
    return m_error;
}

void PatternCompiler::fail(PatternParseError e)
{
    if (!failed())
        m_error = e;
}

int PatternCompiler::emit(PatternOp op, std::int32_t operand)
{
    if (failed())
        return kNothing;
    if (m_m.m_instructions.size() >= m_m.m_maxInstructions) {
        fail(PatternParseError::OutOfMemory);
        return kNothing;
    }
    m_m.m_instructions.push_back({op, operand});
    return size() - 1;
}

void PatternCompiler::patch(int at, std::int32_t operand)
{
    if (at >= 0 && at < size())
        m_m.m_instructions[static_cast<std::size_t>(at)].operand = operand;
}

PatternCompiler::Frame PatternCompiler::save() const
{
    return {m_m.m_instructions.size(), m_m.m_groupCount, m_m.m_slotCount};
}

void PatternCompiler::restore(const Frame &f)
{
    m_m.m_instructions.resize(f.instructions);
    m_m.m_groupCount = f.groups;
    m_m.m_slotCount = f.slots;
}

// Sequence: alternations one after another until one yields nothing. The
// first uses the caller's flag, each later one a fresh flag starting true;
// the result is their AND (a later one that yields nothing still counts).
int PatternCompiler::sequence(bool &mayBeEmpty)
{
    if (*m_cursor == 0)
        return kNothing;
    const int first = alternation(mayBeEmpty);
    if (first == kNothing)
        return kNothing;
    while (*m_cursor != 0) {
        bool restMayBeEmpty = true;
        const int next = alternation(restMayBeEmpty);
        if (failed())
            return kNothing;
        mayBeEmpty = mayBeEmpty && restMayBeEmpty;
        if (next == kNothing)
            break;
    }
    return first;
}

// Alternation: X, or X|Y where Y is again an alternation (so a|b|c is
// a|(b|c)). Layout: PushPos; Call +4; PopPos; Jump Y; X; Jump after; Y.
int PatternCompiler::alternation(bool &mayBeEmpty)
{
    Nesting nesting(*this);
    if (failed())
        return kNothing;
    const char16_t *start = m_cursor;
    const Frame frame = save();

    const int pushPos = emit(PatternOp::PushPos);
    emit(PatternOp::Call, pushPos + 4);
    emit(PatternOp::PopPos);
    const int jumpToRight = emit(PatternOp::Jump);
    const int left = quantified(mayBeEmpty);
    if (left == kNothing) {
        if (!failed())
            restore(frame);
        return kNothing;
    }
    const int jumpToEnd = emit(PatternOp::Jump);
    if (failed())
        return kNothing;

    if (*m_cursor != u'|') {
        // No alternative: drop the frame and compile the operand alone.
        restore(frame);
        m_cursor = start;
        return quantified(mayBeEmpty);
    }
    ++m_cursor;
    bool rightMayBeEmpty = false;
    const int right = alternation(rightMayBeEmpty);
    if (right == kNothing) {
        // A trailing "|" (or "|" before ")"): the whole alternation goes.
        if (!failed())
            restore(frame);
        return kNothing;
    }
    patch(jumpToRight, right);
    patch(jumpToEnd, size());
    mayBeEmpty = mayBeEmpty || rightMayBeEmpty;
    return pushPos;
}

PatternCompiler::Repeat PatternCompiler::readQuantifier() const
{
    const bool lazy = m_cursor[0] != 0 && m_cursor[1] == u'?';
    switch (m_cursor[0]) {
    case u'*': return lazy ? Repeat::LazyStar : Repeat::Star;
    case u'+': return lazy ? Repeat::LazyPlus : Repeat::Plus;
    case u'?': return lazy ? Repeat::LazyQuestion : Repeat::Question;
    default: return Repeat::None;
    }
}

// Quantified operand: an operand and at most one quantifier. With a
// quantifier the operand is compiled a second time inside the repetition
// code; "+" and "+?" keep the first copy as the mandatory occurrence.
int PatternCompiler::quantified(bool &mayBeEmpty)
{
    const char16_t *start = m_cursor;
    const Frame frame = save();
    const int first = operand(mayBeEmpty);
    if (first == kNothing)
        return kNothing;
    const Repeat repeat = readQuantifier();
    if (repeat == Repeat::None)
        return first;

    const bool plus = repeat == Repeat::Plus || repeat == Repeat::LazyPlus;
    if (plus)
        m_m.m_groupCount = frame.groups; // both copies use the same group numbers
    else
        restore(frame);
    m_cursor = start;

    const bool lazy = repeat == Repeat::LazyStar || repeat == Repeat::LazyPlus
        || repeat == Repeat::LazyQuestion;
    const bool loops = repeat != Repeat::Question && repeat != Repeat::LazyQuestion;
    const int loop = lazy ? lazyRepeat(mayBeEmpty, loops) : greedyRepeat(mayBeEmpty, repeat);
    if (loop == kNothing)
        return kNothing;
    m_cursor += lazy ? 2 : 1;
    return plus ? first : loop;
}

// Greedy X*, X+ (second copy), X?, with slot m:
//   PushSlot m; StorePos m; PushPos; Call +7; PopPos; PopSlot m; Jump after;
//   X; FailIfNoProgress m; StorePos m; Jump +0 (not for X?).
int PatternCompiler::greedyRepeat(bool &mayBeEmpty, Repeat repeat)
{
    const std::int32_t slot = newSlot();
    const int begin = emit(PatternOp::PushSlot, slot);
    emit(PatternOp::StorePos, slot);
    emit(PatternOp::PushPos);
    emit(PatternOp::Call, begin + 7);
    emit(PatternOp::PopPos);
    emit(PatternOp::PopSlot, slot);
    const int jumpToEnd = emit(PatternOp::Jump);
    mayBeEmpty = false;
    if (operand(mayBeEmpty) == kNothing)
        return kNothing;
    if (mayBeEmpty && repeat != Repeat::Question) {
        fail(PatternParseError::EmptyRepeat);
        return kNothing;
    }
    if (repeat != Repeat::Plus)
        mayBeEmpty = true;
    emit(PatternOp::FailIfNoProgress, slot);
    emit(PatternOp::StorePos, slot);
    if (repeat != Repeat::Question)
        emit(PatternOp::Jump, begin);
    patch(jumpToEnd, size());
    return failed() ? kNothing : begin;
}

// Lazy X*?, X+? (second copy), X??:
//   Call after; X; Jump +0          (X??: Call after; X)
// The looping forms carry a progress guard around X, so that an
// iteration that consumed nothing fails instead of looping forever (the
// parse-time check cannot see every operand that may match empty):
//   Call after; PushSlot m; Call +5; PopSlot m; Return; StorePos m;
//   X; FailIfNoProgress m; Jump +0
// PushSlot/PopSlot keep slot m right for the iteration that is
// backtracked into; the guard never fails an iteration that consumed.
int PatternCompiler::lazyRepeat(bool &mayBeEmpty, bool loops)
{
    const int call = emit(PatternOp::Call);
    std::int32_t slot = 0;
    if (loops) {
        slot = newSlot();
        emit(PatternOp::PushSlot, slot);
        emit(PatternOp::Call, call + 5);
        emit(PatternOp::PopSlot, slot);
        emit(PatternOp::Return);
        emit(PatternOp::StorePos, slot);
    }
    mayBeEmpty = false;
    if (operand(mayBeEmpty) == kNothing)
        return kNothing;
    if (mayBeEmpty && loops) {
        fail(PatternParseError::EmptyRepeat);
        return kNothing;
    }
    mayBeEmpty = true;
    if (loops) {
        emit(PatternOp::FailIfNoProgress, slot);
        emit(PatternOp::Jump, call);
    }
    patch(call, size());
    return failed() ? kNothing : call;
}

// Operand, by its first character.
int PatternCompiler::operand(bool &mayBeEmpty)
{
    Nesting nesting(*this);
    if (failed())
        return kNothing;
    const char16_t c = *m_cursor;
    switch (c) {
    case 0:
    case u')':
    case u']':
    case u'}':
        return kNothing;
    case u'(':
        ++m_cursor;
        return group(mayBeEmpty);
    case u'{':
        ++m_cursor;
        return matchGroup(mayBeEmpty);
    case u'[':
        ++m_cursor;
        return set(mayBeEmpty);
    case u'!':
        ++m_cursor;
        return lookAhead(mayBeEmpty);
    case u'\\':
        ++m_cursor;
        return escape(mayBeEmpty);
    case u'.':
        ++m_cursor;
        mayBeEmpty = false;
        return emit(PatternOp::AnyChar);
    case u'$':
        if (m_cursor[1] == 0) {
            ++m_cursor;
            mayBeEmpty = false;
            return emit(PatternOp::EndOfText);
        }
        break;
    default:
        break;
    }
    ++m_cursor;
    mayBeEmpty = false;
    return emit(PatternOp::Symbol, c);
}

// "\" then: a decimal number (back-reference), an abbreviation letter, or
// any other character taken literally. Nothing at all is an error.
int PatternCompiler::escape(bool &mayBeEmpty)
{
    const char16_t c = *m_cursor;
    if (c == 0) {
        fail(PatternParseError::AbbreviationFailed);
        return kNothing;
    }
    if (isDigit(c))
        return backReference(mayBeEmpty);
    for (const char16_t *entry : PatternMatcher::kAbbreviations) {
        if (entry[0] == c)
            return abbreviation(entry + 1, mayBeEmpty);
    }
    ++m_cursor;
    mayBeEmpty = false;
    return emit(PatternOp::Symbol, c);
}

int PatternCompiler::backReference(bool &mayBeEmpty)
{
    mayBeEmpty = false;
    std::uint64_t n = 0;
    while (isDigit(*m_cursor)) {
        if (n <= 0xffffffffu)
            n = n * 10 + static_cast<std::uint64_t>(*m_cursor - u'0');
        ++m_cursor;
    }
    if (n >= m_m.m_groupCount) {
        fail(PatternParseError::InvalidGroup);
        return kNothing;
    }
    return emit(PatternOp::BackRef, static_cast<std::int32_t>(n));
}

// The expansion is compiled like one quantified operand read from the
// expansion text; whatever follows that operand there is ignored.
int PatternCompiler::abbreviation(const char16_t *expansion, bool &mayBeEmpty)
{
    const char16_t *resume = m_cursor + 1;
    m_cursor = expansion;
    const int first = quantified(mayBeEmpty);
    m_cursor = resume;
    if (first == kNothing) {
        m_error = PatternParseError::AbbreviationFailed;
        return kNothing;
    }
    return first;
}

// (X): Call +2; Return; X   — an empty X is a single Nop.
int PatternCompiler::group(bool &mayBeEmpty)
{
    const int call = emit(PatternOp::Call);
    emit(PatternOp::Return);
    if (!body(mayBeEmpty, u')', PatternParseError::ParenExpected))
        return kNothing;
    patch(call, call + 2);
    return call;
}

// {X}, group g: PushGroup g; GroupStart g; Call +5; PopGroup g; Return;
//               X; GroupEnd g
int PatternCompiler::matchGroup(bool &mayBeEmpty)
{
    const auto g = static_cast<std::int32_t>(m_m.m_groupCount++);
    const int begin = emit(PatternOp::PushGroup, g);
    emit(PatternOp::GroupStart, g);
    emit(PatternOp::Call, begin + 5);
    emit(PatternOp::PopGroup, g);
    emit(PatternOp::Return);
    if (!body(mayBeEmpty, u'}', PatternParseError::BraceExpected))
        return kNothing;
    emit(PatternOp::GroupEnd, g);
    return failed() ? kNothing : begin;
}

// The body of a group up to and including its closing character.
bool PatternCompiler::body(bool &mayBeEmpty, char16_t close, PatternParseError unclosed)
{
    if (failed())
        return false;
    if (sequence(mayBeEmpty) == kNothing) {
        if (failed())
            return false;
        if (*m_cursor == close)
            emit(PatternOp::Nop);
    }
    if (*m_cursor != close) {
        fail(unclosed);
        return false;
    }
    ++m_cursor;
    return !failed();
}

// !X, slots m1 m2: StorePos m1; StoreStack m2; Call +6; LoadPos m1;
//                  LoadStack m2; Jump after; X; LoadPos m1; LoadStack m2; Return
int PatternCompiler::lookAhead(bool &mayBeEmpty)
{
    const std::int32_t pos = newSlot();
    const int begin = emit(PatternOp::StorePos, pos);
    const std::int32_t stackSlot = newSlot();
    emit(PatternOp::StoreStack, stackSlot);
    emit(PatternOp::Call, begin + 6);
    emit(PatternOp::LoadPos, pos);
    emit(PatternOp::LoadStack, stackSlot);
    const int jumpToEnd = emit(PatternOp::Jump);
    if (failed() || operand(mayBeEmpty) == kNothing)
        return kNothing;
    emit(PatternOp::LoadPos, pos);
    emit(PatternOp::LoadStack, stackSlot);
    emit(PatternOp::Return);
    patch(jumpToEnd, size());
    return failed() ? kNothing : begin;
}

// [set]: InSet/NotInSet after; then Nop low, Nop high for each item.
int PatternCompiler::set(bool &mayBeEmpty)
{
    mayBeEmpty = false;
    if (*m_cursor == u']') {
        fail(PatternParseError::EmptySet);
        return kNothing;
    }
    const bool negated = *m_cursor == u'^';
    if (negated)
        ++m_cursor;
    if (*m_cursor == u']') {
        fail(PatternParseError::EmptySet);
        return kNothing;
    }
    const int begin = emit(negated ? PatternOp::NotInSet : PatternOp::InSet);
    while (*m_cursor != 0 && *m_cursor != u']') {
        char16_t low = *m_cursor++;
        if (low == u'\\') {
            if (*m_cursor == 0) { // a lone "\" ends the pattern inside the set
                fail(PatternParseError::BracketExpected);
                return kNothing;
            }
            low = *m_cursor++;
            if (low == u't')
                low = u'\t';
        }
        char16_t high = low;
        if (*m_cursor == u'-') {
            ++m_cursor;
            if (*m_cursor == 0 || *m_cursor == u']') {
                fail(PatternParseError::BracketExpected);
                return kNothing;
            }
            high = *m_cursor++; // taken literally, never an escape
            if (high < low) {
                fail(PatternParseError::InvalidRange);
                return kNothing;
            }
        }
        emit(PatternOp::Nop, low);
        emit(PatternOp::Nop, high);
        if (failed())
            return kNothing;
    }
    if (*m_cursor != u']') {
        fail(PatternParseError::BracketExpected);
        return kNothing;
    }
    ++m_cursor;
    patch(begin, size());
    return failed() ? kNothing : begin;
}
