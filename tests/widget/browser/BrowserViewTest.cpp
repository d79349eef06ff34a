// A page window's view driven through the HTML control's double: the opening
// sequence, the filter's place in it, status texts, new windows, titles and
// the document's close rule.
#include "browser/CKestrelOnlineBanking3Doc.h"
#include "browser/CKestrelOnlineBanking3View.h"
#include "browser/LinkOverlay.h"
#include "core/AppData.h"
#include "core/PageCatalog.h"
#include "platform/htmlcontrol/ResourceAddress.h"
#include "platform/testing/FakeHtmlControl.h"
#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"
#include "support/Isolates.h"
#include "support/ViewHostSpy.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const QString kLogin = QStringLiteral("登录网银");
const QString kBank = QStringLiteral("http://bank.test/login.html");

class BrowserViewTest : public ::testing::Test {
protected:
    BrowserViewTest()
    {
        app.whitelist[0] = QStringLiteral("^http://bank\\.test/");
        app.whitelistCount = 1;
        app.openPages = {kLogin};
    }

    // A view for the pending page, opened as the document template does.
    std::unique_ptr<CKestrelOnlineBanking3View> &open(const QString &url, const QString &name,
                                                      CKestrelOnlineBanking3View *opener = nullptr)
    {
        app.currentPageUrl = url;
        app.currentPageName = name;
        auto *document = new CKestrelOnlineBanking3Doc(app, kLogin);
        control = new platform::FakeHtmlControl;
        view = std::make_unique<CKestrelOnlineBanking3View>(app, ResourceTable::builtIn(), pages, host,
                                                            control, document);
        document->setParent(view.get());
        view->OnInitialUpdate(opener);
        return view;
    }

    AppData app;
    PageCatalog pages{ResourceTable::builtIn()};
    ViewHostSpy host;
    platform::FakeHtmlControl *control = nullptr;
    std::unique_ptr<CKestrelOnlineBanking3View> view;
};

} // namespace

TEST_F(BrowserViewTest, OpensBlankThenThePendingPageThenTakesItsName)
{
    open(kBank, kLogin);
    EXPECT_TRUE(control->silent);
    EXPECT_EQ(control->navigations, (QStringList{QStringLiteral("about:blank"), kBank}));
    EXPECT_TRUE(control->calls.contains(QStringLiteral("Navigate2 ") + kBank + QStringLiteral(" 256")))
        << control->calls.join(u'\n').toStdString();
    EXPECT_EQ(view->document()->title(), kLogin);
    EXPECT_EQ(host.proxyApplications, 2) << "the proxy is set before every navigation";
    ASSERT_NE(view->contextMenu(), nullptr);
}

TEST_F(BrowserViewTest, TheLoginWindowIsCheckedWhateverIsInFrontAndShowsTheRefusalPageItself)
{
    for (const bool inFront : {true, false}) {
        SCOPED_TRACE(inFront ? "login window in front" : "another window in front");
        host.loginInFront = inFront;
        host.refusals.clear();
        open(kBank, kLogin);
        EXPECT_FALSE(control->navigateByPage(QStringLiteral("http://bank.test/next.html")));
        EXPECT_TRUE(control->navigateByPage(QStringLiteral("http://evil.test/")));
        EXPECT_EQ(control->location, platform::resourceAddress(335));
        EXPECT_TRUE(control->calls.contains(QStringLiteral("LoadFromResource 335")));
        EXPECT_EQ(host.refusals, QStringList{kLogin + QStringLiteral(" http://evil.test/")});
        EXPECT_TRUE(control->navigateByPage(QStringLiteral("http://evil.test/frame.html"), false))
            << "its frames too";
    }
}

// While the login window is in front, every window is held to its
// whitelist; otherwise a free window may also show the sites of the bank's
// service addresses.
TEST_F(BrowserViewTest, OtherWindowsAreHeldToTheWhitelistWhileTheLoginWindowIsInFront)
{
    const QString news = QStringLiteral("http://news.bank-partner.test/page.html");
    app.siteLinks[SiteLinks::Finance] = news;
    host.loginInFront = true;
    open(news, QStringLiteral("财经新闻"));
    EXPECT_EQ(control->location, platform::resourceAddress(335)) << "opened from the login window";

    host.loginInFront = false;
    EXPECT_FALSE(control->navigateByPage(news));
    EXPECT_EQ(control->location, news);
}

