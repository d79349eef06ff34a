/*
 * Runs a compiled pattern over a text by backtracking, trying start positions from left to right
 * until an attempt succeeds. Call pushes the index to fall back to, and a failing instruction pops
 * it and goes on there; positions, slot values and group bounds saved for that fallback lie
 * beneath it on the same stack. Stack, slots, groups and results live in the caller's context. The
 * run empties the stack but neither sizes nor resets slots and groups, which must cover the
 * numbers the program uses.
 */
#include "browser/pattern/PatternMachine.h"

#include <cassert>
#include <new>
#include <string>

namespace {

using Ctx = PatternMatchContext;

// The backtracking stack of one Match call: entry 0 is never used, top 0
// means empty, popping an empty stack yields 0. When a push brings the top to
// the end of the array, the array grows to twice the new top plus two
// entries, up to the context's cap.
class Stack {
public:
    explicit Stack(Ctx &c) : m_c(c)
    {
        // Entry 0 is unused, so two entries are the least that can hold a value; the upper clamp
        // keeps the top within std::int32_t.
        const std::size_t cap = m_c.maxStackEntries < 2 ? 2 : m_c.maxStackEntries;
        m_limit = cap > 0x7fffffff ? std::size_t{0x7fffffff} : cap;
        if (m_c.stack.size() < 2)
            m_c.stack.resize(Ctx::kInitialStackEntries);
        m_c.top = 0;
    }

    bool push(std::int32_t value)
    {
        const auto top = static_cast<std::size_t>(m_c.top) + 1;
        if (top >= m_c.stack.size() && !grow(top))
            return false;
        m_c.top = static_cast<std::int32_t>(top);
        m_c.stack[top] = value;
        return true;
    }

    std::int32_t pop()
    {
        if (m_c.top == 0)
            return 0;
        return m_c.stack[static_cast<std::size_t>(m_c.top--)];
    }

    void clear() { m_c.top = 0; }

private:
    bool grow(std::size_t top)
    {
        if (top >= m_limit)
            return false;
        // A new top of 4 asks for 10 entries; under a limit of 8 it gets 8, and a push that would
        // bring the top to 8 is refused.
        std::size_t wanted = 2 * top + 2;
        if (wanted > m_limit)
            wanted = m_limit;
        try {
            m_c.stack.resize(wanted);
        } catch (const std::bad_alloc &) {
            return false;
        }
        return true;
    }

    Ctx &m_c;
    std::size_t m_limit;
};

} // namespace

