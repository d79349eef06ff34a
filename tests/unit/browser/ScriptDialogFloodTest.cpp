// When a site's dialogs come one after another the customer may stop them;
// the stop holds for that site until the customer navigates the window.
#include "browser/ScriptDialogFlood.h"

#include <gtest/gtest.h>

namespace {

using Verdict = ScriptDialogFlood::Verdict;
using namespace std::chrono_literals;

TEST(ScriptDialogFlood, OffersTheStopToDialogsInQuickSuccessionAndKeepsItPerSite)
{
    const ScriptDialogFlood::Clock::time_point t0{};
    const QString bank = QStringLiteral("https://ebank.bank.test");
    const QString other = QStringLiteral("https://other.test");
    ScriptDialogFlood flood;

    EXPECT_EQ(flood.next(bank, t0), Verdict::Show) << "the first dialog offers no stop";
    flood.closed(bank, t0 + 1s, false);
    EXPECT_EQ(flood.next(bank, t0 + 2s), Verdict::ShowWithStop) << "the next one soon after does";
    EXPECT_EQ(flood.next(bank, t0 + 1s + ScriptDialogFlood::kQuickSuccession), Verdict::Show) << "not after a pause";
    EXPECT_EQ(flood.next(other, t0 + 2s), Verdict::Show) << "another site's dialog is not part of the run";

    flood.closed(bank, t0 + 3s, true);
    EXPECT_EQ(flood.next(bank, t0 + 1h), Verdict::Drop) << "stopped for good";
    EXPECT_EQ(flood.next(other, t0 + 4s), Verdict::Show);

    flood.reset();
    EXPECT_EQ(flood.next(bank, t0 + 1h), Verdict::Show) << "until the customer navigates";
}

} // namespace
