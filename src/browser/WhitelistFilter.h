#pragma once

#include <QString>

#include <optional>

struct AppData;

// Whether a navigation may go ahead while the login page's window is the
// active page window. The decision only: the view cancels and shows the
// refusal page.
class WhitelistFilter {
public:
    enum class Decision {
        Unchecked, // the login window is not the active page window
        Admitted,
        Refused,
    };

    // `loginTitle` marks the login window; `blankPage` is always admitted;
    // addresses that begin with `ownPagePrefix` are the program's own pages.
    WhitelistFilter(const AppData &app, QString loginTitle, QString blankPage, QString ownPagePrefix);

    Decision check(const std::optional<QString> &activeChildTitle, const QString &address) const;

private:
    const AppData &m_app;
    QString m_loginTitle;
    QString m_blankPage;
    QString m_ownPagePrefix;
};
