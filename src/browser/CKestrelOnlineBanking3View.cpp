#include "browser/CKestrelOnlineBanking3View.h"

#include "browser/AddressDisplay.h"
#include "browser/PageDialogs.h"
#include "browser/CKestrelOnlineBanking3Doc.h"
#include "browser/LinkOverlay.h"
#include "browser/LookalikeTitle.h"
#include "browser/PinnedHosts.h"
#include "browser/CustomZoomDialog.h"
#include "browser/TextEncoding.h"
#include "core/ZoomRule.h"
#include "browser/StatusText.h"
#include "browser/ViewHost.h"
#include "core/AppData.h"
#include "core/PageCatalog.h"
#include "platform/htmlcontrol/HtmlControl.h"
#include "platform/dialogkit/MenuLoader.h"
#include "platform/htmlcontrol/ResourceAddress.h"
#include "platform/htmlcontrol/ScriptDialog.h"
#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"

#include <QMenu>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Characters of a refused address the refusal page shows; longer ones are cut in the middle.
constexpr qsizetype kRefusedAddressLength = 120;

// The schemes a window shows pages of; any other is some other program's.
bool isShownScheme(const QString &address)
{
    const QString scheme = QUrl(address).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("about")
           || scheme == QLatin1String("data") || scheme == QLatin1String("blob")
           || scheme == QLatin1String(platform::resourceScheme);
}

} // namespace

CKestrelOnlineBanking3View::CKestrelOnlineBanking3View(AppData &app, const ResourceTable &resources,
                                                       const PageCatalog &pages, ViewHost &host,
                                                       platform::HtmlControl *control,
                                                       CKestrelOnlineBanking3Doc *document,
                                                       QWidget *parent)
    : QWidget(parent), m_app(app), m_resources(resources), m_host(host), m_control(control),
      m_document(document),
      m_filter(app, resources.string(ids::str::BlankPage), platform::resourceAddressPrefix()),
      m_loginTitle(resources.string(ids::str::LoginTitle)),
      m_blankPage(resources.string(ids::str::BlankPage)),
      m_fixedTitles(pages.fixedPageNames()),
      m_requestedWindowName(pages.nameOf(QStringLiteral("requested")))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_control->setParent(this);
    layout->addWidget(m_control);
    setFocusProxy(m_control);

    // Direct connections: the control reads the answers when the signal returns.
    using platform::HtmlControl;
    connect(m_control, &HtmlControl::BeforeNavigate2, this, &CKestrelOnlineBanking3View::OnBeforeNavigate2);
    connect(m_control, &HtmlControl::StatusTextChange, this, &CKestrelOnlineBanking3View::OnStatusTextChange);
    connect(m_control, &HtmlControl::LinkHovered, this, &CKestrelOnlineBanking3View::OnLinkHovered);
    connect(m_control, &HtmlControl::NewWindow2, this, &CKestrelOnlineBanking3View::OnNewWindow2);
    connect(m_control, &HtmlControl::NewWindow3, this, &CKestrelOnlineBanking3View::OnNewWindow3);
    connect(m_control, &HtmlControl::DocumentComplete, this, &CKestrelOnlineBanking3View::OnDocumentComplete);
    connect(m_control, &HtmlControl::PageStopped, this, &CKestrelOnlineBanking3View::OnPageStopped);
    connect(m_control, &HtmlControl::DownloadRequested, this, &CKestrelOnlineBanking3View::OnDownloadRequested);
    connect(m_control, &HtmlControl::PrintRequested, this, &CKestrelOnlineBanking3View::OnPrintRequested);
    connect(m_control, &HtmlControl::ContextMenuRequested, this, &CKestrelOnlineBanking3View::showContextMenu);
    // The engine's own zoom gesture goes the way of the zoom menu, so the
    // shared zoom and the status bar keep up with it.
    connect(m_control, &HtmlControl::ZoomRequested, this,
            [this](bool zoomIn) { onCommand(zoomIn ? ids::cmd::ZoomIn : ids::cmd::ZoomOut); });
    m_dialogs = new PageDialogs(resources, this, [] { return PageDialogs::Clock::now(); }, this);
    connect(m_control, &HtmlControl::ScriptDialogRequested, this, &CKestrelOnlineBanking3View::OnScriptDialog);
}

CKestrelOnlineBanking3View::~CKestrelOnlineBanking3View() = default;

