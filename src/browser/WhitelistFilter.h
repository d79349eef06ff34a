#pragma once

#include <QString>

struct AppData;

// Whether a navigation may go ahead. The decision only: the view cancels and
// shows the refusal page.
//
// Which navigations are checked: every navigation of the protected family
// (the login window and every window a page of the family asked for, for
// their whole life, their frames too), whichever window is in front; and,
// while the login window is in front, the navigations of every view.
// "The login window" is the window opened for the login page, never a window
// that merely bears its title.
//
// Every request of the family (what its pages embed, the connections their
// scripts open) is held to the same whitelist; content a page shows in place
// may also come from the hosts of the embedded list, which no window may
// visit.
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
        // Opened on the request of a page of the family: the login window's,
        // or that of a window opened so in turn.
        bool inProtectedFamily = false;

        bool isProtected() const { return isLoginWindow || inProtectedFamily; }
    };

    // `blankPage` is always admitted; addresses that begin with
    // `ownPagePrefix` are the program's own pages.
    WhitelistFilter(const AppData &app, QString blankPage, QString ownPagePrefix);

    static bool applies(const Navigator &navigator, bool loginWindowInFront);

    Decision check(const Navigator &navigator, bool loginWindowInFront, const QString &address) const;

    // A request of a page of the protected family. `embeddedContent`: an
    // image, script, style, font, media or icon, which the embedded list
    // admits as well. Data that never leaves the page (data: and blob:
    // addresses) needs no pattern. A WebSocket is judged by its opening
    // request: "ws://host/" as "http://host/", "wss://host/" as "https://host/".
    Decision checkRequest(const QString &address, bool embeddedContent) const;

private:
    bool isExempt(const QString &address) const;
    static QString handshakeAddress(const QString &address);

    const AppData &m_app;
    QString m_blankPage;
    QString m_ownPagePrefix;
};
