// The program's page windows on the real engine. Every service page lives on
// the test's "bank" server, which the whitelist admits; a second, "foreign"
// server counts every request that reaches it, so a way out of the login
// window that leaks even one request fails.
#include "app/CKestrelOnlineBanking3App.h"
#include "browser/CChildFrame.h"
#include "browser/CKestrelOnlineBanking3Doc.h"
#include "frame/CMainFrame.h"
#include "platform/ResourceAddress.h"
#include "platform/webengine/WebEngineHtmlControl.h"
#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"
#include "support/RecordingHttpServer.h"
#include "support/AppDoubles.h"
#include "support/TestSite.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QWebEnginePage>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr int kTimeoutMs = 30000;
const QString kLogin = QStringLiteral("登录网银");

class BrowserE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bank.listen());
        ASSERT_TRUE(foreign.listen());
        bank.setFallback(htmlPage(QStringLiteral("Bank page"), QStringLiteral("bank")));
        foreign.setFallback(htmlPage(QStringLiteral("Foreign page"), QStringLiteral("foreign")));
    }

    void TearDown() override
    {
        app.reset();
        // Let the engine's pages go before the next test makes new ones.
        QTest::qWait(0);
    }

    QString bankPattern() const { return patternFor(bank); }

    QString bankUrl(const QString &path) const { return bank.url(path).toString(QUrl::FullyEncoded); }
    QString foreignUrl(const QString &path) const { return foreign.url(path).toString(QUrl::FullyEncoded); }

    // Starts the program with every service page at "/<key>.html" on the bank
    // server and `patterns` as the whitelist, and waits for the login page.
    void start(const QStringList &patterns)
    {
        resources = resourcesForSite(bank, patterns);

        auto makeControl = [this]() -> platform::HtmlControl * {
            auto *control = new platform::WebEngineHtmlControl;
            QObject::connect(control, &platform::HtmlControl::BeforeNavigate2, control,
                             [this](const QString &address, bool &) { checked.append(address); });
            QObject::connect(control, &platform::HtmlControl::DocumentComplete, control,
                             [this, control] { ++completed[control]; });
            controls.append(control);
            return control;
        };
        app = std::make_unique<CKestrelOnlineBanking3App>(doubles.services(*resources, makeControl));
        ASSERT_TRUE(app->InitInstance({QStringLiteral("kv")}));
        ASSERT_TRUE(waitForLocation(login(), bankUrl(QStringLiteral("/LOGIN.html"))));
    }

    platform::WebEngineHtmlControl *login() const { return controls.value(0); }
    QMdiArea *tabs() const { return app->mainFrame()->mdiArea(); }
    static QString refusal() { return platform::resourceAddress(ids::html::Refusal); }

    // The control shows `address` and has finished loading it.
    bool waitForLocation(platform::WebEngineHtmlControl *control, const QString &address)
    {
        return QTest::qWaitFor(
            [&] { return control->GetLocationURL() == address && completed.value(control) > 0; }, kTimeoutMs);
    }

    bool waitFor(const std::function<bool()> &condition)
    {
        return QTest::qWaitFor(condition, kTimeoutMs);
    }

    // Opens `path` of the bank in `control` and waits until it has loaded.
    bool show(platform::WebEngineHtmlControl *control, const QString &path)
    {
        const int before = completed.value(control);
        control->Navigate2(bankUrl(path));
        return waitFor([&] { return completed.value(control) > before
                                    && control->GetLocationURL() == bankUrl(path); });
    }

    static qsizetype visibleWindows()
    {
        const QWidgetList all = QApplication::topLevelWidgets();
        return std::count_if(all.begin(), all.end(),
                             [](QWidget *w) { return w->isVisible() && w->windowType() == Qt::Window; });
    }

    static void run(platform::WebEngineHtmlControl *control, const QString &script)
    {
        control->page()->runJavaScript(script);
    }

    CChildFrame *childOf(platform::WebEngineHtmlControl *control) const
    {
        for (QMdiSubWindow *window : tabs()->subWindowList()) {
            if (window->isAncestorOf(control))
                return qobject_cast<CChildFrame *>(window);
        }
        return nullptr;
    }

    RecordingHttpServer bank;
    RecordingHttpServer foreign;
    std::unique_ptr<ResourceTable> resources;
    AppDoubles doubles;
    QList<platform::WebEngineHtmlControl *> controls;
    QHash<platform::HtmlControl *, int> completed;
    QStringList checked;
    std::unique_ptr<CKestrelOnlineBanking3App> app;
};

} // namespace

