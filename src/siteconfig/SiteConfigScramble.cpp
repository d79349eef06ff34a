/*
 * Turns each unit into a pair of letters and back. Both directions pick the key byte by the unit's
 * position in the plain text, so the two functions must change together.
 */
#include "siteconfig/SiteConfigScramble.h"

namespace siteconfig {

namespace {
constexpr unsigned kLetters = 26;
constexpr unsigned kPairBias = 27 * u'A'; // a*26 + b - bias == (a-'A')*26 + (b-'A')
}

std::u16string descramble(std::u16string_view scrambled, const ScrambleKey &key)
{
    std::u16string plain;
    plain.reserve(scrambled.size() / 2);
    for (std::size_t i = 0; i + 1 < scrambled.size(); i += 2) {
        const unsigned high = scrambled[i] & 0xFFu;
        const unsigned low = scrambled[i + 1] & 0xFFu;
        // Unsigned arithmetic wraps like the 16-bit intermediate would; only
        // the low byte survives anyway.
        const unsigned value = high * kLetters + low - kPairBias;
        // plain.size() is the position of the unit being decoded, the same index scramble() uses.
        const unsigned shift = key[plain.size() % key.size()];
        plain.push_back(static_cast<char16_t>((value - shift) & 0xFFu));
    }
    return plain;
}

std::optional<std::u16string> scramble(std::u16string_view plain, const ScrambleKey &key)
{
    std::u16string letters;
    letters.reserve(plain.size() * 2);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        if (plain[i] > 0xFF)
            return std::nullopt;
        // With a key byte of 3, "A" (65) becomes 68 = 2 * 26 + 16, written "CQ". The largest
        // value, 255, gives "JV".
        const unsigned value = (plain[i] + key[i % key.size()]) & 0xFFu;
        letters.push_back(static_cast<char16_t>(u'A' + value / kLetters));
        letters.push_back(static_cast<char16_t>(u'A' + value % kLetters));
    }
    return letters;
}

} // namespace siteconfig
