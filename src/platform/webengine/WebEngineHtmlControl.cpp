#include "platform/webengine/WebEngineHtmlControl.h"

#include "platform/htmlcontrol/ResourceAddress.h"
#include "platform/system/StartupTrace.h"
#include "platform/webengine/CharsetRedecoder.h"
#include "platform/webengine/ControlledPage.h"
#include "platform/webengine/DocumentTitle.h"
#include "platform/webengine/EngineProxySync.h"
#include "platform/webengine/NewWindowRequests.h"
#include "platform/webengine/PageDownloads.h"
#include "platform/webengine/PagePrinting.h"
#include "platform/webengine/PageScripts.h"
#include "platform/webengine/PageConfinement.h"
#include "platform/webengine/PagePermissions.h"
#include "platform/webengine/EngineProfiles.h"

#include <QAuthenticator>
#include <QChildEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineCertificateError>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWheelEvent>

#include <cstdlib>
#include <utility>

namespace platform {

namespace {

// Navigations that go out to the network, and so through the proxy.
bool usesNetwork(const QUrl &url)
{
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

constexpr int kWheelNotch = 120;   // angle delta of one notch of a mouse wheel
constexpr int kAbortedErrorCode = -3;   // the engine's "navigation aborted"

} // namespace

WebEngineHtmlControl::WebEngineHtmlControl(EngineProfiles &profiles, QWidget *parent)
    : HtmlControl(parent), m_profiles(profiles)
{
    StartupTrace::step("engine: profile");
    m_view = new QWebEngineView(this);
    // The engine's own widget inside the view, made whenever the engine
    // wants, gets the wheel first; each one is watched as it comes.
    m_view->installEventFilter(this);
    attachPage(m_profiles.free());
    StartupTrace::step("engine: first view and page");
    for (QWidget *child : m_view->findChildren<QWidget *>())
        child->installEventFilter(this);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setFocusProxy(m_view);
    connect(m_view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { emit ContextMenuRequested(m_view->mapToGlobal(pos)); });
}

// A page lives in one profile for good; everything that watches it is made
// with it.
void WebEngineHtmlControl::attachPage(QWebEngineProfile *profile)
{
    m_profile = profile;
    m_proxySync = EngineProxySync::forProfile(m_profile);
    m_proxySync->addUser();

    ControlledPage::Hooks hooks;
    hooks.navigation = [this](const QUrl &url, QWebEnginePage::NavigationType type, bool isMainFrame) {
        return admitNavigation(url, type, isMainFrame);
    };
    hooks.dialog = [this](ScriptDialog &dialog) {
        if (!m_closing)
            emit ScriptDialogRequested(dialog);
    };
    m_page = new ControlledPage(m_profile, std::move(hooks), m_view);
    pageconfinement::withoutServiceWorkers(*m_page);
    PagePermissions::refuseAll(*m_page);
    m_view->setPage(m_page);

    connect(m_page, &QWebEnginePage::loadingChanged, this, &WebEngineHtmlControl::onLoadingChanged);
    connect(m_page, &QWebEnginePage::linkHovered, this, [this](const QString &address) {
        setStatusText(address);
        if (!m_closing)
            emit LinkHovered(address.isEmpty() ? QString() : addressText(QUrl(address)));
    });
    m_windows = new NewWindowRequests(*m_page, this);
    connect(m_windows, &NewWindowRequests::windowRequested, this, &HtmlControl::NewWindow2);
    connect(m_windows, &NewWindowRequests::windowToOpen, this, &HtmlControl::NewWindow3);
    connect(m_page, &QWebEnginePage::certificateError, this,
            [](const QWebEngineCertificateError &error) {
                // Never accepted, never asked about: the load fails.
                QWebEngineCertificateError(error).rejectCertificate();
            });
    // A log-in request from a server or proxy is declined at once: the page
    // shows the server's own answer. (Left alone, the engine would answer with
    // empty credentials, again and again.)
    connect(m_page, &QWebEnginePage::authenticationRequired, this,
            [](const QUrl &, QAuthenticator *authenticator) { *authenticator = QAuthenticator(); });
    connect(m_page, &QWebEnginePage::proxyAuthenticationRequired, this,
            [](const QUrl &, QAuthenticator *authenticator, const QString &) {
                *authenticator = QAuthenticator();
            });
    m_downloads = new PageDownloads(*m_profile, *m_page, m_activation, this);
    connect(m_downloads, &PageDownloads::requested, this, &HtmlControl::DownloadRequested);
    m_redecoder = new CharsetRedecoder(
        *m_page, *m_proxySync,
        [this](const QByteArray &bytes, const QString &mimeType, const QUrl &url) {
            m_admission.contentComing();
            m_page->setContent(bytes, mimeType, url);
        },
        this);
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status != QWebEnginePage::NormalTerminationStatus && !m_closing)
                    emit PageStopped();
            });
    m_printing = new PagePrinting(*m_page, *m_view, m_activation, this);
    if (m_printDialog)
        m_printing->setDialog(*m_printDialog);
    connect(m_printing, &PagePrinting::requested, this, [this](bool followsUserAction) {
        if (!m_closing)
            emit PrintRequested(followsUserAction);
    });
    m_documentTitle = std::make_unique<DocumentTitle>(*m_page);
    connect(m_page, &QWebEnginePage::pdfPrintingFinished, this,
            [this](const QString &filePath, bool success) {
                if (!m_closing)
                    emit PrintToPdfFinished(filePath, success);
            });
}

