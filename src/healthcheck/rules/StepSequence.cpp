#include "healthcheck/rules/StepSequence.h"

#include <memory>

namespace {

struct Run {
    std::vector<StepSequence::Step> steps;
    std::function<void()> done;
    std::size_t next = 0;
};

void advance(const std::shared_ptr<Run> &run)
{
    if (run->next == run->steps.size()) {
        if (run->done)
            run->done();
        return;
    }
    StepSequence::Step &step = run->steps[run->next++];
    step([run] { advance(run); });
}

} // namespace

void StepSequence::run(std::vector<Step> steps, std::function<void()> done)
{
    auto state = std::make_shared<Run>();
    state->steps = std::move(steps);
    state->done = std::move(done);
    advance(state);
}
