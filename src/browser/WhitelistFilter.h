#pragma once

#include <QString>

#include <vector>

struct AppData;

// Whether a navigation may go ahead, and whether a request may be sent. The
// decision only: the view cancels and shows the refusal page, the request
// gates (RequestGuard) refuse.
//
// Every window is held to the bank's sites; which of them depends on the
// window:
// - The protected family (the login window and every window a page of the
//   family asked for, for their whole life, their frames too), whichever
//   window is in front, and every window while the login window is in
//   front: the whitelist.
// - Any other window: the whitelist and the sites of the bank's service
//   addresses (the site link table). A link to another web address that the
//   user followed is handed to the desktop's own browser; an e-mail address
//   the user clicked may be handed to the desktop's mail program after a
//   question. Whatever else leaves the bank's sites (a page's own
//   navigation, another scheme) is refused.
// "The login window" is the window opened for the login page, never a window
// that merely bears its title.
//
// Every request is held to the same addresses as the windows its profile
// shows; content a page shows in place may also come from the hosts of the
// embedded list, which no window may visit.
class WhitelistFilter {
public:
    enum class Decision {
        Admitted,
        Refused,
        ToDesktopBrowser,   // a web address outside the bank's sites, followed by the user
        ToMailProgram,      // an e-mail address the user clicked, once the user agrees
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
    // `ownPagePrefix` are the program's own pages. The bank's sites are read
    // from `app`'s site links now.
    WhitelistFilter(const AppData &app, QString blankPage, QString ownPagePrefix);

    // Whether the window is held to the whitelist alone.
    static bool holdsToWhitelist(const Navigator &navigator, bool loginWindowInFront);

    // `followsUserAction`: the top document follows a link the user clicked,
    // or pressed Enter on, in this page just before.
    Decision check(const Navigator &navigator, bool loginWindowInFront, const QString &address,
                   bool followsUserAction = false) const;

    // A request of a page of the protected family. `embeddedContent`: an
    // image, script, style, font, media or icon, which the embedded list
    // admits as well. Data that never leaves the page (data: and blob:
    // addresses) needs no pattern. A WebSocket is judged by its opening
    // request: "ws://host/" as "http://host/", "wss://host/" as "https://host/".
    Decision checkRequest(const QString &address, bool embeddedContent) const;
    // A free window's request: as checkRequest, and the bank's sites besides.
    Decision checkFreeRequest(const QString &address, bool embeddedContent) const;

private:
    // A site: scheme, host and port, as the engine writes them.
    struct Site {
        QString scheme;
        QString host;
        int port = -1;
        bool operator==(const Site &) const = default;
    };
    static Site siteOf(const QString &address);

    bool isExempt(const QString &address) const;
    bool isBankSite(const QString &address) const;
    static QString handshakeAddress(const QString &address);

    const AppData &m_app;
    QString m_blankPage;
    QString m_ownPagePrefix;
    std::vector<Site> m_bankSites;
};