TEST_F(BrowserE2E, LoginWindowOpensBlankThenItsPageAndKeepsItsName)
{
    bank.page(QStringLiteral("/LOGIN.html"), htmlPage(QStringLiteral("Bank login"), QStringLiteral("login")));
    start({bankPattern()});
    ASSERT_GE(checked.size(), 2);
    EXPECT_EQ(checked.mid(0, 2), (QStringList{QStringLiteral("about:blank"), bankUrl(QStringLiteral("/LOGIN.html"))}));
    EXPECT_EQ(login()->get_title(), QStringLiteral("Bank login"));
    EXPECT_EQ(childOf(login())->windowTitle(), kLogin);
    EXPECT_EQ(app->mainFrame()->windowTitle(), QStringLiteral("Kestrelview - 登录网银"));
    EXPECT_EQ(app->mainFrame()->loadStatePane()->text(), QStringLiteral("内容加载完成"));

    EXPECT_FALSE(childOf(login())->close()) << "the login window stays";
    EXPECT_EQ(app->openPages, QStringList{kLogin});
}

TEST_F(BrowserE2E, StatusPaneSaysLoadingWhileThePageLoadsAndDoneAfterwards)
{
    start({bankPattern()});
    QStringList pane;
    QObject::connect(login(), &platform::HtmlControl::StatusTextChange, login(),
                     [&] { pane.append(app->mainFrame()->loadStatePane()->text()); });
    ASSERT_TRUE(show(login(), QStringLiteral("/next.html")));
    ASSERT_TRUE(waitFor([&] { return pane.contains(QStringLiteral("内容加载完成")); }));
    EXPECT_EQ(pane.first(), QStringLiteral("内容加载中......"));
    EXPECT_EQ(pane.last(), QStringLiteral("内容加载完成"));
}

TEST_F(BrowserE2E, ForeignLinkInTheLoginWindowShowsTheRefusalPageAndItsBackLinkReturns)
{
    bank.page(QStringLiteral("/start.html"),
              htmlPage(QStringLiteral("start"), QStringLiteral("<a id=go href=\"%1\">out</a>").arg(foreignUrl(QStringLiteral("/x")))));
    start({bankPattern()});
    ASSERT_TRUE(show(login(), QStringLiteral("/start.html")));

    run(login(), QStringLiteral("document.getElementById('go').click()"));
    ASSERT_TRUE(waitForLocation(login(), refusal())) << login()->GetLocationURL().toStdString();
    EXPECT_TRUE(foreign.requests().isEmpty());
    EXPECT_EQ(tabs()->subWindowList().size(), 1) << "shown in the same view";

    ASSERT_TRUE(waitFor([&] {
        run(login(), QStringLiteral("var a = document.querySelector('#back a'); if (a) a.click();"));
        return QTest::qWaitFor([&] { return login()->GetLocationURL() == bankUrl(QStringLiteral("/start.html")); }, 2000);
    }));
}