// A window a page of the family asked for joins the family: protected from
// before its first load, and checked for its whole life (navigations and
// requests), whatever is in front; so is what it asks for in turn. A window
// the customer opens is free.
TEST_F(BrowserViewTest, WindowsTheFamilyAsksForStayProtectedForTheirWholeLife)
{
    open(kBank, kLogin);
    EXPECT_TRUE(view->isProtected());
    EXPECT_LT(control->calls.indexOf(QStringLiteral("Protect")), control->calls.indexOf(QStringLiteral("Navigate2 about:blank 0")))
        << control->calls.join(u'\n').toStdString();
    platform::FakeHtmlControl *loginControl = control;
    std::unique_ptr<CKestrelOnlineBanking3View> loginView = std::move(view);
    std::vector<std::unique_ptr<CKestrelOnlineBanking3View>> opened;
    host.onRequestedWindow = [&](CKestrelOnlineBanking3View &opener) {
        opened.push_back(std::move(open(app.currentPageUrl, app.currentPageName, &opener)));
    };

    loginControl->raiseNewWindow3(QStringLiteral("http://bank.test/popup.html"));
    ASSERT_EQ(opened.size(), 1u);
    platform::FakeHtmlControl *popup = control;
    EXPECT_TRUE(popup->calls.contains(QStringLiteral("OpenRequestedWindow http://bank.test/popup.html")));
    EXPECT_TRUE(popup->protectedPages);
    popup->completeDocument(QStringLiteral("Popup"));
    for (const bool inFront : {false, true}) {
        host.loginInFront = inFront;
        EXPECT_TRUE(popup->navigateByPage(QStringLiteral("http://evil.test/later"))) << "after its first load too";
        EXPECT_TRUE(popup->navigateByPage(QStringLiteral("http://evil.test/frame"), false));
        EXPECT_TRUE(popup->followLinkByUser(QStringLiteral("http://evil.test/clicked")));
    }
    EXPECT_EQ(popup->location, platform::resourceAddress(335));
    EXPECT_TRUE(host.toDesktopBrowser.isEmpty()) << "the family's links go nowhere else";

    // The family's grandchildren are family too.
    popup->raiseNewWindow3(QStringLiteral("http://bank.test/third"));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_TRUE(opened.back()->isProtected());
    EXPECT_TRUE(control->navigateByPage(QStringLiteral("http://evil.test/x")));

    // A window opened by the program's own command is not of the family.
    host.loginInFront = false;
    open(QStringLiteral("http://bank.test/card.html"), QStringLiteral("信用卡"));
    EXPECT_FALSE(view->isProtected());
    EXPECT_FALSE(control->protectedPages);
}

