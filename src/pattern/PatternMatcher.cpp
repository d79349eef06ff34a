/*
 * Compiles a pattern into an instruction list, runs that list against texts and prints it as
 * readable lines. Parse keeps the program with its group and slot counts, and Match hands all
 * three to a new PatternMachine whose working memory and result live in the caller's context. The
 * stored parse error links the two: Match runs nothing unless it is Ok. The pointer overloads deal
 * with null and pass the rest on to the view overloads.
 */
#include "pattern/PatternMatcher.h"

#include "pattern/PatternCompiler.h"
#include "pattern/PatternMachine.h"

#include <cstdio>
#include <new>

// Each entry is the letter followed by its expansion. Only the expansion's
// first operand is ever compiled, so the single-quoted half of q is dead; it
// stays because the table is part of the dialect as shipped.
const char16_t *const PatternMatcher::kAbbreviations[kAbbreviationCount] = {
    u"a([a-zA-Z0-9])",
    u"b([ \\t])",
    u"c([a-zA-Z])",
    u"d([0-9])",
    u"h([0-9a-fA-F])",
    u"n(\r|(\r?\n))",
    u"q(\"[^\"]*\")|('[^']*')",
    u"w([a-zA-Z]+)",
    u"z([0-9]+)",
};

PatternParseError PatternMatcher::Parse(const char16_t *pattern)
{
    // A view cannot be built from a null pointer, so null is handled here. It drops the old
    // program too, and the recorded NoPattern makes later Match calls answer false.
    if (!pattern) {
        m_instructions.clear();
        m_groupCount = 0;
        m_slotCount = 0;
        m_lastError = PatternParseError::NoPattern;
        return m_lastError;
    }
    return Parse(std::u16string_view(pattern));
}

PatternParseError PatternMatcher::Parse(std::u16string_view pattern)
{
    // Cleared before compiling, because the members are filled again only on Ok: a failed Parse
    // must not leave the previous pattern's program behind.
    m_instructions.clear();
    m_groupCount = 0;
    m_slotCount = 0;
    // Without a NUL, find gives npos and substr keeps the whole view. A four-unit view holding a,
    // b, NUL, c is cut to "ab".
    pattern = pattern.substr(0, pattern.find(u'\0'));

    PatternCompiler compiler(m_maxInstructions);
    m_lastError = compiler.compile(pattern);
    if (m_lastError == PatternParseError::Ok) {
        m_instructions = compiler.takeProgram();
        m_groupCount = compiler.groupCount();
        m_slotCount = compiler.slotCount();
    }
    return m_lastError;
}

bool PatternMatcher::Match(const char16_t *text, PatternMatchContext *context) const
{
    if (!context)
        return false;
    // Only the span and the limit flag are reset on this path; slots and groups keep what an
    // earlier run left in the context.
    if (!text) {
        context->matchStart = PatternMatchContext::kUnset;
        context->matchEnd = PatternMatchContext::kUnset;
        context->limitReached = false;
        return false;
    }
    return Match(std::u16string_view(text), *context);
}

bool PatternMatcher::Match(std::u16string_view text, PatternMatchContext &context) const
{
    context.matchStart = PatternMatchContext::kUnset;
    context.matchEnd = PatternMatchContext::kUnset;
    context.limitReached = false;
    // A matcher that never parsed anything has the error Ok but no instructions, hence the
    // separate empty test. The length test must come before the machine is built, since its
    // constructor narrows the size to 32 bits.
    if (m_lastError != PatternParseError::Ok || m_instructions.empty() || text.size() > kMaxTextLength)
        return false;
    try {
        PatternMachine machine(m_instructions, text, context);
        return machine.run(m_groupCount, m_slotCount);
    } catch (const std::bad_alloc &) {
        // Memory ran out for the slots, the groups or the stack: give up the
        // way the stack cap does.
        context.matchStart = PatternMatchContext::kUnset;
        context.matchEnd = PatternMatchContext::kUnset;
        // Set by hand, because the exception left run before it could record its outcome.
        context.limitReached = true;
        return false;
    }
}

namespace {

// How listing shows an operand: not at all, as a character, or in decimal.
enum class OperandKind { None, Character, Number };

OperandKind operandKind(const PatternInstruction &instruction)
{
    switch (instruction.op) {
    case PatternOp::Symbol:
        return OperandKind::Character;
    case PatternOp::Nop:
        // A set bound is never 0 (a pattern ends at its first NUL); a plain
        // filler Nop carries 0 and shows no operand.
        return instruction.operand == 0 ? OperandKind::None : OperandKind::Character;
    case PatternOp::AnyChar:
    case PatternOp::EndOfText:
    case PatternOp::Return:
    case PatternOp::PushPos:
    case PatternOp::PopPos:
    case PatternOp::Restart:
    case PatternOp::Stop:
    case PatternOp::Succeed:
        return OperandKind::None;
    // Indices, slots and groups all print as numbers. A new operation without an operand must be
    // added to the cases above, or its unused operand would be listed.
    default:
        return OperandKind::Number;
    }
}

// Printable ASCII as itself, anything else (space included) as U+XXXX, so a
// listing line never hides a character.
std::string characterText(std::int32_t code)
{
    // Code 0x41 gives "A", a space gives "U+0020" and 0xe9 gives "U+00E9".
    if (code > 0x20 && code < 0x7f)
        return std::string(1, static_cast<char>(code));
    char buffer[16];
    // At most "U+", eight hex digits and the terminator, 11 bytes, so the buffer is never too
    // short.
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(code));
    return buffer;
}

} // namespace

// A Symbol with operand 0x61 at index 4 becomes the line "4 Symbol a". With no program held the
// result is an empty string.
std::string PatternMatcher::listing() const
{
    std::string out;
    for (std::size_t i = 0; i < m_instructions.size(); ++i) {
        const PatternInstruction &instruction = m_instructions[i];
        out += std::to_string(i);
        out += ' ';
        out += opName(instruction.op);
        switch (operandKind(instruction)) {
        case OperandKind::None:
            break;
        case OperandKind::Character:
            out += ' ';
            out += characterText(instruction.operand);
            break;
        case OperandKind::Number:
            out += ' ';
            out += std::to_string(instruction.operand);
            break;
        }
        out += '\n';
    }
    return out;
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
    // Reached only for a value outside the enumeration, since each enumerator has its own case.
    return "?";
}
