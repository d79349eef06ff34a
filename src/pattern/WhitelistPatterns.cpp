/*
 * Tries each pattern with its own matcher and context until one matches the address.
 */
#include "pattern/WhitelistPatterns.h"

#include "pattern/PatternMatcher.h"

#include <algorithm>

namespace whitelist {

int firstAdmittingPattern(std::span<const char16_t *const> patterns, const char16_t *address)
{
    const auto count = std::min(patterns.size(), static_cast<std::size_t>(kPatternSlots));
    for (std::size_t i = 0; i < count; ++i) {
        PatternMatcher matcher;
        if (matcher.Parse(patterns[i]) != PatternParseError::Ok)
            continue;
        PatternMatchContext context;
        // False also when the stack cap was reached; the loop then moves on to the next pattern.
        if (matcher.Match(address, &context))
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace whitelist
