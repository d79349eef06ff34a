// whitelist-check: for people who maintain whitelists.
//
//   whitelist-check --patterns FILE [ADDRESS...]
//       FILE holds one pattern per line. Prints "pattern N parse CODE" for
//       each pattern, then for each address (from the arguments, or one per
//       line from standard input) "admit N ADDRESS", N being the first pattern
//       that matches in the filter's order (patterns that do not parse are
//       skipped, only the first 20 are consulted), or "refuse ADDRESS".
//   whitelist-check --explain PATTERN TEXT
//       Prints "parse CODE"; when CODE is 0, "match 0" or "match 1 START END"
//       followed by "group G START END" or "group G unset" per match group.
//
// Arguments and input are UTF-8; positions count UTF-16 code units.
// Exit status: 0 done, 1 FILE unreadable, 2 bad usage.

#include "pattern/PatternMatcher.h"
#include "pattern/Utf8Text.h"
#include "pattern/WhitelistPatterns.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

const char kUsage[] =
    "usage: whitelist-check --patterns FILE [ADDRESS...]\n"
    "       whitelist-check --explain PATTERN TEXT\n"
    "\n"
    "  --patterns  FILE has one pattern per line (UTF-8). Prints the parse code of\n"
    "              each pattern, then \"admit N ADDRESS\" or \"refuse ADDRESS\" for each\n"
    "              address given, or for each line of standard input when none is.\n"
    "  --explain   Compiles PATTERN and matches it against TEXT, printing the parse\n"
    "              code, the match span and the span of every match group.\n"
    "\n"
    "Exit status: 0 done, 1 FILE unreadable, 2 bad usage.\n";

bool readLine(std::istream &in, std::string &line)
{
    if (!std::getline(in, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

int usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

int checkPatterns(const char *file, int addressCount, char **addresses)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "whitelist-check: cannot read %s\n", file);
        return 1;
    }
    std::vector<std::u16string> patterns;
    for (std::string line; readLine(in, line);)
        patterns.push_back(whitelist::utf16FromUtf8(line));

    std::vector<const char16_t *> slots;
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        PatternMatcher m;
        const auto code = static_cast<int>(m.Parse(patterns[i].c_str()));
        std::printf("pattern %zu parse %d\n", i, code);
        slots.push_back(patterns[i].c_str());
    }
    if (patterns.size() > static_cast<std::size_t>(whitelist::kPatternSlots))
        std::fprintf(stderr, "whitelist-check: only the first %d patterns are consulted\n",
                     whitelist::kPatternSlots);

    const auto decide = [&](const std::string &address) {
        const int n = whitelist::firstAdmittingPattern(slots, whitelist::utf16FromUtf8(address).c_str());
        if (n >= 0)
            std::printf("admit %d %s\n", n, address.c_str());
        else
            std::printf("refuse %s\n", address.c_str());
    };
    if (addressCount > 0) {
        for (int i = 0; i < addressCount; ++i)
            decide(addresses[i]);
    } else {
        for (std::string line; readLine(std::cin, line);)
            decide(line);
    }
    return 0;
}

int explain(const char *pattern, const char *text)
{
    PatternMatcher m;
    const auto code = static_cast<int>(m.Parse(whitelist::utf16FromUtf8(pattern).c_str()));
    std::printf("parse %d\n", code);
    if (code != 0)
        return 0;
    PatternMatchContext c;
    if (!m.Match(whitelist::utf16FromUtf8(text).c_str(), &c)) {
        std::printf("match 0\n");
        return 0;
    }
    std::printf("match 1 %d %d\n", c.matchStart, c.matchEnd);
    for (std::uint32_t g = 0; g < c.groupCount(); ++g) {
        if (c.groups[g].isSet())
            std::printf("group %u %d %d\n", g, c.groups[g].start, c.groups[g].end);
        else
            std::printf("group %u unset\n", g);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--patterns") == 0)
        return checkPatterns(argv[2], argc - 3, argv + 3);
    if (argc == 4 && std::strcmp(argv[1], "--explain") == 0)
        return explain(argv[2], argv[3]);
    return usage();
}
