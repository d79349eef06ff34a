/*
 * Turns patterns, texts and compiled programs into printable strings, so that tests can name a
 * failing case and compare two programs as text.
 */
#pragma once

#include "pattern/PatternMatcher.h"

#include <gtest/gtest.h>

#include <string>

// Renders UTF-16 as UTF-8-ish ASCII for test messages (non-ASCII as \uXXXX).
inline std::string show(const char16_t *s)
{
    if (!s)
        return "(null)";
    std::string out;
    for (; *s; ++s) {
        if (*s >= 0x20 && *s < 0x7f) {
            out += static_cast<char>(*s);
        } else {
            static const char digits[] = "0123456789abcdef";
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += digits[(*s >> shift) & 0xf];
        }
    }
    return out;
}

// The program listing on one line: "0 Call 2; 1 Restart; ...".
inline std::string compactListing(const PatternMatcher &m)
{
    std::string s = m.listing();
    std::string out;
    for (char c : s) {
        if (c == '\n')
            out += "; ";
        else
            out += c;
    }
    // Drops the "; " left by the last newline; an empty listing has none to drop.
    if (out.size() >= 2)
        out.resize(out.size() - 2);
    return out;
}

// Two patterns count as equal when their listings are. A failed parse is reported here but does
// not stop the calling test.
inline std::string compile(const char16_t *pattern)
{
    PatternMatcher m;
    const PatternParseError e = m.Parse(pattern);
    EXPECT_EQ(e, PatternParseError::Ok) << show(pattern);
    return compactListing(m);
}
