#pragma once
// Build-time checks of the plain configuration files. The program absorbs a
// broken configuration silently (empty tables), so mistakes are caught here,
// where someone reads the message.

#include <string>
#include <string_view>

namespace scrambletool {

// Empty when every byte is 7-bit; otherwise a message naming the first other
// byte. Only such text survives the byte-wise scrambling as the same
// characters.
std::string singleByteProblem(std::string_view bytes);

// Empty when `xml` is a link table the program will read fully.
std::string linksProblem(std::string_view xml);

// Empty when `xml` is a whitelist the program will read fully.
std::string whitelistProblem(std::string_view xml, int maxPatterns);

} // namespace scrambletool
