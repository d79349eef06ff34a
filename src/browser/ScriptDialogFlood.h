#pragma once

#include <QSet>
#include <QString>

#include <chrono>
#include <optional>

// When a site's dialogs come one after another, the customer may stop them:
// the next dialog that follows the previous one within `kQuickSuccession`
// offers the stop, and once stopped, the site's dialogs in this window are
// answered without asking (declined; leaving the page is allowed) until the
// customer navigates the window.
class ScriptDialogFlood {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kQuickSuccession{3000};

    enum class Verdict {
        Show,
        ShowWithStop,   // show, offering "stop this page's dialogs"
        Drop,           // the customer stopped this site's dialogs
    };

    Verdict next(const QString &site, Clock::time_point now) const;
    // A dialog of `site` was answered at `now`; `stop` when the customer
    // asked for no more.
    void closed(const QString &site, Clock::time_point now, bool stop);
    // The customer took the window elsewhere: every site starts afresh.
    void reset();

private:
    QSet<QString> m_stopped;
    QString m_lastSite;
    std::optional<Clock::time_point> m_lastClosed;
};