// A free window stays on the bank's sites: the whitelist's and those of the
// service addresses. A link the customer follows elsewhere on the web opens
// in the desktop's browser, an e-mail link after a question; a page's own
// way out is refused, and a link of another scheme starts nothing.
TEST_F(BrowserViewTest, AFreeWindowStaysOnTheBanksSites)
{
    app.siteLinks[SiteLinks::BRANCH] = QStringLiteral("https://map.bank-partner.test:8443/branches");
    open(QStringLiteral("http://bank.test/card.html"), QStringLiteral("信用卡"));
    control->completeDocument(QStringLiteral("信用卡"));
    const QString shown = control->location;
    const struct {
        const char *what;
        QString address;
        bool byUser;
        bool goes;              // the window follows it
        const char *elsewhere;  // "browser", "mail", "refusal page" or "" (nothing at all)
    } cases[] = {
        {"the whitelist's site", QStringLiteral("http://bank.test/other.html"), false, true, ""},
        {"a service address's site", QStringLiteral("https://map.bank-partner.test:8443/x"), false, true, ""},
        {"that site on another port", QStringLiteral("https://map.bank-partner.test/x"), false, false, "refusal page"},
        {"a page's own way out", QStringLiteral("http://evil.test/"), false, false, "refusal page"},
        {"the bank named before @", QStringLiteral("http://bank.test@evil.test/"), false, false, "refusal page"},
        {"a link the customer followed", QStringLiteral("https://news.test/a"), true, false, "browser"},
        {"an e-mail link the customer clicked", QStringLiteral("mailto:help@bank.test"), true, false, "mail"},
        {"an e-mail link the page followed itself", QStringLiteral("mailto:x@evil.test"), false, false, "refusal page"},
        {"another program's scheme", QStringLiteral("ssh://evil.test/"), true, false, ""},
        {"a local file", QStringLiteral("file:///etc/passwd"), true, false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        host.toDesktopBrowser.clear();
        host.toMailProgram.clear();
        control->calls.clear();
        control->location = shown;
        const bool cancelled = c.byUser ? control->followLinkByUser(c.address) : control->navigateByPage(c.address);
        EXPECT_EQ(!cancelled, c.goes);
        const QString elsewhere = QString::fromLatin1(c.elsewhere);
        EXPECT_EQ(host.toDesktopBrowser, elsewhere == u"browser" ? QStringList{c.address} : QStringList{});
        EXPECT_EQ(host.toMailProgram, elsewhere == u"mail" ? QStringList{c.address} : QStringList{});
        EXPECT_EQ(control->calls.contains(QStringLiteral("LoadFromResource 335")), elsewhere == u"refusal page");
        if (!c.goes && elsewhere != u"refusal page") {
            EXPECT_EQ(control->location, shown) << "the page stays as it was";
        }
    }

    // A link with a target, followed by the customer, opens no window that
    // could not show it.
    control->raiseNewWindow3(QStringLiteral("https://news.test/b"));
    EXPECT_EQ(host.newDocuments, 0);
    EXPECT_EQ(host.toDesktopBrowser, QStringList{QStringLiteral("https://news.test/b")});
}

// No page, in any window, saves a file or opens the print dialog by itself:
// the offer must answer the customer's click or key in that page, and come
// from the window in front.
TEST_F(BrowserViewTest, APageOffersADownloadOrAsksToPrintOnlyForTheCustomerInTheWindowInFront)
{
    struct Offer : platform::Download {
        QString suggestedFileName() const override { return QStringLiteral("a.bin"); }
        QString address() const override { return QStringLiteral("http://bank.test/a.bin"); }
        void accept(const QString &, const QString &) override {}
        void cancel() override {}
        State state() const override { return State::Requested; }
        qint64 receivedBytes() const override { return 0; }
        qint64 totalBytes() const override { return -1; }
        QString interruptReason() const override { return {}; }
    };
    const struct {
        const char *what;
        bool loginWindow;
        bool userActed;
        bool inFront;
        int shown;
    } cases[] = {
        {"protected, after a click", true, true, true, 1},
        {"protected, by itself", true, false, true, 0},
        {"protected, behind", true, true, false, 0},
        {"free window, after a click", false, true, true, 1},
        {"free window, by itself", false, false, true, 0},
        {"free window, behind", false, true, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        host.downloads = 0;
        open(kBank, c.loginWindow ? kLogin : QStringLiteral("信用卡"));
        view->setInFront(c.inFront);
        Offer offer;
        offer.setFollowsUserAction(c.userActed);
        control->raiseDownload(offer);
        EXPECT_EQ(host.downloads, c.shown);
        control->raisePrintRequest(c.userActed);
        EXPECT_EQ(control->calls.count(QStringLiteral("ExecPrint")), c.shown);
    }
}

TEST_F(BrowserViewTest, StatusTextsBecomeTheTwoLoadStates)
{
    open(kBank, kLogin);
    const QString loading = QStringLiteral("内容加载中......");
    const QString done = QStringLiteral("内容加载完成");
    const struct {
        QString status;
        QString pane;
    } cases[] = {
        {QString(), done},
        {QStringLiteral("完成"), done},
        {QStringLiteral("完成了"), done},
        {QStringLiteral("Done"), done},
        {QStringLiteral("Done loading"), done},
        {QStringLiteral("done"), loading},
        {QStringLiteral(" 完成"), loading},
        {QStringLiteral("正在打开 http://bank.test/..."), loading},
        {QStringLiteral("http://bank.test/a.html"), loading},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status.toStdString());
        control->raiseStatusText(c.status);
        ASSERT_FALSE(host.loadStates.isEmpty());
        EXPECT_EQ(host.loadStates.last(), c.pane);
    }
}

TEST_F(BrowserViewTest, NewWindowRequestsBecomePageWindowsOfOurOwn)
{
    open(kBank, kLogin);
    EXPECT_TRUE(control->raiseNewWindow2()) << "the control never opens a window itself";

    control->raiseNewWindow3(QStringLiteral("http://bank.test/popup.html"));
    EXPECT_EQ(host.newDocuments, 1);
    EXPECT_EQ(app.currentPageName, QStringLiteral("Kestrel网银客户端"));
    EXPECT_EQ(app.currentPageUrl, QStringLiteral("http://bank.test/popup.html"));
    EXPECT_EQ(app.openPages, QStringList{kLogin}) << "never listed as open";

    control->raiseNewWindow3(QStringLiteral("about:blank"));
    EXPECT_EQ(host.newDocuments, 1) << "a blank new window opens nothing";
    EXPECT_EQ(app.currentPageUrl, QStringLiteral("about:blank"));
}

TEST_F(BrowserViewTest, FixedPagesKeepTheirNamesOtherPagesTakeTheHtmlTitle)
{
    open(kBank, kLogin);
    control->completeDocument(QStringLiteral("Bank login"));
    EXPECT_EQ(view->document()->title(), kLogin);

    open(QStringLiteral("http://bank.test/popup.html"), QStringLiteral("Kestrel网银客户端"));
    control->completeDocument(QStringLiteral("Statement"));
    EXPECT_EQ(view->document()->title(), QStringLiteral("Statement"));
    control->completeDocument(QStringLiteral("Statement, page 2"));
    EXPECT_EQ(view->document()->title(), QStringLiteral("Statement, page 2"));
    for (const QString &lookalike : {kLogin, QStringLiteral("登录\u200B网银"), QStringLiteral("登錄網銀 ")}) {
        control->completeDocument(lookalike);
        EXPECT_EQ(view->document()->title(), QStringLiteral("Statement, page 2")) << "the login name is reserved";
    }
}

// A page whose process ended: the login window loads it again once by
// itself; after a second end soon after, and in every other window at once,
// the stopped page is shown and the pane says so.
TEST_F(BrowserViewTest, AStoppedPageIsReloadedInTheLoginWindowOnlyAndOtherwiseShownAsStopped)
{
    const QString stoppedPage = platform::resourceAddress(337);
    const QString stopped = QStringLiteral("网页已停止运行");
    open(kBank, kLogin);
    control->raisePageStopped();
    EXPECT_EQ(control->calls.last(), QStringLiteral("Refresh"));
    EXPECT_EQ(host.loadStates.last(), stopped);
    control->raisePageStopped();
    EXPECT_EQ(control->calls.last(), QStringLiteral("LoadFromResource 337"));
    EXPECT_EQ(control->location, stoppedPage) << "our own page passes the filter";
    control->raiseStatusText(QStringLiteral("完成"));
    EXPECT_EQ(host.loadStates.last(), stopped) << "not that the content has loaded";

    open(QStringLiteral("http://bank.test/news.html"), QStringLiteral("财经新闻"));
    control->raisePageStopped();
    EXPECT_EQ(control->calls.last(), QStringLiteral("LoadFromResource 337"));
    EXPECT_FALSE(control->calls.contains(QStringLiteral("Refresh")));
}

// Closing keys on the name a page was opened with, not on its title.
TEST(PageDocument, CloseRuleFollowsTheNameThePageWasOpenedWith)
{
    AppData app;
    app.openPages = {QStringLiteral("登录网银"), QStringLiteral("开通网银")};
    const struct {
        QString openedAs;
        QString laterTitle; // empty: keeps its name
        bool closes;
        QStringList openPagesAfter;
    } cases[] = {
        {QStringLiteral("登录网银"), QString(), false, app.openPages},
        {QStringLiteral("开通网银"), QString(), true, {QStringLiteral("登录网银")}},
        {QStringLiteral("Kestrel网银客户端"), QStringLiteral("登录网银"), true, app.openPages},
        {QStringLiteral("Kestrel网银客户端"), QStringLiteral("开通网银"), true, app.openPages},
        {QStringLiteral("下载程序"), QString(), true, app.openPages},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.openedAs.toStdString() + " / " + c.laterTitle.toStdString());
        AppData run = app;
        CKestrelOnlineBanking3Doc document(run, QStringLiteral("登录网银"));
        document.SetTitle(c.openedAs);
        if (!c.laterTitle.isEmpty())
            document.SetTitle(c.laterTitle);
        EXPECT_EQ(document.OnCloseDocument(), c.closes);
        EXPECT_EQ(run.openPages, c.openPagesAfter);
    }
}

