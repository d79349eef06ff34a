/*
 * Compiles a pattern into instructions and runs them over texts, with the result of the last
 * compile deciding whether a match may start. Parse empties the program and lets PatternCompiler
 * work on this object; Match sizes the caller's context from the slot and group counts and passes
 * it with the program to PatternMachine. What a match finds goes into that context, not into the
 * matcher. listing prints the program as text, one numbered instruction per line.
 */
#include "browser/pattern/PatternMatcher.h"

#include "browser/pattern/PatternCompiler.h"
#include "browser/pattern/PatternMachine.h"

#include <new>
#include <string>

const char16_t *const PatternMatcher::kAbbreviations[kAbbreviationCount] = {
    u"a([a-zA-Z0-9])",         // one ASCII letter or digit
    u"b([ \\t])",              // one space or TAB
    u"c([a-zA-Z])",            // one ASCII letter
    u"d([0-9])",               // one ASCII digit
    u"h([0-9a-fA-F])",         // one hexadecimal digit
    u"n(\r|(\r?\n))",          // a line break: CR, or LF with an optional CR before it
    u"q(\"[^\"]*\")|('[^']*')", // a double-quoted run (the part after "|" is never compiled)
    u"w([a-zA-Z]+)",           // one or more ASCII letters
    u"z([0-9]+)",              // one or more ASCII digits
};

PatternParseError PatternMatcher::Parse(const char16_t *pattern)
{
    // The old program goes before the null check, so a matcher reused with a null pattern is left
    // empty and cannot match by the earlier one.
    m_instructions.clear();
    m_groupCount = 0;
    m_slotCount = 0;
    m_caseSensitive = true;
    if (!pattern) {
        m_lastError = PatternParseError::NoPattern;
        return m_lastError;
    }
    try {
        m_lastError = PatternCompiler(*this).compile(pattern);
    } catch (const std::bad_alloc &) {
        m_lastError = PatternParseError::OutOfMemory;
    }
    if (m_lastError != PatternParseError::Ok) {
        // A compile that fails midway may have emitted instructions already; clear alone would
        // keep their storage, so shrink_to_fit asks for it back.
        m_instructions.clear();
        m_instructions.shrink_to_fit();
    }
    return m_lastError;
}

PatternParseError PatternMatcher::Parse(std::u16string_view pattern)
{
    // A view need not end in a terminator, which the pointer overload relies on, so the text is
    // copied first.
    return Parse(std::u16string(pattern).c_str());
}

bool PatternMatcher::Match(const char16_t *text, PatternMatchContext *context) const
{
    if (!text || !context)
        return false;
    return Match(std::u16string_view(text), *context);
}

bool PatternMatcher::Match(std::u16string_view text, PatternMatchContext &c) const
{
    // Reset ahead of the early returns, so a refused match does not leave the previous one's
    // positions in a reused context.
    c.matchStart = PatternMatchContext::kUnset;
    c.matchEnd = PatternMatchContext::kUnset;
    c.limitReached = false;
    if (m_lastError != PatternParseError::Ok || m_instructions.empty())
        return false;
    if (text.size() > kMaxTextLength)
        return false;
    try {
        // assign overwrites every element as well as setting the size, so a context last used with
        // another pattern carries nothing over.
        c.slots.assign(m_slotCount, PatternMatchContext::kUnset);
        c.groups.assign(m_groupCount, PatternMatchContext::Group{});
    } catch (const std::bad_alloc &) {
        return false;
    }
    const bool matched = PatternMachine::run(m_instructions, text, c);
    if (!matched)
        c.matchStart = PatternMatchContext::kUnset;
    return matched;
}

const char *PatternMatcher::opName(PatternOp op)
{
    switch (op) {
    case PatternOp::Nop: return "Nop";
    case PatternOp::Symbol: return "Symbol";
    case PatternOp::AnyChar: return "AnyChar";
    case PatternOp::EndOfText: return "EndOfText";
    case PatternOp::InSet: return "InSet";
    case PatternOp::NotInSet: return "NotInSet";
    case PatternOp::Jump: return "Jump";
    case PatternOp::Call: return "Call";
    case PatternOp::Return: return "Return";
    case PatternOp::PushPos: return "PushPos";
    case PatternOp::PopPos: return "PopPos";
    case PatternOp::PushSlot: return "PushSlot";
    case PatternOp::PopSlot: return "PopSlot";
    case PatternOp::StorePos: return "StorePos";
    case PatternOp::StoreStack: return "StoreStack";
    case PatternOp::LoadPos: return "LoadPos";
    case PatternOp::LoadStack: return "LoadStack";
    case PatternOp::FailIfNoProgress: return "FailIfNoProgress";
    case PatternOp::GroupStart: return "GroupStart";
    case PatternOp::GroupEnd: return "GroupEnd";
    case PatternOp::PushGroup: return "PushGroup";
    case PatternOp::PopGroup: return "PopGroup";
    case PatternOp::BackRef: return "BackRef";
    case PatternOp::Restart: return "Restart";
    case PatternOp::Stop: return "Stop";
    case PatternOp::Succeed: return "Succeed";
    }
    return "?";
}

namespace {

// A character operand: itself when printable ASCII, else U+XXXX.
std::string character(std::int32_t code)
{
    // Space (0x20) is left out of the printable range and comes out as U+0020, since a bare space
    // would vanish in the listing.
    if (code > 0x20 && code < 0x7f)
        return std::string(1, static_cast<char>(code));
    static const char digits[] = "0123456789ABCDEF";
    std::string s = "U+";
    // Takes four bits at a time from the top: 0x4E2D gives 4, E, 2, D.
    for (int shift = 12; shift >= 0; shift -= 4)
        s += digits[(code >> shift) & 0xf];
    return s;
}

bool hasOperand(PatternOp op)
{
    switch (op) {
    case PatternOp::AnyChar:
    case PatternOp::EndOfText:
    case PatternOp::Return:
    case PatternOp::PushPos:
    case PatternOp::PopPos:
    case PatternOp::Restart:
    case PatternOp::Stop:
    case PatternOp::Succeed:
        return false;
    default:
        return true;
    }
}

} // namespace

std::string PatternMatcher::listing() const
{
    std::string out;
    for (std::size_t i = 0; i < m_instructions.size(); ++i) {
        const PatternInstruction &in = m_instructions[i];
        out += std::to_string(i);
        out += ' ';
        out += opName(in.op);
        // A Nop shows its operand, as a character, only when it is nonzero; a Jump with operand 12
        // prints like "3 Jump 12".
        if (in.op == PatternOp::Symbol || (in.op == PatternOp::Nop && in.operand != 0)) {
            out += ' ';
            out += character(in.operand);
        } else if (hasOperand(in.op) && in.op != PatternOp::Nop) {
            out += ' ';
            out += std::to_string(in.operand);
        }
        out += '\n';
    }
    return out;
}
