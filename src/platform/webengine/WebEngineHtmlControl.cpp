#include "platform/webengine/WebEngineHtmlControl.h"

#include "platform/htmlcontrol/ResourceAddress.h"
#include "platform/system/StartupTrace.h"
#include "platform/webengine/ControlledPage.h"
#include "platform/webengine/EngineProxySync.h"
#include "platform/webengine/PageConfinement.h"
#include "platform/webengine/PageRequestGate.h"
#include "platform/webengine/ResourceSchemeHandler.h"
#include "platform/webengine/WebEngineDownload.h"

#include <QAuthenticator>
#include <QChildEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineCertificateError>
#include <QWebEngineDownloadRequest>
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

// Loads the program starts itself that never come back to it as a question
// from the engine.
bool engineAsksAbout(const QUrl &url)
{
    const QString scheme = url.scheme();
    return scheme != QLatin1String("about") && scheme != QLatin1String("javascript");
}

// The form the engine reports an address in, so that a load started here is
// recognised when the engine asks about it.
QString comparable(QUrl url)
{
    const QString scheme = url.scheme();
    if (!url.host().isEmpty() && url.path().isEmpty())
        url.setPath(QStringLiteral("/"));
    if ((scheme == QLatin1String("http") && url.port() == 80)
        || (scheme == QLatin1String("https") && url.port() == 443))
        url.setPort(-1);
    return addressText(url.adjusted(QUrl::NormalizePathSegments | QUrl::RemoveFragment));
}