void WebEngineHtmlControl::detachPage()
{
    m_downloads->stop();
    m_windows->stop();
    delete m_downloads;
    delete m_windows;
    delete m_redecoder;
    delete m_printing;
    m_documentTitle.reset();
    m_page->disconnect(this);
    m_proxySync->removeUser();
}

WebEngineHtmlControl::~WebEngineHtmlControl()
{
    // The page may still call back (script answers, loading events) while it
    // is torn down; nothing reaches the program from here on.
    m_closing = true;
    m_downloads->stop();
    m_windows->stop();
    delete m_view;   // and the page with it
    m_proxySync->removeUser();
}

QWebEnginePage *WebEngineHtmlControl::page() const
{
    return m_page;
}

void WebEngineHtmlControl::put_Silent(bool)
{
    // The engine has no dialogs of its own left to silence: script errors go
    // to the console (dropped), certificate errors are refused and log-in
    // exchanges cancelled without asking, new windows are the program's.
}

// The family's pages live in a profile of their own; a page shown before
// (the early start's blank page) is left behind with its profile.
void WebEngineHtmlControl::Protect()
{
    if (m_protected)
        return;
    m_protected = true;
    std::unique_ptr<QWebEnginePage> left(m_page);
    detachPage();
    attachPage(m_profiles.family());
    pageconfinement::confine(*m_page);
}

bool WebEngineHtmlControl::askBeforeNavigate(const QString &address, bool submitsForm, bool followsUser)
{
    bool cancel = false;
    QPointer<WebEngineHtmlControl> alive(this);
    m_submitsForm = submitsForm;
    m_followsUser = followsUser;
    emit BeforeNavigate2(address, cancel);
    // A handler may have destroyed the control; the caller then touches nothing.
    if (!alive)
        return false;
    m_submitsForm = false;
    m_followsUser = false;
    return !cancel;
}

// The engine starts the page's process at its first load and goes on with
// it on its own threads; the blank page needs neither the network nor the
// program's answer.
void WebEngineHtmlControl::StartEngine(const QString &blankPage)
{
    if (m_page->url().isEmpty() && m_waitingLoad == 0)
        load(QUrl(blankPage));
}

void WebEngineHtmlControl::Navigate2(const QString &address, int)
{
    const QUrl url(address);
    if (askBeforeNavigate(addressText(url)))
        loadWhenProxyCurrent(url);
}

void WebEngineHtmlControl::OpenRequestedWindow(HtmlControl &opener, const QString &address)
{
    auto *source = qobject_cast<WebEngineHtmlControl *>(&opener);
    QWebEngineNewWindowRequest *request = source ? source->m_windows->takeFor(address) : nullptr;
    if (!request) {
        Navigate2(address, navNewWindowsManaged);
        return;
    }
    if (!askBeforeNavigate(address))
        return;   // the request is dropped with the opener's event
    // The engine's contents already carry the load (a form's method and body
    // too); it cannot wait for a changed proxy, so the hand-over follows it.
    if (usesNetwork(request->requestedUrl()) && !m_proxySync->isCurrent())
        m_proxySync->whenCurrent(this, [] {});
    ++m_waitingLoad;
    m_admission.answered(request->requestedUrl());
    request->openIn(m_page);
}

