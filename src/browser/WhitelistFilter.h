#pragma once

#include <QString>

struct AppData;

// Whether a navigation may go ahead. The decision only: the view cancels and
// shows the refusal page.
//
// Which navigations are checked: every navigation of the login window itself
// (its top document and its frames), whichever window is in front; the whole
// opening load of a window the login window asked for, redirects included;
// and, while the login window is in front, the navigations of every view.
// "The login window" is the window opened for the login page, never a window
// that merely bears its title.
class WhitelistFilter {
public:
    enum class Decision {
        Unchecked, // none of the rules above applies
        Admitted,
        Refused,
    };

    // The navigating window, as far as the check is concerned.
    struct Navigator {
        bool isLoginWindow = false;
        // Opened on the login window's request and still in its opening load.
        bool inOpeningLoadForLogin = false;
    };

    // `blankPage` is always admitted; addresses that begin with
    // `ownPagePrefix` are the program's own pages.
    WhitelistFilter(const AppData &app, QString blankPage, QString ownPagePrefix);

    static bool applies(const Navigator &navigator, bool loginWindowInFront);

    Decision check(const Navigator &navigator, bool loginWindowInFront, const QString &address) const;

private:
    const AppData &m_app;
    QString m_blankPage;
    QString m_ownPagePrefix;
};
