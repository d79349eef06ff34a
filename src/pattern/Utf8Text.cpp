/*
 * Decodes UTF-8 in one pass into UTF-16 code units, replacing malformed input instead of failing.
 */
#include "pattern/Utf8Text.h"

namespace whitelist {

std::u16string utf16FromUtf8(std::string_view in)
{
    std::u16string out;
    // Enough for any input: one to three bytes give one unit, four bytes give two.
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        const auto b = static_cast<unsigned char>(in[i]);
        int extra = 0;
        char32_t cp = 0;
        // Smallest code point that needs this length; C0 AF decodes to 0x2f, below 0x80, and is
        // rejected as overlong.
        char32_t min = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xe0) == 0xc0) {
            extra = 1, cp = b & 0x1f, min = 0x80;
        } else if ((b & 0xf0) == 0xe0) {
            extra = 2, cp = b & 0x0f, min = 0x800;
        } else if ((b & 0xf8) == 0xf0) {
            extra = 3, cp = b & 0x07, min = 0x10000;
        } else {
            out += u'\ufffd';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        for (int k = 0; k < extra; ++k, ++j) {
            if (j >= in.size() || (static_cast<unsigned char>(in[j]) & 0xc0) != 0x80)
                break;
            cp = (cp << 6) | (static_cast<unsigned char>(in[j]) & 0x3f);
        }
        if (j - i != static_cast<std::size_t>(extra) + 1 || cp < min || cp > 0x10ffff
            || (cp >= 0xd800 && cp <= 0xdfff)) {
            out += u'\ufffd';
            // The byte that broke the sequence is read again as a start: E2 82 41 gives U+FFFD,
            // then "A".
            i = j > i + 1 ? j : i + 1;
            continue;
        }
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xf600, giving D83D and DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xd800 + (cp >> 10));
            out += static_cast<char16_t>(0xdc00 + (cp & 0x3ff));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i = j;
    }
    return out;
}

} // namespace whitelist
