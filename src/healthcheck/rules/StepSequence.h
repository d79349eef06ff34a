#pragma once

#include <functional>
#include <vector>

// Runs steps one after another, each starting when the one before calls its
// continuation; lets a sequence wait for timers and worker threads without
// blocking the thread that runs it.
class StepSequence {
public:
    using Next = std::function<void()>;
    using Step = std::function<void(Next next)>;

    static void run(std::vector<Step> steps, std::function<void()> done);
};