// Where a hovered link goes, shown over the page; in the login window an
// address the filter would refuse is marked. The load state pane is not
// written by hovering.
TEST_F(BrowserViewTest, TheLinkOverlayShowsTheHoveredAddressAndMarksARefusedOneInTheLoginWindow)
{
    host.loginInFront = true;
    open(kBank, kLogin);
    view->resize(800, 600);
    LinkOverlay *overlay = view->linkOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->accessibleName().isEmpty());
    const auto statesBefore = host.loadStates;

    control->raiseLinkHovered(QStringLiteral("http://bank.test/a%20b.html"));
    EXPECT_FALSE(overlay->isHidden());
    EXPECT_EQ(overlay->shownText(), QStringLiteral("http://bank.test/a b.html"));
    EXPECT_FALSE(overlay->marksRefusal());
    EXPECT_TRUE(withoutIsolates(overlay->text()).contains(QStringLiteral("<b>bank.test</b>")))
        << overlay->text().toStdString();
    EXPECT_EQ(overlay->accessibleName(), overlay->shownText());
    EXPECT_EQ(overlay->geometry().bottomLeft(), QPoint(0, view->height() - 1)) << "at the page's bottom-left";

    control->raiseLinkHovered(QStringLiteral("http://bank.test@evil.test/%3Cb%3E"));
    EXPECT_TRUE(overlay->marksRefusal());
    EXPECT_TRUE(overlay->shownText().startsWith(QString::fromUtf8("不在允许访问的范围内 http://…@evil.test/<b>")))
        << overlay->shownText().toStdString();
    EXPECT_TRUE(withoutIsolates(overlay->text()).contains(QStringLiteral("<b>evil.test</b>/&lt;b&gt;")))
        << overlay->text().toStdString();

    // A script link is no navigation of its own: never marked.
    control->raiseLinkHovered(QStringLiteral("javascript:window.history.go(-1);"));
    EXPECT_FALSE(overlay->marksRefusal());

    control->raiseLinkHovered(QString());
    EXPECT_TRUE(overlay->isHidden());
    EXPECT_TRUE(overlay->shownText().isEmpty());
    EXPECT_EQ(host.loadStates, statesBefore);

    // Another window, with the login window behind: its links are not checked.
    host.loginInFront = false;
    open(QStringLiteral("http://bank.test/news.html"), QStringLiteral("财经新闻"));
    control->raiseLinkHovered(QStringLiteral("http://evil.test/"));
    EXPECT_FALSE(view->linkOverlay()->marksRefusal());
    EXPECT_EQ(view->linkOverlay()->shownText(), QStringLiteral("http://evil.test/"));
}

