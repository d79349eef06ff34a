#pragma once

// The backtracking machine that runs a compiled whitelist pattern (internal to
// PatternMatcher::Match).

#include "browser/pattern/PatternInstruction.h"
#include "browser/pattern/PatternMatchContext.h"

#include <string_view>
#include <vector>

class PatternMachine {
public:
    // Runs the program from instruction 0 against the text, with the
    // context's slots and groups already cleared. Returns true on Succeed.
    // Answers false, setting limitReached, when the context's stack cap or
    // step budget is exhausted.
    static bool run(const std::vector<PatternInstruction> &instructions, std::u16string_view text,
                    PatternMatchContext &context);
};
