#pragma once

#include "platform/htmlcontrol/HtmlControl.h"
#include "platform/webengine/NavigationAdmission.h"
#include "platform/webengine/UserActivation.h"

#include <QHash>
#include <QUrl>
#include <QWebEnginePage>

#include <memory>

class QWebEngineLoadingInfo;
class QWebEngineProfile;
class QWebEngineView;

namespace platform {

class CharsetRedecoder;
class ControlledPage;
class DocumentTitle;
class EngineProfiles;
class NewWindowRequests;
class PageDownloads;
class PagePrinting;
class PrintDialog;
class EngineProxySync;

// The HTML control on Qt WebEngine. A control's pages are the free windows'
// profile's until Protect moves it into the protected family's (see
// EngineProfiles); both serve the program's own pages (res://) and carry the
// application proxy, and each profile's request gate judges every request
// its pages and workers make.
//
// How the events come about:
// - BeforeNavigate2: the program's own Navigate2/LoadFromResource raise it
//   inside the call; every other navigation (links, scripts, form posts,
//   redirects, history moves, reloads, frames) when the engine asks whether it
//   may start. The engine asks again for the program's own loads; those
//   questions are answered without a second event.
// - StatusTextChange: a progress text when the top document starts loading,
//   "完成" when it ends, the hovered link's address and "" when the pointer
//   leaves it; a text equal to the last one is not repeated.
// - NewWindow2/NewWindow3: from the engine's new-window request, only when it
//   answers the user's action; OpenRequestedWindow on another control takes
//   the request over there (see NewWindowRequests).
// - Downloads record whether the user clicked or typed in the page shortly
//   before (Download::followsUserAction).
// - PrintRequested: from the page's print request (the top document's or a
//   frame's), with whether it answers the user's click or key, which it uses
//   up as a download does (UserActivation).
// - DocumentComplete: when the top document has loaded and its title has been
//   read.
//
// Zoom: Ctrl and the mouse wheel do not zoom the engine's page by
// themselves; each notch becomes a ZoomRequested, so the owner's zoom (and
// what it shows of it) stays the only one.
//
// Charset: Refresh2 after put_charset("gb2312"/"UTF-8") shows the page again
// decoded with that charset (see CharsetRedecoder), announced by
// BeforeNavigate2 like any reload. The answer to a form post is left as it is
// (asking again would send the form again), as are pages that do not come
// from http(s).
//
// The proxy: a BeforeNavigate2 handler may change the application proxy
// (the session proxy does, when the system settings changed). The engine
// takes a new proxy up only after one throwaway request (EngineProxySync), so
// the program's own loads right after a change wait until then, and so does a
// link followed in the top document, which the page then follows again
// itself (its Referer and history entry as before): still asked about once,
// sent the new way. (The engine does not send a Referer the program sets on
// a load, so the link is not loaded again by the program.) What cannot be started again as it was goes
// out at once (possibly the old way) and the hand-over follows: form posts,
// redirects (a 307 or 308 re-posts a body the program never sees), history
// moves, reloads, frame loads and taken-over new windows.
class WebEngineHtmlControl : public HtmlControl {
    Q_OBJECT
public:
    explicit WebEngineHtmlControl(EngineProfiles &profiles, QWidget *parent = nullptr);
    ~WebEngineHtmlControl() override;

    void put_Silent(bool silent) override;
    void Protect() override;
    bool isProtected() const override { return m_protected; }
    void StartEngine(const QString &blankPage) override;
    void Navigate2(const QString &address, int flags = 0) override;
    void LoadFromResource(int resourceId, const QHash<QString, QString> &texts = {}) override;
    void OpenRequestedWindow(HtmlControl &opener, const QString &address) override;
    QString GetLocationURL() const override;
    bool navigationSubmitsForm() const override { return m_submitsForm; }
    bool navigationFollowsUserAction() const override { return m_followsUser; }
    void GoBack() override;
    void GoForward() override;
    void Refresh() override;
    void Refresh2(int level) override;
    void ExecSelectAll() override;
    void ExecOpticalZoom(int percent) override;
    void ExecPrint() override;
    void ExecPrintToPdf(const QString &filePath) override;
    void Copy() override;
    void Paste() override;
    QString get_title() const override;
    void put_charset(const QString &charset) override;

    // Who asks how to print (ExecPrint); the desktop's print dialog until set.
    void setPrintDialog(PrintDialog &dialog);

    // For tests: the engine's page and view.
    QWebEnginePage *page() const;
    QWebEngineView *view() const { return m_view; }

private:
    // Raises BeforeNavigate2 for `address`: true when the navigation may go
    // ahead, false when it was cancelled or the handler destroyed the control.
    bool askBeforeNavigate(const QString &address, bool submitsForm = false, bool followsUser = false);
    void load(const QUrl &url);
    void loadWhenProxyCurrent(const QUrl &url);
    void followAgainWhenProxyCurrent(const QUrl &url);
    bool admitNavigation(const QUrl &url, QWebEnginePage::NavigationType type, bool isMainFrame);
    void attachPage(QWebEngineProfile *profile);
    // Stops everything that watches the page; the caller deletes it.
    void detachPage();
    void onLoadingChanged(const QWebEngineLoadingInfo &info);
    void setStatusText(const QString &text);
    void redecode(const QString &charset);
    bool eventFilter(QObject *watched, QEvent *event) override;

    EngineProfiles &m_profiles;
    QWebEngineProfile *m_profile = nullptr;
    EngineProxySync *m_proxySync = nullptr;   // the profile's, which outlives every control
    QWebEngineView *m_view;
    ControlledPage *m_page = nullptr;
    bool m_protected = false;
    PageDownloads *m_downloads = nullptr;
    NewWindowRequests *m_windows = nullptr;
    PagePrinting *m_printing = nullptr;
    PrintDialog *m_printDialog = nullptr;   // set for tests; the desktop's otherwise
    CharsetRedecoder *m_redecoder = nullptr;
    NavigationAdmission m_admission;
    UserActivation m_activation;   // the user's last click or key in the page
    QString m_statusText;
    QString m_title;
    QString m_charset;            // put_charset's choice, for the next Refresh2
    std::unique_ptr<DocumentTitle> m_documentTitle;
    int m_wheelTurn = 0;          // Ctrl+wheel turn not yet a whole notch
    bool m_submitsForm = false;   // while BeforeNavigate2 is raised for a form's submission
    bool m_followsUser = false;   // while it is raised for a link the user followed
    quint64 m_loadSerial = 0;
    quint64 m_waitingLoad = 0;    // the latest load held back for the proxy hand-over
    bool m_closing = false;
};

} // namespace platform
