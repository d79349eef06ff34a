#pragma once

// How a fuzzer input becomes a pattern and a text: the bytes up to the first
// 0x00 are the pattern, the rest the text. Each byte is one UTF-16 code unit,
// except 0x01, which takes the next two bytes (little-endian) as one code
// unit, so any code unit can occur.

#include <cstddef>
#include <cstdint>
#include <string>

namespace pattern_fuzz {

struct Input {
    std::u16string pattern;
    std::u16string text;
};

inline Input decode(const std::uint8_t *data, std::size_t size)
{
    Input in;
    std::u16string *out = &in.pattern;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t b = data[i];
        if (b == 0x00 && out == &in.pattern) {
            out = &in.text;
        } else if (b == 0x01 && i + 2 < size) {
            out->push_back(static_cast<char16_t>(data[i + 1] | (data[i + 2] << 8)));
            i += 2;
        } else {
            out->push_back(static_cast<char16_t>(b));
        }
    }
    return in;
}

// The inverse, for writing seeds (code units 0x00 and 0x01 are escaped).
inline std::string encode(const std::u16string &pattern, const std::u16string &text)
{
    std::string out;
    const auto put = [&out](char16_t c) {
        if (c > 0x01 && c < 0x100) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('\x01');
            out.push_back(static_cast<char>(c & 0xff));
            out.push_back(static_cast<char>(c >> 8));
        }
    };
    for (char16_t c : pattern)
        put(c);
    out.push_back('\0');
    for (char16_t c : text)
        put(c);
    return out;
}

} // namespace pattern_fuzz