// A host that is all registrable domain (under a name no list knows) is
// never cut; wider than the page, it wraps within the overlay, so that its
// end is in sight too.
TEST_F(BrowserViewTest, AHostWiderThanThePageWrapsInsideTheOverlay)
{
    host.loginInFront = true;
    open(kBank, kLogin);
    view->resize(800, 400);
    const QString label(60, QLatin1Char('a'));
    control->raiseLinkHovered(QStringLiteral("https://ebank.kestrel.example.%1.%1.%1.evil.example/x").arg(label));
    LinkOverlay *overlay = view->linkOverlay();
    ASSERT_FALSE(overlay->isHidden());
    EXPECT_TRUE(overlay->shownText().contains(QStringLiteral(".%1.evil.example").arg(label)))
        << overlay->shownText().toStdString();
    EXPECT_TRUE(overlay->wordWrap());
    EXPECT_LE(overlay->minimumSizeHint().width(), view->width()) << "every line fits the page";
    EXPECT_LE(overlay->width(), view->width());
    EXPECT_GE(overlay->height(), 3 * overlay->fontMetrics().height()) << "the host takes several lines";
}

TEST_F(BrowserViewTest, TheRefusalPageIsGivenTheRefusedAddressReadableAndCutInTheMiddle)
{
    open(kBank, kLogin);
    const auto refused = [this](const char *piece) {
        return withoutIsolates(control->resourceTexts.value(QString::fromLatin1(piece)));
    };
    const auto shown = [&] { return refused("refusedBefore") + refused("refusedDomain") + refused("refusedAfter"); };
    control->navigateByPage(QStringLiteral("http://www.evil.com.cn/%E4%B8%AD?q=%3Cscript%3E"));
    EXPECT_EQ(control->location, platform::resourceAddress(335));
    EXPECT_TRUE(shown().startsWith(QString::fromUtf8("http://www.evil.com.cn/中?q="))) << shown().toStdString();
    EXPECT_EQ(refused("refusedDomain"), QStringLiteral("evil.com.cn")) << "the page marks the registrable domain";

    control->navigateByPage(QStringLiteral("http://xn--80ak6aa92e.com/"));
    EXPECT_EQ(shown(), QString::fromUtf8("http://аррӏе.com/ (xn--80ak6aa92e.com)"));

    control->navigateByPage(QStringLiteral("http://evil.test/") + QString(500, u'x'));
    EXPECT_LE(shown().size(), 120);
    EXPECT_TRUE(shown().startsWith(QStringLiteral("http://evil.test/xx")));
    EXPECT_TRUE(shown().contains(QChar(0x2026)));
}

