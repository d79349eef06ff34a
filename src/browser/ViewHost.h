#pragma once

#include <QString>
#include <QStringList>

class CKestrelOnlineBanking3View;
class PinnedHosts;
class PrintRequests;

namespace platform {
class Download;
}

// What a browser view needs from the program around it. The application
// implements it over its main window; tests implement it to watch a view.
class ViewHost {
public:
    virtual ~ViewHost() = default;

    // Whether the main window's active page window (whether or not the main
    // window itself is active) is the window opened for the login page; its
    // title does not decide it.
    virtual bool loginWindowInFront() const = 0;
    // Writes the load state pane of the main window's status bar.
    virtual void setLoadState(const QString &text) = 0;
    // The new-document command for a page window that `opener`'s page asked
    // for (the pending page): the new view opens it with OnInitialUpdate(&opener).
    virtual void openRequestedWindow(CKestrelOnlineBanking3View &opener) = 0;
    // Sets the session proxy from the system's settings; before every navigation.
    virtual void applySessionProxy() = 0;
    // A page offers a download: ask where to save it, and accept it there
    // before returning, or it is dropped.
    virtual void downloadRequested(platform::Download &download) = 0;
    // A navigation of the window titled `windowTitle` to `address` was refused.
    virtual void navigationRefused(const QString &windowTitle, const QString &address) = 0;
    // The customer followed a link of a free window to a web address outside
    // the bank's sites: the desktop's own browser opens it, and the status
    // bar says so.
    virtual void openInDesktopBrowser(const QString &address) = 0;
    // The customer clicked an e-mail address in a free window: the desktop's
    // mail program gets it if the customer says yes to a question naming it.
    virtual void offerToMailProgram(const QString &address) = 0;
    // The session's verdicts on the bank's pinned hosts, shared by every window.
    virtual PinnedHosts &pinnedHosts() = 0;
    // Who may open the print dialog now: one for every window, so that there
    // is one dialog at a time.
    virtual PrintRequests &printRequests() = 0;
    // A protected window's page was refused `address` because its host could
    // not be confirmed as the bank's; `servedPins` are the keys it presented.
    virtual void identityRefused(const QString &windowTitle, const QString &address,
                                 const QStringList &servedPins) = 0;
};
