#pragma once
// Patterns and addresses are UTF-16 to the engine; the command-line tools and
// the build's checks read them as UTF-8.

#include <string>
#include <string_view>

namespace whitelist {

// A malformed sequence becomes U+FFFD.
std::u16string utf16FromUtf8(std::string_view utf8);

} // namespace whitelist
