// libFuzzer target: compiles arbitrary patterns and matches arbitrary texts,
// checking that nothing crashes and that the results are consistent.

#include "pattern_fuzz_input.h"

#include "pattern/PatternMatcher.h"

#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Compile time grows exponentially with the nesting of groups (each level
// is compiled speculatively and again); keep the fuzzer to patterns that
// compile in reasonable time.
bool tooDeep(const std::u16string &pattern)
{
    int groups = 0;
    for (char16_t c : pattern)
        if (c == u'(' || c == u'{')
            ++groups;
    return groups > 8;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const pattern_fuzz::Input in = pattern_fuzz::decode(data, size);
    if (tooDeep(in.pattern))
        return 0;

    PatternMatcher m;
    const PatternParseError error = m.Parse(in.pattern.c_str());
    const auto code = static_cast<int>(error);
    check(code >= 0 && code <= 10);
    check(m.lastError() == error);

    // Parsing is deterministic.
    PatternMatcher again;
    check(again.Parse(in.pattern.c_str()) == error);
    check(again.instructions() == m.instructions());
    check(again.groupCount() == m.groupCount() && again.slotCount() == m.slotCount());
    (void)m.listing();

    PatternMatchContext c;
    c.maxSteps = 1 << 16; // exponential backtracking is expected; keep executions fast
    const bool matched = m.Match(in.text.c_str(), &c);
    if (error != PatternParseError::Ok) {
        check(!matched && m.instructions().empty());
        return 0;
    }

    // Every operand of the program points where it may.
    const auto size16 = static_cast<std::int32_t>(m.instructions().size());
    for (const PatternInstruction &i : m.instructions()) {
        switch (i.op) {
        case PatternOp::Jump:
        case PatternOp::Call:
        case PatternOp::InSet:
        case PatternOp::NotInSet:
            check(i.operand >= 0 && i.operand < size16);
            break;
        case PatternOp::GroupStart:
        case PatternOp::GroupEnd:
        case PatternOp::PushGroup:
        case PatternOp::PopGroup:
        case PatternOp::BackRef:
            check(i.operand >= 0 && static_cast<std::uint32_t>(i.operand) < m.groupCount());
            break;
        case PatternOp::PushSlot:
        case PatternOp::PopSlot:
        case PatternOp::StorePos:
        case PatternOp::StoreStack:
        case PatternOp::LoadPos:
        case PatternOp::LoadStack:
        case PatternOp::FailIfNoProgress:
            check(i.operand >= 0 && static_cast<std::uint32_t>(i.operand) < m.slotCount());
            break;
        default:
            break;
        }
    }

    const auto length = static_cast<std::int32_t>(std::char_traits<char16_t>::length(in.text.c_str()));
    check(c.groupCount() == m.groupCount());
    if (matched) {
        check(!c.limitReached);
        check(c.matchStart >= 0 && c.matchStart <= c.matchEnd && c.matchEnd <= length);
        // No attempt starts at the end of a non-empty text.
        check(length == 0 ? c.matchStart == 0 : c.matchStart < length);
        if (!in.pattern.empty() && in.pattern[0] == u'^')
            check(c.matchStart == 0);
        for (const auto &g : c.groups) {
            check(g.start == PatternMatchContext::kUnset || (g.start >= 0 && g.start <= length));
            check(g.end == PatternMatchContext::kUnset || (g.end >= 0 && g.end <= length));
        }
    } else {
        check(c.matchStart == PatternMatchContext::kUnset);
    }

    // The same context gives the same answer again.
    if (!c.limitReached) {
        const std::int32_t start = c.matchStart, end = c.matchEnd;
        check(m.Match(in.text.c_str(), &c) == matched);
        check(c.matchStart == start && c.matchEnd == end);
    }
    return 0;
}