void CKestrelOnlineBanking3View::OnInitialUpdate(CKestrelOnlineBanking3View *opener)
{
    // Who this window is, settled before its first navigation and never by
    // what its pages call themselves.
    m_navigator.isLoginWindow = m_app.currentPageName == m_loginTitle;
    m_navigator.inProtectedFamily = opener && opener->isProtected();
    m_crashRecovery = CrashRecovery(m_navigator.isLoginWindow);
    m_control->put_Silent(true);
    if (isProtected())
        m_control->Protect();
    // Every window's navigations to a pinned host wait for its verdict; the
    // bank's hosts are checked once the login window's first page is in (see
    // OnDocumentComplete).
    connect(&m_host.pinnedHosts(), &PinnedHosts::verdictReached, this, &CKestrelOnlineBanking3View::OnIdentityVerdict);
    m_watchesPinsAfterFirstPage = m_navigator.isLoginWindow;
    m_contextMenu = m_resources.menu(ids::menu::PageContext);
    m_control->Navigate2(m_blankPage);
    if (opener)
        m_control->OpenRequestedWindow(*opener->m_control, m_app.currentPageUrl);
    else
        m_control->Navigate2(m_app.currentPageUrl, platform::HtmlControl::navNewWindowsManaged);
    m_document->SetTitle(m_app.currentPageName);
}


void CKestrelOnlineBanking3View::OnBeforeNavigate2(const QString &address, bool &cancel)
{
    m_showsStoppedPage = false;
    m_host.applySessionProxy();
    cancel = true;
    switch (m_filter.check(m_navigator, m_host.loginWindowInFront(), address,
                           m_control->navigationFollowsUserAction())) {
    case WhitelistFilter::Decision::Admitted:
        cancel = !admitsIdentity(address);
        return;
    case WhitelistFilter::Decision::ToDesktopBrowser:
        m_host.openInDesktopBrowser(address);
        return;
    case WhitelistFilter::Decision::ToMailProgram:
        m_host.offerToMailProgram(address);
        return;
    case WhitelistFilter::Decision::Refused:
        // A free window's link of a scheme the program does not show starts
        // nothing and leaves the page as it is.
        if (!WhitelistFilter::holdsToWhitelist(m_navigator, m_host.loginWindowInFront())
            && m_control->navigationFollowsUserAction() && !isShownScheme(address)) {
            m_host.navigationRefused(m_document->title(), address);
            return;
        }
        showRefusal(address);
        return;
    }
}

void CKestrelOnlineBanking3View::showRefusal(const QString &address)
{
    m_host.navigationRefused(m_document->title(), address);
    // The page names what it refused, readable and cut to a length the page
    // shows whole, its registrable domain marked; an international host also
    // as it was asked for.
    const AddressDisplay refused = AddressDisplay::of(address);
    const AddressDisplay::Pieces shown = refused.shortened(kRefusedAddressLength).isolatedPieces();
    const QString ace = refused.aceHost.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(refused.aceHost);
    m_control->LoadFromResource(ids::html::Refusal, {{QStringLiteral("refusedBefore"), shown.before},
                                                     {QStringLiteral("refusedDomain"), shown.domain},
                                                     {QStringLiteral("refusedAfter"), shown.after + ace}});
}

// A navigation of any window to a pinned host goes ahead on a fresh
// verdict, and starts the next check. Without one it waits for the check
// and is made again when the host is confirmed; a form's submission, whose
// body the program cannot send again, is dropped with a word to the
// customer. A refused host gets the identity refusal page.
bool CKestrelOnlineBanking3View::admitsIdentity(const QString &address)
{
    PinnedHosts &pins = m_host.pinnedHosts();
    const QUrl url(address);
    switch (pins.identityOf(url)) {
    case PinnedHosts::Identity::NotPinned:
        return true;
    case PinnedHosts::Identity::Confirmed:
        pins.verify(url);
        return true;
    case PinnedHosts::Identity::Pending:
        if (m_control->navigationSubmitsForm())
            m_host.setLoadState(m_resources.string(ids::str::IdentityPendingForm));
        else
            m_waitingAddress = address;
        pins.verify(url);
        return false;
    case PinnedHosts::Identity::Refused:
        showIdentityRefusal(address);
        return false;
    }
    return false;
}

void CKestrelOnlineBanking3View::OnIdentityVerdict(const QString &hostPort, bool genuine)
{
    if (m_waitingAddress.isEmpty() || pinnedHostPort(QUrl(m_waitingAddress)) != hostPort)
        return;
    const QString address = std::exchange(m_waitingAddress, QString());
    if (genuine)
        m_control->Navigate2(address);
    else
        showIdentityRefusal(address);
}

void CKestrelOnlineBanking3View::showIdentityRefusal(const QString &address)
{
    const QUrl url(address);
    m_host.identityRefused(m_document->title(), address, m_host.pinnedHosts().servedPins(url));
    // The host as the address display shows it (Unicode for an international
    // name), with its port when the address names one.
    m_control->LoadFromResource(ids::html::IdentityRefusal,
                                {{QStringLiteral("host"), AddressDisplay::of(address).site(kRefusedAddressLength)}});
}