TEST_F(BrowserE2E, WithAnotherWindowInFrontNothingIsChecked)
{
    bank.page(QStringLiteral("/start.html"),
              htmlPage(QStringLiteral("start"), QStringLiteral("<a id=go href=\"%1\">out</a>").arg(foreignUrl(QStringLiteral("/x")))));
    start({bankPattern()});

    app->mainFrame()->dispatchCommand(ids::cmd::RenewCertificate);
    app->mainFrame()->dispatchCommand(ids::cmd::RenewCertificate);
    ASSERT_EQ(controls.size(), 2) << "pressed twice, opened once";
    platform::WebEngineHtmlControl *renewal = controls.at(1);
    ASSERT_TRUE(waitForLocation(renewal, bankUrl(QStringLiteral("/CHANGECER.html"))));
    EXPECT_EQ(app->mainFrame()->windowTitle(), QStringLiteral("Kestrelview - 到期换证"));

    ASSERT_TRUE(show(renewal, QStringLiteral("/start.html")));
    run(renewal, QStringLiteral("document.getElementById('go').click()"));
    ASSERT_TRUE(waitForLocation(renewal, foreignUrl(QStringLiteral("/x"))));

    // The login window, now in the background, is not checked either.
    run(login(), QStringLiteral("location.href = '%1'").arg(foreignUrl(QStringLiteral("/y"))));
    ASSERT_TRUE(waitForLocation(login(), foreignUrl(QStringLiteral("/y"))));

    // Closed, the page can be opened again.
    ASSERT_TRUE(childOf(renewal)->close());
    EXPECT_EQ(app->openPages, QStringList{kLogin});
    app->mainFrame()->dispatchCommand(ids::cmd::RenewCertificate);
    EXPECT_EQ(controls.size(), 3);
}

// A page's new window: a page window of the program's own, first titled
// "Kestrel网银客户端", then with the page's title; one whose title merely
// contains the login title is not the login window.
TEST_F(BrowserE2E, NewWindowsArePageWindowsAndAPrefixedLoginTitleIsNotChecked)
{
    bank.page(QStringLiteral("/start.html"),
              htmlPage(QStringLiteral("start"), QStringLiteral("<a id=go target=_blank href=\"%1\">new</a>")
                                                .arg(bankUrl(QStringLiteral("/prefixed.html")))));
    bank.page(QStringLiteral("/prefixed.html"), htmlPage(QStringLiteral("x登录网银"), QStringLiteral("prefixed")));
    start({bankPattern()});
    ASSERT_TRUE(show(login(), QStringLiteral("/start.html")));
    const auto topLevelBefore = visibleWindows();

    run(login(), QStringLiteral("document.getElementById('go').click()"));
    ASSERT_TRUE(waitFor([&] { return controls.size() == 2; }));
    platform::WebEngineHtmlControl *popup = controls.at(1);
    CChildFrame *child = childOf(popup);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->document()->shortName(), QStringLiteral("Kestrel网银客户端"));
    ASSERT_TRUE(waitFor([&] { return child->windowTitle() == QStringLiteral("x登录网银"); }));
    EXPECT_EQ(visibleWindows(), topLevelBefore) << "no window of the engine's own";
    EXPECT_EQ(app->openPages, QStringList{kLogin});
    EXPECT_EQ(tabs()->currentSubWindow(), child);

    run(popup, QStringLiteral("location.href = '%1'").arg(foreignUrl(QStringLiteral("/z"))));
    ASSERT_TRUE(waitForLocation(popup, foreignUrl(QStringLiteral("/z"))));
}

TEST_F(BrowserE2E, BlankPageIsExemptButNotItsNearNeighbours)
{
    start({bankPattern()});
    login()->Navigate2(QStringLiteral("about:blank"));
    ASSERT_TRUE(waitFor([&] { return login()->GetLocationURL() == QStringLiteral("about:blank"); }));
    login()->Navigate2(QStringLiteral("about:blank/"));
    ASSERT_TRUE(waitForLocation(login(), refusal()));
}

