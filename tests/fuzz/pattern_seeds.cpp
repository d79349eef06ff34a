// Writes the fuzzer's seed corpus from the unit tests' case tables:
//   pattern_seeds DIRECTORY
#include "pattern_fuzz_input.h"
#include "unit/pattern/PatternCases.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: pattern_seeds DIRECTORY\n", stderr);
        return 2;
    }
    const std::string dir = argv[1];
    int n = 0;
    const auto write = [&](const char16_t *pattern, const char16_t *text) {
        // The counter runs on across both loops, so names never collide: after three parse cases
        // the first match case becomes seed-3. Binary mode keeps the encoded bytes unchanged.
        std::ofstream(dir + "/seed-" + std::to_string(n++), std::ios::binary)
            << pattern_fuzz::encode(pattern, text);
    };
    // With an empty text the seed ends at the 0x00 separator: pattern "a" gives the bytes 0x61
    // 0x00.
    for (const auto &c : pattern_cases::parseCases())
        write(c.pattern, u"");
    for (const auto &c : pattern_cases::matchCases())
        write(c.pattern, c.text);
    std::printf("%d seeds written to %s\n", n, dir.c_str());
    return 0;
}
