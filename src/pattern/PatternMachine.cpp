#include "pattern/PatternMachine.h"

#include <algorithm>

namespace {

using Op = PatternOp;
constexpr std::int32_t kUnset = PatternMatchContext::kUnset;

} // namespace

PatternMachine::PatternMachine(std::span<const PatternInstruction> program,
                               std::u16string_view text, PatternMatchContext &context)
    : m_program(program), m_text(text), m_length(static_cast<std::int32_t>(text.size())),
      m_context(context)
{
}

bool PatternMachine::run(std::uint32_t groupCount, std::uint32_t slotCount)
{
    // Cleared once per run, not per attempt: a later attempt may still see
    // what an earlier one captured inside a look-ahead.
    m_context.slots.assign(slotCount, kUnset);
    m_context.groups.assign(groupCount, PatternMatchContext::Group{});
    m_slots = m_context.slots.data();
    m_groups = m_context.groups.data();
    m_stack = m_context.stack.data();
    m_capacity = std::min(m_context.stack.size(), m_context.maxStackEntries);

    const std::uint64_t budget = m_context.maxSteps;
    std::uint64_t steps = 0;
    Outcome outcome = Outcome::Running;
    while (outcome == Outcome::Running) {
        if (budget != 0 && ++steps > budget) {
            outcome = Outcome::LimitReached;
            break;
        }
        // Only a corrupt program could leave it; end rather than read past it.
        if (m_pc >= m_program.size()) {
            outcome = Outcome::NoMatch;
            break;
        }
        outcome = execute(m_program[m_pc]);
    }

    m_context.top = m_top;
    m_context.limitReached = outcome == Outcome::LimitReached;
    if (outcome != Outcome::Matched)
        return false;
    m_context.matchStart = m_matchStart;
    m_context.matchEnd = m_pos;
    return true;
}

PatternMachine::Outcome PatternMachine::execute(const PatternInstruction &instruction)
{
    const std::int32_t x = instruction.operand;
    switch (instruction.op) {
    case Op::Nop:
        ++m_pc;
        break;
    case Op::Symbol:
        if (m_pos < m_length && m_text[m_pos] == x) {
            ++m_pos;
            ++m_pc;
        } else {
            fail();
        }
        break;
    case Op::AnyChar:
        if (m_pos < m_length) {
            ++m_pos;
            ++m_pc;
        } else {
            fail();
        }
        break;
    case Op::EndOfText:
        if (m_pos == m_length)
            ++m_pc;
        else
            fail();
        break;
    case Op::InSet:
    case Op::NotInSet:
        if (m_pos < m_length
            && inSet(m_text[m_pos], static_cast<std::size_t>(x)) == (instruction.op == Op::InSet)) {
            ++m_pos;
            m_pc = static_cast<std::uint32_t>(x);
        } else {
            fail();
        }
        break;
    case Op::Jump:
        m_pc = static_cast<std::uint32_t>(x);
        break;
    case Op::Call:
        if (m_pc == 0)
            m_matchStart = m_pos;
        if (!push(static_cast<std::int32_t>(m_pc + 1)))
            return Outcome::LimitReached;
        m_pc = static_cast<std::uint32_t>(x);
        break;
    case Op::Return:
        fail();
        break;
    case Op::PushPos:
        if (!push(m_pos))
            return Outcome::LimitReached;
        ++m_pc;
        break;
    case Op::PopPos:
        m_pos = pop();
        ++m_pc;
        break;
    case Op::PushSlot:
        if (!push(m_slots[x]))
            return Outcome::LimitReached;
        ++m_pc;
        break;
    case Op::PopSlot:
        m_slots[x] = pop();
        ++m_pc;
        break;
    case Op::StorePos:
        m_slots[x] = m_pos;
        ++m_pc;
        break;
    case Op::StoreStack:
        m_slots[x] = m_top;
        ++m_pc;
        break;
    case Op::LoadPos:
        // A slot is always stored before it is loaded; the check only keeps
        // a corrupt program from reading outside the text.
        if (m_slots[x] < 0 || m_slots[x] > m_length) {
            fail();
            break;
        }
        m_pos = m_slots[x];
        ++m_pc;
        break;
    case Op::LoadStack:
        // Only ever drops entries; never exposes stale ones above the top.
        m_top = std::clamp(m_slots[x], 0, m_top);
        ++m_pc;
        break;
    case Op::FailIfNoProgress:
        if (m_pos == m_slots[x])
            fail();
        else
            ++m_pc;
        break;
    case Op::GroupStart:
        m_groups[x].start = m_pos;
        ++m_pc;
        break;
    case Op::GroupEnd:
        m_groups[x].end = m_pos;
        ++m_pc;
        break;
    case Op::PushGroup:
        if (!push(m_groups[x].start) || !push(m_groups[x].end))
            return Outcome::LimitReached;
        ++m_pc;
        break;
    case Op::PopGroup:
        m_groups[x].end = pop();
        m_groups[x].start = pop();
        ++m_pc;
        break;
    case Op::BackRef:
        if (backReference(m_groups[x]))
            ++m_pc;
        else
            fail();
        break;
    case Op::Restart:
        return restart();
    case Op::Stop:
        return Outcome::NoMatch;
    case Op::Succeed:
        return Outcome::Matched;
    }
    return Outcome::Running;
}

// The next attempt starts one character further on. No attempt starts at
// the end of a non-empty text, and an empty text gets only the one at 0.
PatternMachine::Outcome PatternMachine::restart()
{
    const std::int32_t next = m_attemptStart + 1;
    if (next >= m_length)
        return Outcome::NoMatch;
    m_attemptStart = next;
    m_pos = next;
    m_top = 0;
    m_pc = 0;
    return Outcome::Running;
}

// The bound pairs follow the set instruction up to `end`; compared unsigned.
bool PatternMachine::inSet(char16_t c, std::size_t end) const
{
    for (std::size_t i = m_pc + 1; i + 1 < end; i += 2) {
        if (c >= m_program[i].operand && c <= m_program[i + 1].operand)
            return true;
    }
    return false;
}

// A group never entered is an empty capture and matches. A group whose end
// is not recorded for its current start (a reference from inside the group
// itself) has no text to compare with, so the reference fails.
bool PatternMachine::backReference(const PatternMatchContext::Group &group)
{
    if (group.start == kUnset && group.end == kUnset)
        return true;
    if (group.start == kUnset || group.end == kUnset || group.end < group.start)
        return false;
    const std::int32_t length = group.end - group.start;
    if (length > m_length - m_pos)
        return false;
    if (m_text.substr(static_cast<std::size_t>(group.start), static_cast<std::size_t>(length))
        != m_text.substr(static_cast<std::size_t>(m_pos), static_cast<std::size_t>(length)))
        return false;
    m_pos += length;
    return true;
}

bool PatternMachine::push(std::int32_t value)
{
    if (static_cast<std::size_t>(++m_top) >= m_capacity && !grow())
        return false;
    m_stack[m_top] = value;
    return true;
}

// When the top reaches the end of the array, the array grows to twice the
// top plus two entries, never beyond the context's cap: a match that needs
// more gives up rather than exhausting memory.
bool PatternMachine::grow()
{
    const auto top = static_cast<std::size_t>(m_top);
    if (top >= m_context.maxStackEntries)
        return false;
    const std::size_t size = std::min(2 * top + 2, m_context.maxStackEntries);
    if (m_context.stack.size() < size)
        m_context.stack.resize(size);
    m_stack = m_context.stack.data();
    m_capacity = size;
    return true;
}