// No page saves files on the customer's disk by itself: the offer must
// answer a click or key in that page, and come from the window in front,
// where the customer sees who offers it.
void CKestrelOnlineBanking3View::OnDownloadRequested(platform::Download *download)
{
    if (!download->followsUserAction() || !m_dialogs->inFront())
        return;   // unaccepted, it is dropped
    m_host.downloadRequested(*download);
}

void CKestrelOnlineBanking3View::OnPrintRequested(bool followsUserAction)
{
    print(PrintRequests::Origin::Page, followsUserAction);
}

// The dialog is the engine's, and modal: ExecPrint returns once it is
// answered, and only then may another open.
void CKestrelOnlineBanking3View::print(PrintRequests::Origin origin, bool followsUserAction)
{
    m_host.printRequests().ask({origin, followsUserAction, m_dialogs->inFront()},
                               [this] { m_control->ExecPrint(); });
}

// The overlay says what the filter would say if the link were followed now;
// script links are not navigations of their own and are never marked.
void CKestrelOnlineBanking3View::OnLinkHovered(const QString &address)
{
    if (address.isEmpty()) {
        if (m_linkOverlay)
            m_linkOverlay->clear();
        return;
    }
    // A click would follow it: what goes to the desktop is not refused.
    const bool refused = !address.startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive)
                         && m_filter.check(m_navigator, m_host.loginWindowInFront(), address, true)
                                == WhitelistFilter::Decision::Refused;
    linkOverlay()->showAddress(AddressDisplay::of(address), refused);
}

// The page waits for the answer; this window shows the question while it is
// in front. A close asked for meanwhile happens once the page has its
// answer and the engine has left the page's call.
void CKestrelOnlineBanking3View::OnScriptDialog(platform::ScriptDialog &dialog)
{
    m_dialogs->ask(dialog);
    if (m_closeWhenAnswered && !m_dialogs->asking()) {
        m_closeWhenAnswered = false;
        QTimer::singleShot(0, this, [this] {
            if (QWidget *frame = parentWidget())
                frame->close();
        });
    }
}

void CKestrelOnlineBanking3View::setInFront(bool inFront)
{
    m_dialogs->setInFront(inFront);
}

bool CKestrelOnlineBanking3View::holdCloseForDialog()
{
    if (!m_dialogs->asking())
        return false;
    m_closeWhenAnswered = true;
    m_dialogs->decline();
    return true;
}

// The customer takes the window elsewhere: an open question is declined (the
// page could not go anywhere while it waits) and stopped sites may ask again.
void CKestrelOnlineBanking3View::customerNavigates()
{
    m_dialogs->decline();
    m_dialogs->customerNavigated();
}

LinkOverlay *CKestrelOnlineBanking3View::linkOverlay()
{
    if (!m_linkOverlay)
        m_linkOverlay = new LinkOverlay(m_resources.string(ids::str::LinkOverlayName),
                                        m_resources.string(ids::str::LinkRefused), this);
    return m_linkOverlay;
}

// The pane follows whichever view spoke last, so it is written through the
// main window rather than this view's own frame. While the stopped page is
// shown, it says so rather than that the content has loaded.
void CKestrelOnlineBanking3View::OnStatusTextChange(const QString &text)
{
    if (m_showsStoppedPage) {
        m_host.setLoadState(m_resources.string(ids::str::LoadStateStopped));
        return;
    }
    m_host.setLoadState(m_resources.string(statusTextMeansLoaded(text) ? ids::str::LoadStateDone
                                                                       : ids::str::LoadStateLoading));
}

// Reloading goes through the filter like any navigation.
void CKestrelOnlineBanking3View::OnPageStopped()
{
    m_host.setLoadState(m_resources.string(ids::str::LoadStateStopped));
    if (m_crashRecovery.afterCrash(CrashRecovery::Clock::now()) == CrashRecovery::Action::Reload) {
        m_control->Refresh();
    } else {
        m_control->LoadFromResource(ids::html::PageStopped);
        m_showsStoppedPage = true;
    }
}

void CKestrelOnlineBanking3View::OnNewWindow2(bool &cancel)
{
    cancel = true;
}

// Raised only in answer to the customer's action. A free window's link to a
// web address outside the bank's sites goes to the desktop's browser rather
// than to a window that could not show it.
void CKestrelOnlineBanking3View::OnNewWindow3(const QString &targetAddress)
{
    if (m_filter.check(m_navigator, m_host.loginWindowInFront(), targetAddress, true)
        == WhitelistFilter::Decision::ToDesktopBrowser) {
        m_host.openInDesktopBrowser(targetAddress);
        return;
    }
    m_app.currentPageName = m_requestedWindowName;
    m_app.currentPageUrl = targetAddress;
    if (targetAddress != m_blankPage)
        m_host.openRequestedWindow(*this);
}

