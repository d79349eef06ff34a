#pragma once

// How the navigation filter consults the whitelist patterns, shared by the
// filter and by the whitelist-check tool so that both decide alike.

#include <span>

namespace whitelist {

// The whitelist has this many pattern slots; patterns beyond them are never
// consulted.
inline constexpr int kPatternSlots = 20;

// Tries the patterns in order, at most the first kPatternSlots of them: each
// is compiled afresh, one that does not compile is skipped without a report,
// and the first that matches the (whole, NUL-terminated) address admits it.
// Returns the index of that pattern, or -1 when none admits the address (also
// when there are no patterns). A null pattern counts as one that does not
// compile.
int firstAdmittingPattern(std::span<const char16_t *const> patterns, const char16_t *address);

} // namespace whitelist