// The bank's pinned hosts are checked once the login window's first page is
// in, not before: the check's TLS work would hold back the first page's own
// request. The blank page the window starts on does not count.
TEST_F(BrowserViewTest, ThePinnedHostsAreCheckedOnceTheLoginPageIsIn)
{
    host.pinHosts({{"ebank.bank.test", 8443, {{"live", false}}, std::chrono::sys_days::max()}});

    open(kBank, kLogin);
    QCoreApplication::processEvents();
    EXPECT_EQ(host.verifier.started, 0) << "nothing before the first page";
    control->location = QStringLiteral("about:blank");
    control->completeDocument(QString());
    EXPECT_EQ(host.verifier.started, 0) << "the blank page is not the first page";
    control->location = kBank;
    control->completeDocument(QStringLiteral("登录"));
    EXPECT_EQ(host.verifier.started, 1);

    open(QStringLiteral("http://bank.test/news.html"), QStringLiteral("财经新闻"));
    control->completeDocument(QStringLiteral("新闻"));
    EXPECT_EQ(host.verifier.started, 1) << "only the login window starts the checks";
}

// A window talks to a pinned host only on a fresh verdict that its
// key is the bank's: navigations wait for it and go on when it comes, forms
// are not sent again, requests are not sent, and a host not confirmed gets
// the identity refusal page, naming it.
TEST_F(BrowserViewTest, AProtectedWindowWaitsForThePinnedHostsVerdict)
{
    const QString pinned = QStringLiteral("https://ebank.bank.test:8443/login.html");
    app.whitelist[1] = QStringLiteral("^https://ebank\\.bank\\.test:8443/");
    app.whitelistCount = 2;
    host.pinHosts({{"ebank.bank.test", 8443, {{"live", false}, {"spare", true}}, std::chrono::sys_days::max()}});

    open(pinned, kLogin);
    EXPECT_EQ(host.verifier.started, 1) << "checked as soon as the login window opens";
    EXPECT_NE(control->location, pinned) << "the first page waits for the verdict";
    EXPECT_TRUE(control->submitFormByPage(pinned + QStringLiteral("?post")));
    EXPECT_EQ(host.loadStates.last(), ResourceTable::builtIn().string(ids::str::IdentityPendingForm)) << "the customer is told";

    host.verifier.answer(true);
    EXPECT_EQ(control->location, pinned) << "the waiting navigation goes on; the form is not sent again";
    EXPECT_FALSE(control->navigateByPage(pinned + QStringLiteral("?next")));
    EXPECT_EQ(host.verifier.started, 2) << "every navigation to it starts the next check";

    // The next check finds another key: refused for the session, named on the page.
    host.verifier.answer(false, {QStringLiteral("roguePin")});
    EXPECT_TRUE(control->navigateByPage(pinned));
    EXPECT_TRUE(control->calls.contains(QStringLiteral("LoadFromResource 338")));
    EXPECT_EQ(withoutIsolates(control->resourceTexts.value(QStringLiteral("host"))), QStringLiteral("ebank.bank.test:8443"));
    EXPECT_EQ(host.identityRefusals, QStringList{kLogin + u' ' + pinned + QStringLiteral(" roguePin")});

    // Windows the customer opens from the program's commands are held to
    // the bank's keys as well.
    host.loginInFront = false;
    open(pinned, QStringLiteral("网银公告"));
    EXPECT_NE(control->location, pinned);
    EXPECT_TRUE(control->calls.contains(QStringLiteral("LoadFromResource 338")));
}