void WebEngineHtmlControl::loadWhenProxyCurrent(const QUrl &url)
{
    // A later navigation replaces one still waiting for the proxy.
    const quint64 serial = ++m_waitingLoad;
    if (!usesNetwork(url)) {
        load(url);
        return;
    }
    m_proxySync->whenCurrent(this, [this, url, serial] {
        if (serial == m_waitingLoad && !m_closing)
            load(url);
    });
}

void WebEngineHtmlControl::LoadFromResource(int resourceId, const QHash<QString, QString> &texts)
{
    m_documentTitle->fillOnLoad(texts.isEmpty() ? QString() : resourceAddress(resourceId), texts);
    Navigate2(resourceAddress(resourceId));
}

void WebEngineHtmlControl::load(const QUrl &url)
{
    StartupTrace::step("engine: first load asked for");
    m_admission.ownLoadStarted(url);
    m_page->load(url);
}

bool WebEngineHtmlControl::admitNavigation(const QUrl &url, QWebEnginePage::NavigationType type,
                                           bool isMainFrame)
{
    if (m_closing)
        return false;
    if (m_admission.answeredAlready(url, type, isMainFrame))
        return true;
    const bool followsUser = isMainFrame && type == QWebEnginePage::NavigationTypeLinkClicked && m_activation.takeForLink();
    if (!askBeforeNavigate(addressText(url), type == QWebEnginePage::NavigationTypeFormSubmitted, followsUser))
        return false;
    m_admission.admitted(type, isMainFrame);
    if (isMainFrame)
        ++m_waitingLoad;   // it replaces a load still waiting for the proxy
    if (!usesNetwork(url) || m_proxySync->isCurrent())
        return true;
    // The proxy changed just now. The engine would send this navigation the
    // old way. A link followed in the top document is held back and followed
    // again by the page itself once the engine has the new proxy, so it keeps
    // its Referer and history entry (and is not asked about twice). Everything
    // else carries what the program cannot make again (a body, a history
    // move), so it goes ahead and the hand-over starts for what follows.
    if (isMainFrame && type == QWebEnginePage::NavigationTypeLinkClicked) {
        followAgainWhenProxyCurrent(url);
        return false;
    }
    m_proxySync->whenCurrent(this, [] {});
    return true;
}

void WebEngineHtmlControl::followAgainWhenProxyCurrent(const QUrl &url)
{
    const quint64 serial = ++m_waitingLoad;
    m_proxySync->whenCurrent(this, [this, url, serial] {
        if (m_closing || serial != m_waitingLoad)
            return;
        m_admission.answered(url);
        m_page->runJavaScript(pagescripts::follow(addressText(url)), QWebEngineScript::ApplicationWorld);
    });
}

QString WebEngineHtmlControl::GetLocationURL() const
{
    const QUrl url = m_page->url();
    return url.isEmpty() ? QString() : addressText(url);
}

void WebEngineHtmlControl::GoBack()
{
    m_page->triggerAction(QWebEnginePage::Back);
}

void WebEngineHtmlControl::GoForward()
{
    m_page->triggerAction(QWebEnginePage::Forward);
}

void WebEngineHtmlControl::Refresh()
{
    Refresh2(refreshNormal);
}

// A re-decoded page is loaded from its address again, decoded as its server
// says; reloading the shown content would only show the same again.
void WebEngineHtmlControl::Refresh2(int level)
{
    const QString charset = std::exchange(m_charset, QString());
    if (CharsetRedecoder::knows(charset)) {
        redecode(charset);
        return;
    }
    if (m_admission.showsContent()) {
        Navigate2(GetLocationURL());
        return;
    }
    m_page->triggerAction(level >= refreshCompletely ? QWebEnginePage::ReloadAndBypassCache
                                                     : QWebEnginePage::Reload);
}