// Navigations that go out to the network, and so through the proxy.
bool usesNetwork(const QUrl &url)
{
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// The charsets put_charset knows, as the page's decoder names them.
QString decoderLabel(const QString &charset)
{
    if (charset.compare(QLatin1String("gb2312"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("gbk");
    if (charset.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("utf-8");
    return QString();
}

// `text` as a script's string literal, quotes and escapes included.
QString scriptString(const QString &text)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

// Asks again for `address` (never following a redirect) and keeps its bytes,
// base64-encoded, in the script world of the program's own under `token`:
// {state: "done", bytes: ...} or {state: "failed"}.
QString refetchScript(const QString &address, const QString &token)
{
    return QStringLiteral(
               "(function (address, token) {"
               "  window.kvRefetch = {token: token, state: 'pending'};"
               "  fetch(address, {credentials: 'same-origin', redirect: 'error', cache: 'force-cache'})"
               "    .then(function (r) { if (!r.ok) throw new Error(r.status); return r.arrayBuffer(); })"
               "    .then(function (buffer) {"
               "      var bytes = new Uint8Array(buffer), text = '';"
               "      for (var i = 0; i < bytes.length; i += 0x8000)"
               "        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));"
               "      window.kvRefetch = {token: token, state: 'done', bytes: btoa(text)};"
               "    })"
               "    .catch(function () { window.kvRefetch = {token: token, state: 'failed'}; });"
               "})(%1, %2);")
        .arg(scriptString(address), scriptString(token));
}

// Fills the elements named by `texts` with their texts as plain text, shows
// them and their hidden ancestors, and answers the document's title.
QString fillScript(const QHash<QString, QString> &texts)
{
    QJsonObject object;
    for (auto it = texts.begin(); it != texts.end(); ++it)
        object.insert(it.key(), it.value());
    return QStringLiteral("(function (texts) {"
                          "  for (var id in texts) {"
                          "    var e = document.getElementById(id);"
                          "    if (!e) continue;"
                          "    e.textContent = texts[id];"
                          "    for (; e; e = e.parentElement) e.removeAttribute('hidden');"
                          "  }"
                          "  return document.title;"
                          "})(%1)")
        .arg(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

constexpr int kWheelNotch = 120;   // angle delta of one notch of a mouse wheel
// How long a click or key in a page counts as the user's asking for what the
// page then starts: a download answering a clicked link arrives after the
// server's answer. The engine keeps a user's activation as long.
constexpr qint64 kUserActionMs = 5000;

constexpr qsizetype kOwnLoadsKept = 16;
constexpr int kRefetchPollMs = 50;
constexpr int kRefetchPolls = 600;          // half a minute in all
constexpr qsizetype kMaxContentBytes = 2 * 1024 * 1024;   // what the engine shows as content
constexpr int kAbortedErrorCode = -3;   // the engine's "navigation aborted"

// Whether the engine's title of a page is the document's own: not empty, and
// not naming the host, as the engine's fallback (the address shown) does.
bool isDocumentTitle(const QString &title, const QUrl &url)
{
    const QString host = url.host(QUrl::FullyDecoded);
    return !title.isEmpty() && !host.isEmpty() && !title.contains(host, Qt::CaseInsensitive)
        && !title.contains(url.host(QUrl::FullyEncoded), Qt::CaseInsensitive);
}

} // namespace

WebEngineHtmlControl::WebEngineHtmlControl(QWidget *parent)
    : HtmlControl(parent),
      m_profile(QWebEngineProfile::defaultProfile()),
      m_proxySync(EngineProxySync::forProfile(m_profile))
{
    ResourceSchemeHandler::installOn(m_profile);
    m_proxySync->addUser();

    ControlledPage::Hooks hooks;
    hooks.navigation = [this](const QUrl &url, QWebEnginePage::NavigationType type, bool isMainFrame) {
        return admitNavigation(url, type, isMainFrame);
    };
    hooks.dialog = [this](ScriptDialog &dialog) {
        if (!m_closing)
            emit ScriptDialogRequested(dialog);
    };

    StartupTrace::step("engine: profile");
    m_view = new QWebEngineView(this);
    // The engine's own widget inside the view, made whenever the engine
    // wants, gets the wheel first; each one is watched as it comes.
    m_view->installEventFilter(this);
    m_page = new ControlledPage(m_profile, std::move(hooks), m_view);
    // A page opens windows only in answer to the user (see onNewWindowRequested).
    m_page->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    pageconfinement::withoutServiceWorkers(*m_page);
    m_view->setPage(m_page);
    StartupTrace::step("engine: first view and page");
    for (QWidget *child : m_view->findChildren<QWidget *>())
        child->installEventFilter(this);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setFocusProxy(m_view);

    connect(m_page, &QWebEnginePage::loadingChanged, this, &WebEngineHtmlControl::onLoadingChanged);
    connect(m_page, &QWebEnginePage::linkHovered, this, [this](const QString &address) {
        setStatusText(address);
        if (!m_closing)
            emit LinkHovered(address.isEmpty() ? QString() : addressText(QUrl(address)));
    });
    connect(m_page, &QWebEnginePage::newWindowRequested, this,
            &WebEngineHtmlControl::onNewWindowRequested);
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
    // The profile is every control's; each takes the downloads of its own page.
    connect(m_profile, &QWebEngineProfile::downloadRequested, this,
            [this](QWebEngineDownloadRequest *request) { onDownloadRequested(request); });
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status != QWebEnginePage::NormalTerminationStatus && !m_closing)
                    emit PageStopped();
            });
    connect(m_page, &QWebEnginePage::printRequested, this, &WebEngineHtmlControl::ExecPrint);
    connect(m_view, &QWebEngineView::printFinished, this, [this] { m_printer.reset(); });
    connect(m_page, &QWebEnginePage::pdfPrintingFinished, this,
            [this](const QString &filePath, bool success) {
                if (!m_closing)
                    emit PrintToPdfFinished(filePath, success);
            });
    connect(m_view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { emit ContextMenuRequested(m_view->mapToGlobal(pos)); });
}

WebEngineHtmlControl::~WebEngineHtmlControl()
{
    // The page may still call back (script answers, loading events) while it
    // is torn down; nothing reaches the program from here on.
    m_closing = true;
    delete m_view;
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

void WebEngineHtmlControl::Protect()
{
    if (m_requestGate)
        return;
    pageconfinement::confine(*m_page);
    m_requestGate = new PageRequestGate(
        [this](const QUrl &url, RequestKind kind) { return admitRequest(url, kind); }, this);
    m_page->setUrlRequestInterceptor(m_requestGate);
}

bool WebEngineHtmlControl::admitRequest(const QUrl &url, RequestKind kind)
{
    if (m_closing)
        return false;
    bool cancel = false;
    emit BeforeRequest(addressText(url), kind, cancel);
    return !cancel;
}

bool WebEngineHtmlControl::askBeforeNavigate(const QString &address, bool submitsForm)
{
    bool cancel = false;
    QPointer<WebEngineHtmlControl> alive(this);
    m_submitsForm = submitsForm;
    emit BeforeNavigate2(address, cancel);
    // A handler may have destroyed the control; the caller then touches nothing.
    if (!alive)
        return false;
    m_submitsForm = false;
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
    QWebEngineNewWindowRequest *request = source ? std::exchange(source->m_newWindowRequest, nullptr) : nullptr;
    if (!request || addressText(request->requestedUrl()) != address) {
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
    m_answeredLoad = QUrl(comparable(request->requestedUrl()));
    request->openIn(m_page);
    // The page takes the engine's contents over, and with them a request
    // interceptor of their own: a protected page's gate goes with it.
    if (m_requestGate)
        m_page->setUrlRequestInterceptor(m_requestGate);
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
    m_textsAddress = texts.isEmpty() ? QString() : resourceAddress(resourceId);
    m_texts = texts;
    Navigate2(resourceAddress(resourceId));
}

void WebEngineHtmlControl::load(const QUrl &url)
{
    StartupTrace::step("engine: first load asked for");
    if (engineAsksAbout(url)) {
        m_ownLoads.append(QUrl(comparable(url)));
        if (m_ownLoads.size() > kOwnLoadsKept)
            m_ownLoads.removeFirst();
    }
    m_page->load(url);
}

bool WebEngineHtmlControl::takeOwnLoad(const QUrl &url)
{
    const QUrl key(comparable(url));
    const qsizetype index = m_ownLoads.indexOf(key);
    if (index < 0)
        return false;
    // Loads started before this one were replaced by it and will not be asked about.
    m_ownLoads.remove(0, index + 1);
    return true;
}

bool WebEngineHtmlControl::admitNavigation(const QUrl &url, QWebEnginePage::NavigationType type,
                                           bool isMainFrame)
{
    if (m_closing)
        return false;
    // Only the program loads typed addresses; it raised the event for them already.
    if (isMainFrame && type == QWebEnginePage::NavigationTypeTyped && takeOwnLoad(url)) {
        m_formAnswer = false;
        m_showsContent = false;
        return true;
    }
    // The re-decoded page, shown as content: asked about as its address
    // already. Pages cannot put a document of that kind into the top window
    // themselves, so one that comes back (history, reload) is ours as well.
    if (isMainFrame && url.scheme() == QLatin1String("data")
        && (std::exchange(m_contentLoad, false) || type == QWebEnginePage::NavigationTypeBackForward
            || type == QWebEnginePage::NavigationTypeReload)) {
        m_formAnswer = false;
        m_showsContent = true;
        return true;
    }
    // A load already asked about (a taken-over window's, a link followed
    // again): only the engine's first question, and only for that address, is it.
    if (isMainFrame && !m_answeredLoad.isEmpty()) {
        const bool answered = std::exchange(m_answeredLoad, QUrl()) == QUrl(comparable(url));
        if (answered) {
            m_formAnswer = type == QWebEnginePage::NavigationTypeFormSubmitted;
            return true;
        }
    }
    if (!askBeforeNavigate(addressText(url), type == QWebEnginePage::NavigationTypeFormSubmitted))
        return false;
    if (isMainFrame) {
        m_formAnswer = type == QWebEnginePage::NavigationTypeFormSubmitted;
        m_showsContent = false;
        ++m_waitingLoad;   // it replaces a load still waiting for the proxy
    }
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
        m_answeredLoad = QUrl(comparable(url));
        m_page->runJavaScript(QStringLiteral("location.href = %1;").arg(scriptString(addressText(url))),
                              QWebEngineScript::ApplicationWorld);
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
    if (!decoderLabel(charset).isEmpty()) {
        redecode(charset);
        return;
    }
    if (m_showsContent) {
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
    if (m_printer)
        return;   // one print job at a time
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_printer = std::move(printer);
    m_view->print(m_printer.get());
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

// The page's bytes are asked for again from inside the page (the engine's own
// request: cookies, proxy and cache as for the page) and shown as a new
// document at the page's own address, decoded as chosen: scripts run once
// more in a fresh global, as after a reload.
void WebEngineHtmlControl::redecode(const QString &charset)
{
    const QUrl url = m_page->url().adjusted(QUrl::RemoveFragment);
    if (!usesNetwork(url) || m_formAnswer)
        return;
    const QString address = addressText(url);
    if (!askBeforeNavigate(address))
        return;
    const QString token = QString::number(++m_refetchSerial);
    const quint64 serial = m_loadSerial;
    // A proxy changed by the handler reaches the engine only after its
    // hand-over; the page is asked for again the new way.
    m_proxySync->whenCurrent(this, [this, address, token, serial, charset] {
        if (m_closing || serial != m_loadSerial)
            return;
        m_page->runJavaScript(refetchScript(address, token), QWebEngineScript::ApplicationWorld);
        pollRefetch(QUrl(address), charset, token, serial, kRefetchPolls);
    });
}

// Scripts cannot hand a result back when it arrives, so the program looks
// for it now and then, while the same document is shown.
void WebEngineHtmlControl::pollRefetch(const QUrl &url, const QString &charset, const QString &token,
                                       quint64 serial, int pollsLeft)
{
    m_page->runJavaScript(
        QStringLiteral("window.kvRefetch && window.kvRefetch.token === %1 ? window.kvRefetch : null")
            .arg(scriptString(token)),
        QWebEngineScript::ApplicationWorld,
        [this, url, charset, token, serial, pollsLeft](const QVariant &value) {
            if (m_closing || serial != m_loadSerial)
                return;
            const QVariantMap answer = value.toMap();
            const QString state = answer.value(QStringLiteral("state")).toString();
            if (state == QLatin1String("done")) {
                const QByteArray bytes = QByteArray::fromBase64(answer.value(QStringLiteral("bytes")).toByteArray());
                if (bytes.size() > kMaxContentBytes)
                    return;   // more than the engine shows as content: the page stays as it is
                m_contentLoad = true;
                m_page->setContent(bytes, QStringLiteral("text/html;charset=%1").arg(decoderLabel(charset)), url);
                return;
            }
            if (state == QLatin1String("failed") || pollsLeft <= 1)
                return;
            QTimer::singleShot(kRefetchPollMs, this, [this, url, charset, token, serial, pollsLeft] {
                if (!m_closing && serial == m_loadSerial)
                    pollRefetch(url, charset, token, serial, pollsLeft - 1);
            });
        });
}

bool WebEngineHtmlControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::ChildAdded) {
        if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
            child->installEventFilter(this);
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
        m_sinceUserAction.start();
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
        m_answeredLoad.clear();
        setStatusText(QStringLiteral("完成"));
        return;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        m_answeredLoad.clear();
        setStatusText(QStringLiteral("完成"));
        if (info.errorCode() == kAbortedErrorCode && !info.isErrorPage())
            return;
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        StartupTrace::step("engine: first load finished");
        m_answeredLoad.clear();
        setStatusText(QStringLiteral("完成"));
        break;
    }
    // The document's own <title>. The page's title() falls back to the
    // address for a document without one; a title that does not name the
    // address's host cannot be that, and saves asking the page. A resource
    // page loaded with texts gets them first, as plain text (textContent),
    // in the same script that reads its title.
    const bool fillsTexts = !m_textsAddress.isEmpty() && info.status() == QWebEngineLoadingInfo::LoadSucceededStatus
                            && addressText(info.url()) == m_textsAddress;
    if (const QString title = m_page->title(); !fillsTexts && isDocumentTitle(title, m_page->url())) {
        m_title = title;
        emit DocumentComplete();
        return;
    }
    QString script = QStringLiteral("document.title");
    if (fillsTexts) {
        script = fillScript(std::exchange(m_texts, {}));
        m_textsAddress.clear();
    }
    const quint64 serial = m_loadSerial;
    m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                          [this, serial](const QVariant &title) {
                              if (m_closing || serial != m_loadSerial)
                                  return;
                              m_title = title.toString();
                              emit DocumentComplete();
                          });
}

void WebEngineHtmlControl::onNewWindowRequested(QWebEngineNewWindowRequest &request)
{
    // Script-opened windows are off; this catches whatever the engine still
    // lets through without the user's action. Unanswered, the request's
    // contents are dropped: the page's window.open gets a closed window.
    if (!request.isUserInitiated() || m_closing)
        return;
    // A request nobody takes over (no OpenRequestedWindow while NewWindow3 is
    // raised) is dropped the same way.
    QPointer<WebEngineHtmlControl> alive(this);
    bool cancel = false;
    emit NewWindow2(cancel);
    if (!alive)
        return;
    const QUrl target = request.requestedUrl();
    m_newWindowRequest = &request;
    emit NewWindow3(target.isEmpty() ? QStringLiteral("about:blank") : addressText(target));
    if (alive)
        m_newWindowRequest = nullptr;
}

// The engine resumes a broken download by itself, as a new request for the
// same download. The program does not: the download ends as broken off
// (the user may start it again), and the resumption, left unaccepted, is
// dropped.
void WebEngineHtmlControl::onDownloadRequested(QWebEngineDownloadRequest *request)
{
    if (request->page() != m_page || m_closing)
        return;
    if (const QPointer<WebEngineDownload> earlier = m_downloads.value(request->id())) {
        earlier->endAsBrokenOff();
        return;
    }
    auto *download = new WebEngineDownload(request);
    download->setFollowsUserAction(m_sinceUserAction.isValid() && m_sinceUserAction.elapsed() < kUserActionMs);
    m_downloads.insert(request->id(), download);
    emit DownloadRequested(download);
}

void WebEngineHtmlControl::setStatusText(const QString &text)
{
    if (text == m_statusText || m_closing)
        return;
    m_statusText = text;
    emit StatusTextChange(text);
}

} // namespace platform
