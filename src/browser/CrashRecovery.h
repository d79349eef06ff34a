#pragma once

#include <chrono>
#include <optional>

// What a page window does when its page's renderer ends abnormally (a crash,
// a kill, running out of memory). The login window loads its page again by
// itself, once: should it die again soon after, it shows the stopped page
// instead of looping. Every other window shows the stopped page, whose link
// loads the page again when the user asks.
class CrashRecovery {
public:
    using Clock = std::chrono::steady_clock;
    enum class Action { Reload, ShowStoppedPage };

    // A second end within this time after a reload is not reloaded again.
    static constexpr std::chrono::seconds kSettleTime{60};

    explicit CrashRecovery(bool reloadsItself) : m_reloadsItself(reloadsItself) {}

    Action afterCrash(Clock::time_point now);

private:
    bool m_reloadsItself;
    std::optional<Clock::time_point> m_lastReload;
};