void WebEngineHtmlControl::ExecSelectAll()
{
    m_page->triggerAction(QWebEnginePage::SelectAll);
}

void WebEngineHtmlControl::ExecOpticalZoom(int percent)
{
    if (percent < kMinZoomPercent || percent > kMaxZoomPercent)
        return;
    m_view->setZoomFactor(percent / 100.0);
}

void WebEngineHtmlControl::ExecPrint()
{
    m_printing->print();
}

void WebEngineHtmlControl::setPrintDialog(PrintDialog &dialog)
{
    m_printDialog = &dialog;
    m_printing->setDialog(dialog);
}

void WebEngineHtmlControl::ExecPrintToPdf(const QString &filePath)
{
    m_page->printToPdf(filePath);
}

void WebEngineHtmlControl::Copy()
{
    m_page->triggerAction(QWebEnginePage::Copy);
}

void WebEngineHtmlControl::Paste()
{
    m_page->triggerAction(QWebEnginePage::Paste);
}

QString WebEngineHtmlControl::get_title() const
{
    return m_title;
}

void WebEngineHtmlControl::put_charset(const QString &charset)
{
    m_charset = charset;
}

// A page that does not come from http(s), and the answer to a form post
// (asking again would send the form again), stay as they are.
void WebEngineHtmlControl::redecode(const QString &charset)
{
    const QUrl url = m_page->url().adjusted(QUrl::RemoveFragment);
    if (!usesNetwork(url) || m_admission.formAnswer())
        return;
    const QString address = addressText(url);
    if (!askBeforeNavigate(address))
        return;
    const quint64 serial = m_loadSerial;
    m_redecoder->redecode(address, charset, [this, serial] { return !m_closing && serial == m_loadSerial; });
}

bool WebEngineHtmlControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::ChildAdded) {
        if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
            child->installEventFilter(this);
        return false;
    }
    // A page's drawing surface comes with its first load. The view itself
    // may have taken the focus before (a page moved to the family's profile
    // starts without one): the surface gets it, or the keyboard and the
    // edit commands would reach no page.
    if (watched == m_view && event->type() == QEvent::ChildPolished) {
        auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child());
        if (child && child == m_view->focusProxy() && m_view->hasFocus())
            child->setFocus();
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
        m_activation.acted();
    if (event->type() != QEvent::Wheel)
        return false;
    auto *wheel = static_cast<QWheelEvent *>(event);
    if (!(wheel->modifiers() & Qt::ControlModifier))
        return false;
    // Fine-grained wheels (touchpads) send parts of a notch; a zoom step
    // waits for a whole one.
    m_wheelTurn += wheel->angleDelta().y();
    while (!m_closing && std::abs(m_wheelTurn) >= kWheelNotch) {
        const bool zoomIn = m_wheelTurn > 0;
        m_wheelTurn -= zoomIn ? kWheelNotch : -kWheelNotch;
        emit ZoomRequested(zoomIn);
    }
    return true;
}

void WebEngineHtmlControl::onLoadingChanged(const QWebEngineLoadingInfo &info)
{
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        StartupTrace::step("engine: first load started");
        ++m_loadSerial;
        m_title.clear();
        setStatusText(QStringLiteral("正在打开网页 %1...").arg(addressText(info.url())));
        return;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        m_admission.forgetAnswered();
        setStatusText(QStringLiteral("完成"));
        return;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        m_admission.forgetAnswered();
        setStatusText(QStringLiteral("完成"));
        if (info.errorCode() == kAbortedErrorCode && !info.isErrorPage())
            return;
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        StartupTrace::step("engine: first load finished");
        m_admission.forgetAnswered();
        setStatusText(QStringLiteral("完成"));
        break;
    }
    const quint64 serial = m_loadSerial;
    m_documentTitle->read(info.url(), info.status() == QWebEngineLoadingInfo::LoadSucceededStatus,
                          [this, serial](const QString &title) {
                              if (m_closing || serial != m_loadSerial)
                                  return;
                              m_title = title;
                              emit DocumentComplete();
                          });
}

void WebEngineHtmlControl::setStatusText(const QString &text)
{
    if (text == m_statusText || m_closing)
        return;
    m_statusText = text;
    emit StatusTextChange(text);
}

} // namespace platform
