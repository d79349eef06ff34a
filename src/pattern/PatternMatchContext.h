#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The state and result of one PatternMatcher::Match call. Text positions are
// indices of UTF-16 code units; kUnset marks a position never recorded.
struct PatternMatchContext {
    static constexpr std::int32_t kUnset = -1;
    static constexpr std::size_t kInitialStackEntries = 256;
    // Upper bound of the backtracking stack (entries of 4 bytes: 16 MiB). A
    // match that needs more answers "no match" and sets limitReached.
    static constexpr std::size_t kDefaultMaxStackEntries = std::size_t{1} << 22;

    struct Group {
        std::int32_t start = kUnset;
        std::int32_t end = kUnset;
        bool isSet() const { return start != kUnset && end != kUnset; }
    };

    std::int32_t matchStart = kUnset; // where the successful attempt began
    std::int32_t matchEnd = kUnset;   // where the program reached Succeed
    std::vector<std::int32_t> slots;  // memory slots, one per slot of the program
    std::vector<Group> groups;        // one pair per match group of the program
    std::vector<std::int32_t> stack = std::vector<std::int32_t>(kInitialStackEntries);
    std::int32_t top = 0;             // index of the top entry; 0: empty

    // Limits. The whitelist filter keeps the defaults: the stack is capped,
    // the number of steps is not (0 means unbounded). Tools and the fuzzer
    // bound the steps so that a pathological pattern cannot run for hours.
    std::size_t maxStackEntries = kDefaultMaxStackEntries;
    std::uint64_t maxSteps = 0;
    // Set by Match when it gave up because of one of the two limits.
    bool limitReached = false;

    std::uint32_t groupCount() const { return static_cast<std::uint32_t>(groups.size()); }
};