TEST_F(BrowserE2E, WhitelistVariants)
{
    // The login window's own opening navigations come before it is in front,
    // so its page loads whatever the list says; what follows in it is checked.
    const struct {
        const char *what;
        QStringList patterns;
        bool admitted;
    } cases[] = {
        {"empty whitelist", {}, false},
        {"malformed first pattern, matching second", {QStringLiteral("(unclosed"), bankPattern()}, true},
        {"only a foreign pattern", {QStringLiteral("^http://elsewhere\\.test/")}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        controls.clear();
        completed.clear();
        start(c.patterns);
        login()->Navigate2(bankUrl(QStringLiteral("/next.html")));
        const QString expected = c.admitted ? bankUrl(QStringLiteral("/next.html")) : refusal();
        EXPECT_TRUE(waitForLocation(login(), expected)) << login()->GetLocationURL().toStdString();
        app.reset();
    }
}

// Every way a page can leave the login window ends on the refusal page, and
// the foreign server never hears of it.
TEST_F(BrowserE2E, EveryWayOutOfTheLoginWindowIsClosed)
{
    const QString out = foreignUrl(QStringLiteral("/out"));
    bank.redirect(QStringLiteral("/redirect"), QUrl(out));
    const struct {
        const char *what;
        QByteArray html;
        QString script; // run once the page has loaded; empty when the page leaves by itself
        bool inNewWindow;
    } cases[] = {
        {"plain link", htmlPage(QStringLiteral("p"), QStringLiteral("<a id=go href=\"%1\">x</a>").arg(out)),
         QStringLiteral("document.getElementById('go').click()"), false},
        {"server redirect", htmlPage(QStringLiteral("p"), QStringLiteral("<a id=go href=\"%1\">x</a>").arg(bankUrl(QStringLiteral("/redirect")))),
         QStringLiteral("document.getElementById('go').click()"), false},
        {"meta refresh", htmlPage(QStringLiteral("p"), QStringLiteral("wait"),
                              QStringLiteral("<meta http-equiv=\"refresh\" content=\"0;url=%1\">").arg(out)),
         QString(), false},
        {"script sets location", htmlPage(QStringLiteral("p"), QStringLiteral("s")),
         QStringLiteral("location.href = '%1'").arg(out), false},
        {"form posted to a foreign action",
         htmlPage(QStringLiteral("p"), QStringLiteral("<form method=post action=\"%1\"><input name=a value=1></form>").arg(out)),
         QStringLiteral("document.forms[0].submit()"), false},
        {"iframe with a foreign source", htmlPage(QStringLiteral("p"), QStringLiteral("<iframe src=\"%1\"></iframe>").arg(out)),
         QString(), false},
        {"window.open of a foreign address", htmlPage(QStringLiteral("p"), QStringLiteral("o")),
         QStringLiteral("window.open('%1')").arg(out), true},
    };
    start({bankPattern()});
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        tabs()->setActiveSubWindow(childOf(login()));
        const QString path = QStringLiteral("/way%1.html").arg(++n);
        bank.page(path, c.html);
        const int windows = int(controls.size());
        const int before = completed.value(login());
        login()->Navigate2(bankUrl(path));
        ASSERT_TRUE(waitFor([&] { return completed.value(login()) > before; }));
        if (!c.script.isEmpty())
            run(login(), c.script);
        platform::WebEngineHtmlControl *shown = login();
        if (c.inNewWindow) {
            ASSERT_TRUE(waitFor([&] { return controls.size() > windows; }));
            shown = controls.last();
        }
        EXPECT_TRUE(waitForLocation(shown, refusal())) << shown->GetLocationURL().toStdString();
        EXPECT_EQ(foreign.requests(), QStringList());
    }
}

TEST_F(BrowserE2E, GoingBackToAForeignPageVisitedWhileAnotherWindowWasInFrontIsRefused)
{
    start({bankPattern()});
    app->mainFrame()->dispatchCommand(ids::cmd::CreditCard);
    ASSERT_EQ(controls.size(), 2);
    ASSERT_TRUE(waitForLocation(controls.at(1), bankUrl(QStringLiteral("/STARTCARD.html"))));

    login()->Navigate2(foreignUrl(QStringLiteral("/visited")));
    ASSERT_TRUE(waitForLocation(login(), foreignUrl(QStringLiteral("/visited"))));
    ASSERT_TRUE(show(login(), QStringLiteral("/after.html")));
    const QStringList heardBefore = foreign.requests();

    tabs()->setActiveSubWindow(childOf(login()));
    login()->GoBack();
    ASSERT_TRUE(waitForLocation(login(), refusal()));
    EXPECT_EQ(foreign.requests(), heardBefore);
}
