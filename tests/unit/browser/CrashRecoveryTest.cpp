// What a page window does when its page's process ends abnormally.
#include "browser/CrashRecovery.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Action = CrashRecovery::Action;
using std::chrono::seconds;

TEST(CrashRecovery, TheLoginWindowReloadsOnceUnlessItStopsAgainSoon)
{
    const struct {
        const char *what;
        bool reloadsItself;
        std::vector<int> crashesAtSeconds;
        std::vector<Action> expected;
    } cases[] = {
        {"another window never reloads by itself", false, {0, 500}, {Action::ShowStoppedPage, Action::ShowStoppedPage}},
        {"the login window reloads", true, {0}, {Action::Reload}},
        {"stopping again soon after shows the page", true, {0, 5}, {Action::Reload, Action::ShowStoppedPage}},
        {"and stays so until the reload settles", true, {0, 5, 30}, {Action::Reload, Action::ShowStoppedPage, Action::ShowStoppedPage}},
        {"a stop long after a reload reloads again", true, {0, 61, 200}, {Action::Reload, Action::Reload, Action::Reload}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CrashRecovery recovery(c.reloadsItself);
        const CrashRecovery::Clock::time_point start{};
        std::vector<Action> actions;
        for (const int at : c.crashesAtSeconds)
            actions.push_back(recovery.afterCrash(start + seconds(at)));
        EXPECT_EQ(actions, c.expected);
    }
}

} // namespace
