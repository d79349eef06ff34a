#pragma once
// The scrambling of the site configuration, in plain C++ so that the build-time
// scrambler tool can share it without Qt or the program's resources.
//
// Each byte of the plain text is shifted by a cyclic four-byte key and written
// as two capital letters (base 26, high letter first). Descrambling works on
// the low byte of each code unit, so it never fails: stray input just yields
// different bytes.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace siteconfig {

using ScrambleKey = std::array<std::uint8_t, 4>;

// Half as many units as the input (an odd last unit is dropped), each 0..255.
std::u16string descramble(std::u16string_view scrambled, const ScrambleKey &key);

// Two capital letters per unit; nullopt when a unit is above 255, since such a
// unit cannot come back out of descramble().
std::optional<std::u16string> scramble(std::u16string_view plain, const ScrambleKey &key);

} // namespace siteconfig