bool PatternMachine::run(const std::vector<PatternInstruction> &instructions,
                         std::u16string_view text, PatternMatchContext &c)
{
    const auto end = static_cast<std::int32_t>(text.size());
    Stack stack(c);
    const PatternInstruction *program = instructions.data();
    const auto programSize = static_cast<std::int32_t>(instructions.size());
    std::int32_t pos = 0;
    std::int32_t attempt = 0;
    std::int32_t ip = 0;
    std::uint64_t steps = 0;

    // A popped value used as an instruction index or a position must be one;
    // the compiled layouts guarantee it, so a violation is a bug: assert in
    // checked builds, answer "no match" otherwise.
    const auto broken = [&]() {
        assert(!"pattern machine: inconsistent stack");
        return false;
    };
    // Lets the caller tell a match that was given up from a text that does not match, since both
    // return false.
    const auto overflow = [&]() {
        c.limitReached = true;
        return false;
    };

    for (;;) {
        if (c.maxSteps != 0 && ++steps > c.maxSteps)
            return overflow();
        if (ip < 0 || ip >= programSize)
            return broken();
        // Instruction 0 opens each attempt, so the start is noted anew after a Restart. When the
        // run returns false, this is merely the last start tried.
        if (ip == 0)
            c.matchStart = pos;
        const PatternInstruction &in = program[ip];
        bool ok = true; // false: fail, i.e. continue at a popped index
        switch (in.op) {
        case PatternOp::Nop:
            ++ip;
            break;
        case PatternOp::Symbol:
            if (pos < end && text[static_cast<std::size_t>(pos)] == static_cast<char16_t>(in.operand)) {
                ++pos;
                ++ip;
            } else {
                ok = false;
            }
            break;
        case PatternOp::AnyChar:
            if (pos < end) {
                ++pos;
                ++ip;
            } else {
                ok = false;
            }
            break;
        case PatternOp::EndOfText:
            if (pos == end)
                ++ip;
            else
                ok = false;
            break;
        case PatternOp::InSet:
        case PatternOp::NotInSet: {
            if (pos >= end) {
                ok = false;
                break;
            }
            const auto ch = static_cast<std::int32_t>(text[static_cast<std::size_t>(pos)]);
            bool inside = false;
            // The bounds lie in pairs after the instruction, whose operand is the index past them.
            // For [a-cx] at index 5 they are a,c at 6 and 7 and x,x at 8 and 9, with operand 10;
            // "b" falls in the first pair and the run goes on at 10.
            for (std::int32_t i = ip + 1; i + 1 < in.operand; i += 2) {
                if (ch >= program[i].operand && ch <= program[i + 1].operand) {
                    inside = true;
                    break;
                }
            }
            if (inside == (in.op == PatternOp::InSet)) {
                ++pos;
                ip = in.operand;
            } else {
                ok = false;
            }
            break;
        }
        case PatternOp::Jump:
            ip = in.operand;
            break;
        // The pushed index is where a later failure resumes, not a return address. "a|b" compiles
        // to 0 Call 2, 1 Restart, 2 PushPos, 3 Call 6, 4 PopPos, 5 Jump 8, 6 Symbol a, 7 Jump 9, 8
        // Symbol b, 9 Succeed. On the text "b", index 6 fails and pops 4, PopPos brings back
        // position 0, and the jump to 8 matches.
        case PatternOp::Call:
            if (!stack.push(ip + 1))
                return overflow();
            ip = in.operand;
            break;
        // Fails on purpose: the code before it has put saved values back, and the next older
        // fallback on the stack takes over.
        case PatternOp::Return:
            ok = false;
            break;
        case PatternOp::PushPos:
            if (!stack.push(pos))
                return overflow();
            ++ip;
            break;
        case PatternOp::PopPos:
            pos = stack.pop();
            if (pos < 0 || pos > end)
                return broken();
            ++ip;
            break;
        case PatternOp::PushSlot:
            if (!stack.push(c.slots[static_cast<std::size_t>(in.operand)]))
                return overflow();
            ++ip;
            break;
        case PatternOp::PopSlot:
            c.slots[static_cast<std::size_t>(in.operand)] = stack.pop();
            ++ip;
            break;
        case PatternOp::StorePos:
            c.slots[static_cast<std::size_t>(in.operand)] = pos;
            ++ip;
            break;
        case PatternOp::StoreStack:
            c.slots[static_cast<std::size_t>(in.operand)] = c.top;
            ++ip;
            break;
        case PatternOp::LoadPos:
            pos = c.slots[static_cast<std::size_t>(in.operand)];
            if (pos < 0 || pos > end)
                return broken();
            ++ip;
            break;
        // Ends a look-ahead by cutting the stack back to its height before the operand was tried.
        // If the operand matched, this drops its fallbacks, so the Return that follows fails the
        // look-ahead as a whole instead of retrying the operand.
        case PatternOp::LoadStack: {
            const std::int32_t saved = c.slots[static_cast<std::size_t>(in.operand)];
            if (saved < 0 || saved > c.top)
                return broken();
            c.top = saved;
            ++ip;
            break;
        }
        // The slot holds the position where this iteration began; an iteration that consumed
        // nothing would otherwise repeat at the same place forever.
        case PatternOp::FailIfNoProgress:
            if (pos == c.slots[static_cast<std::size_t>(in.operand)])
                ok = false;
            else
                ++ip;
            break;
        case PatternOp::GroupStart:
            c.groups[static_cast<std::size_t>(in.operand)].start = pos;
            ++ip;
            break;
        case PatternOp::GroupEnd:
            c.groups[static_cast<std::size_t>(in.operand)].end = pos;
            ++ip;
            break;
        case PatternOp::PushGroup: {
            const Ctx::Group &g = c.groups[static_cast<std::size_t>(in.operand)];
            if (!stack.push(g.start) || !stack.push(g.end))
                return overflow();
            ++ip;
            break;
        }
        case PatternOp::PopGroup: {
            Ctx::Group &g = c.groups[static_cast<std::size_t>(in.operand)];
            // Popped in the reverse of PushGroup's order, which pushes the start first.
            g.end = stack.pop();
            g.start = stack.pop();
            ++ip;
            break;
        }
        case PatternOp::BackRef: {
            // An unset group is an empty capture and always matches. A group
            // whose end is not recorded yet for its current start (a
            // reference from inside the group itself) makes the reference fail.
            const Ctx::Group &g = c.groups[static_cast<std::size_t>(in.operand)];
            if (g.start == Ctx::kUnset) {
                ++ip;
                break;
            }
            if (g.end == Ctx::kUnset || g.end < g.start || g.end > end) {
                ok = false;
                break;
            }
            // With "abab", a group spanning 0 to 2 and the position at 2, two characters are
            // compared and the position moves to 4.
            const std::int32_t n = g.end - g.start;
            if (n > end - pos
                || text.substr(static_cast<std::size_t>(pos), static_cast<std::size_t>(n))
                       != text.substr(static_cast<std::size_t>(g.start), static_cast<std::size_t>(n))) {
                ok = false;
                break;
            }
            pos += n;
            ++ip;
            break;
        }
        case PatternOp::Restart:
            // The last start tried is the last character, not the end of the text: "$" alone
            // matches an empty text, tried at 0, but not "abc", tried at 0, 1 and 2.
            if (attempt + 1 >= end)
                return false;
            ++attempt;
            pos = attempt;
            stack.clear();
            ip = 0;
            break;
        case PatternOp::Stop:
            return false;
        case PatternOp::Succeed:
            c.matchEnd = pos;
            return true;
        }
        if (!ok)
            ip = stack.pop();
    }
}