// Fixed pages keep their names; every other page bears the title of what it
// shows, after every completed load, except the login window's name: a page
// calling itself so, or anything that reads as it, keeps the name it had, so
// that no second window looks like the protected one.
void CKestrelOnlineBanking3View::OnDocumentComplete()
{
    // The login window's first page is in: the bank's other hosts are
    // checked now, so that the customer's next page rarely waits for its
    // check. Not before: the checks' TLS work runs on the interface thread
    // and would hold back the first page's own request. A first page on a
    // pinned host does not wait for this; its navigation starts its check.
    if (m_watchesPinsAfterFirstPage && m_control->GetLocationURL() != m_blankPage) {
        m_watchesPinsAfterFirstPage = false;
        m_host.pinnedHosts().watch();
    }
    const QString title = m_control->get_title();
    if (!m_fixedTitles.contains(m_document->title()) && !LookalikeTitle::looksLike(title, m_loginTitle))
        m_document->SetTitle(title);
    // A screen reader hears the address as the customer would read it: the
    // real host, its registrable domain whole, no user part.
    setAccessibleDescription(m_resources.string(ids::str::PageAddress)
                                 .arg(AddressDisplay::of(m_control->GetLocationURL()).text()));
}

QMenu *CKestrelOnlineBanking3View::contextMenuPopup()
{
    if (m_contextMenuPopup || !m_contextMenu || m_contextMenu->items.empty())
        return m_contextMenuPopup;
    // The menu's commands are this view's; what it does not answer goes on
    // to the frame.
    m_menuLoader = std::make_unique<platform::MenuLoader>(
        [this](int id) {
            if (!onCommand(id))
                emit commandRequested(id == ids::cmd::PageAbout ? ids::cmd::About : id);
        },
        [this](CommandState &state) { onUpdateCommand(state); });
    m_contextMenuPopup = m_menuLoader->buildPopup(m_contextMenu->items.front(), this);
    m_contextMenuPopup->setObjectName(QStringLiteral("pageMenu"));
    return m_contextMenuPopup;
}

CustomZoomDialog *CKestrelOnlineBanking3View::customZoomDialog()
{
    if (!m_zoomDialog)
        m_zoomDialog = new CustomZoomDialog(m_resources, m_app.zoomPercent, this);
    return m_zoomDialog;
}

void CKestrelOnlineBanking3View::showContextMenu(const QPoint &globalPos)
{
    QMenu *menu = contextMenuPopup();
    if (!menu)
        return;
    const QSize size = menu->sizeHint();
    menu->popup(globalPos - QPoint(size.width() / 2, 0));
}

bool CKestrelOnlineBanking3View::onCommand(int id)
{
    if (ZoomRule::isZoomCommand(id)) {
        zoom(id);
        return true;
    }
    if (TextEncoding::forCommand(id)) {
        changeEncoding(id);
        return true;
    }
    switch (id) {
    case ids::cmd::Print:
        print(PrintRequests::Origin::Command, false);
        return true;
    case ids::cmd::SelectAll:
        m_control->ExecSelectAll();
        return true;
    case ids::cmd::PageCopy:
        m_control->Copy();
        return true;
    case ids::cmd::PagePaste:
        m_control->Paste();
        return true;
    case ids::cmd::Forward:
        customerNavigates();
        m_control->GoForward();
        return true;
    case ids::cmd::Back:
        customerNavigates();
        m_control->GoBack();
        return true;
    case ids::cmd::Refresh:
        customerNavigates();
        m_control->Refresh();
        return true;
    default:
        return false;
    }
}

bool CKestrelOnlineBanking3View::onUpdateCommand(CommandState &state)
{
    if (!TextEncoding::forCommand(state.id))
        return false;
    state.checked = state.id == TextEncoding::commandForChoice(m_app.encodingChoice);
    return true;
}

// The shared zoom changes first; the page follows when the control can show
// it, the status bar always.
void CKestrelOnlineBanking3View::zoom(int command)
{
    if (command == ids::cmd::ZoomCustom) {
        customZoomDialog()->exec();
    } else if (const auto percent = ZoomRule::next(command, m_app.zoomPercent)) {
        m_app.zoomPercent = *percent;
    } else {
        return;
    }
    m_control->ExecOpticalZoom(m_app.zoomPercent);
    emit zoomShown(m_app.zoomPercent);
}

void CKestrelOnlineBanking3View::changeEncoding(int command)
{
    const auto encoding = TextEncoding::forCommand(command);
    m_app.encodingChoice = encoding->choice;
    const QString location = m_control->GetLocationURL();
    if (location.isEmpty() || TextEncoding::keepsDecoding(location, m_app.siteLinks))
        return;
    m_control->put_charset(encoding->charset);
    m_control->Refresh2(platform::HtmlControl::refreshIfExpired);
}
