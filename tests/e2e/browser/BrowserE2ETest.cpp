// The program's page windows on the real engine. Every service page lives on
// the test's "bank" server, which the whitelist admits; a second, "foreign"
// server counts every request that reaches it, so a way out of the login
// window that leaks even one request fails.
#include "app/CKestrelOnlineBanking3App.h"
#include "browser/CChildFrame.h"
#include "browser/CKestrelOnlineBanking3Doc.h"
#include "browser/CKestrelOnlineBanking3View.h"
#include "browser/LinkOverlay.h"
#include "browser/DownloadDialog.h"
#include "browser/DownloadTask.h"
#include "frame/CMainFrame.h"
#include "platform/htmlcontrol/ResourceAddress.h"
#include "platform/webengine/WebEngineHtmlControl.h"
#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"
#include "support/RecordingHttpServer.h"
#include "support/AppDoubles.h"
#include "support/Isolates.h"
#include "support/TestSite.h"
#include "support/UserInput.h"
#include "BrowserE2EFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QWebEnginePage>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>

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

// The refused address is named on the refusal page, as text: markup in it
// stays characters on the page; the page keeps its picture and way back.
TEST_F(BrowserE2E, TheRefusalPageNamesTheRefusedAddressAsPlainText)
{
    const QString target = foreignUrl(QStringLiteral("/%3Cb%3Ebold%3C/b%3E")) + QStringLiteral("?q=%3Cimg%20src=x%3E");
    bank.page(QStringLiteral("/start.html"),
              htmlPage(QStringLiteral("start"), QStringLiteral("<a id=go href=\"%1\">out</a>").arg(target)));
    start({bankPattern()});
    ASSERT_TRUE(show(login(), QStringLiteral("/start.html")));
    const int before = completed.value(login());
    run(login(), QStringLiteral("document.getElementById('go').click()"));
    ASSERT_TRUE(waitFor([&] { return login()->GetLocationURL() == refusal() && completed.value(login()) > before; }));

    const QVariantMap page = userinput::evaluateInTestWorld(
        login(), QStringLiteral("(function () {"
                                "  var line = document.getElementById('refused');"
                                "  return {hidden: line.hidden, text: line.textContent,"
                                "          address: document.getElementById('refusedAddress').textContent,"
                                "          elements: line.querySelectorAll('*').length,"
                                "          back: document.querySelector('#back a').textContent,"
                                "          banner: getComputedStyle(document.getElementById('banner')).backgroundImage};"
                                "})()")).toMap();
    const QString address = withoutIsolates(page.value(QStringLiteral("address")).toString());
    EXPECT_FALSE(page.value(QStringLiteral("hidden")).toBool());
    EXPECT_TRUE(address.startsWith(QStringLiteral("http://127.0.0.1:"))) << address.toStdString();
    EXPECT_TRUE(address.contains(QStringLiteral("<b>bold</b>"))) << address.toStdString();
    EXPECT_TRUE(address.contains(QStringLiteral("<img src=x>"))) << address.toStdString();
    EXPECT_EQ(page.value(QStringLiteral("elements")).toInt(), 4)
        << "only the address's own spans (before, the marked domain, after): no markup made it in";
    EXPECT_EQ(page.value(QStringLiteral("back")).toString(), QStringLiteral("返回上一页"));
    EXPECT_TRUE(page.value(QStringLiteral("banner")).toString().contains(QStringLiteral("336")));
    EXPECT_TRUE(foreign.requests().isEmpty());
}

// Hovering a link shows where it goes over the page, and in the login window
// a link the whitelist would refuse is marked.
TEST_F(BrowserE2E, HoveringALinkShowsItsAddressAndMarksARefusedOneInTheLoginWindow)
{
    bank.page(QStringLiteral("/start.html"),
              htmlPage(QStringLiteral("start"),
                       QStringLiteral("<p><a id=in href=\"/next%20page.html\">in</a></p>"
                                      "<p><a id=out href=\"%1\">out</a></p>").arg(foreignUrl(QStringLiteral("/x")))));
    start({bankPattern()});
    ASSERT_TRUE(show(login(), QStringLiteral("/start.html")));
    auto *view = qobject_cast<CKestrelOnlineBanking3View *>(childOf(login())->view());
    ASSERT_NE(view, nullptr);
    LinkOverlay *overlay = view->linkOverlay();

    ASSERT_TRUE(userinput::hover(login(), QStringLiteral("in"),
                                 [&] { return overlay->shownText() == bankUrl(QStringLiteral("/next page.html")).replace(QStringLiteral("%20"), QStringLiteral(" ")); }))
        << overlay->shownText().toStdString();
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_FALSE(overlay->marksRefusal());
    EXPECT_TRUE(withoutIsolates(overlay->text()).contains(QStringLiteral("<b>127.0.0.1</b>")));

    ASSERT_TRUE(userinput::hover(login(), QStringLiteral("out"), [&] { return overlay->marksRefusal(); }))
        << overlay->shownText().toStdString();
    EXPECT_EQ(overlay->shownText(), QStringLiteral("不在允许访问的范围内 ") + foreignUrl(QStringLiteral("/x")));
    EXPECT_TRUE(foreign.requests().isEmpty());
}

// A page's new window: a page window of the program's own, first titled
// "Kestrel网银客户端", then with the page's title; one whose title merely
// contains the login title is not the login window, though it is protected
// as the login window's family.
TEST_F(BrowserE2E, NewWindowsArePageWindowsAndAPrefixedLoginTitleIsNotChecked)
{
    bank.page(QStringLiteral("/start.html"),
              htmlPage(QStringLiteral("start"), QStringLiteral("<a id=go target=_blank href=\"%1\">new</a>")
                                                .arg(bankUrl(QStringLiteral("/prefixed.html")))));
    bank.page(QStringLiteral("/prefixed.html"), htmlPage(QStringLiteral("x登录网银"), QStringLiteral("prefixed")));
    start({bankPattern()});
    ASSERT_TRUE(show(login(), QStringLiteral("/start.html")));
    const auto topLevelBefore = visibleWindows();

    click(login());
    ASSERT_TRUE(waitFor([&] { return controls.size() == 2; }));
    platform::WebEngineHtmlControl *popup = controls.at(1);
    CChildFrame *child = childOf(popup);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->document()->shortName(), QStringLiteral("Kestrel网银客户端"));
    ASSERT_TRUE(waitFor([&] { return child->windowTitle() == QStringLiteral("x登录网银"); }));
    EXPECT_EQ(visibleWindows(), topLevelBefore) << "no window of the engine's own";
    EXPECT_EQ(app->openPages, QStringList{kLogin});
    EXPECT_EQ(tabs()->currentSubWindow(), child);

    // Opened from the login window, it stays protected after its first load.
    run(popup, QStringLiteral("location.href = '%1'").arg(foreignUrl(QStringLiteral("/z"))));
    ASSERT_TRUE(waitForLocation(popup, refusal()));
    EXPECT_TRUE(foreign.requests().isEmpty());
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
    // The login window's own opening load is checked too: a list that does
    // not admit the login page shows the refusal page from the start.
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
        launch(c.patterns);
        EXPECT_TRUE(waitForLocation(login(), c.admitted ? bankUrl(QStringLiteral("/LOGIN.html")) : refusal()))
            << login()->GetLocationURL().toStdString();
        login()->Navigate2(bankUrl(QStringLiteral("/next.html")));
        const QString expected = c.admitted ? bankUrl(QStringLiteral("/next.html")) : refusal();
        EXPECT_TRUE(waitForLocation(login(), expected)) << login()->GetLocationURL().toStdString();
        app.reset();
    }
}

// Every way a page can leave the login window ends on the refusal page, and
// the foreign server never hears of it: the ways a page takes directly, and
// the ways that change which window is in front first.
TEST_F(BrowserE2E, EveryWayOutOfTheLoginWindowIsClosed)
{
    const QString out = foreignUrl(QStringLiteral("/out"));
    const QString out2 = foreignUrl(QStringLiteral("/out2"));
    bank.redirect(QStringLiteral("/redirect"), QUrl(out));
    bank.redirect(QStringLiteral("/repost"), QUrl(out), 307);
    bank.page(QStringLiteral("/titled.html"), htmlPage(kLogin, QStringLiteral("<input type=password>")));
    auto page = [](const QString &body) { return htmlPage(QStringLiteral("p"), body); };
    auto showing = [this](platform::WebEngineHtmlControl *control, const QString &address) {
        return control->GetLocationURL() == address && completed.value(control) > 0;
    };
    auto clickGo = [this] { click(login()); };
    int windows = 0;   // page windows before the case
    auto newWindowRefused = [&] {
        return controls.size() > windows && showing(controls.last(), refusal());
    };
    auto loginRefused = [&] { return showing(login(), refusal()); };
    const struct {
        const char *what;
        QByteArray html;
        std::function<void()> act;       // once the page has loaded; empty: the page acts by itself
        std::function<bool()> settled;   // the attempt has played out
    } cases[] = {
        {"plain link", page(QStringLiteral("<a id=go href=\"%1\">x</a>").arg(out)),
         [&] { run(login(), QStringLiteral("document.getElementById('go').click()")); }, loginRefused},
        {"server redirect", page(QStringLiteral("<a id=go href=\"%1\">x</a>").arg(bankUrl(QStringLiteral("/redirect")))),
         [&] { run(login(), QStringLiteral("document.getElementById('go').click()")); }, loginRefused},
        {"meta refresh", htmlPage(QStringLiteral("p"), QStringLiteral("wait"),
                                  QStringLiteral("<meta http-equiv=\"refresh\" content=\"0;url=%1\">").arg(out)),
         {}, loginRefused},
        {"script sets location", page(QStringLiteral("s")),
         [&] { run(login(), QStringLiteral("location.href = '%1'").arg(out)); }, loginRefused},
        {"form posted to a foreign action",
         page(QStringLiteral("<form method=post action=\"%1\"><input name=a value=1></form>").arg(out)),
         [&] { run(login(), QStringLiteral("document.forms[0].submit()")); }, loginRefused},
        {"iframe with a foreign source", page(QStringLiteral("<iframe src=\"%1\"></iframe>").arg(out)), {},
         loginRefused},
        {"window.open of a foreign address",
         page(QStringLiteral("<button id=go onclick=\"window.open('%1')\">o</button>").arg(out)), clickGo,
         newWindowRefused},
        {"opener trick: an admitted window in front, then the login page leaves",
         page(QStringLiteral("<button id=go onclick=\"window.open('%1'); setTimeout(function () { location.href = '%2'; }, 300)\">o</button>")
                  .arg(bankUrl(QStringLiteral("/opened.html")), out)),
         clickGo, [&] { return controls.size() > windows && loginRefused(); }},
        {"opener trick: a refused window in front, then the login page leaves",
         page(QStringLiteral("<button id=go onclick=\"window.open('%1'); setTimeout(function () { location.href = '%2'; }, 300)\">o</button>")
                  .arg(out2, out)),
         clickGo, [&] { return newWindowRefused() && loginRefused(); }},
        {"the user opens another page while the login page waits", page(QStringLiteral("waits")),
         [&] {
             app->mainFrame()->dispatchCommand(ids::cmd::CreditCard);
             ASSERT_NE(childOf(login()), tabs()->currentSubWindow());
             run(login(), QStringLiteral("location.href = '%1'").arg(out));
         },
         loginRefused},
        {"an opened window's first load redirected (302)",
         page(QStringLiteral("<a id=go target=_blank href=\"%1\">x</a>").arg(bankUrl(QStringLiteral("/redirect")))),
         clickGo, newWindowRefused},
        {"a middle click on a bank link that redirects",
         page(QStringLiteral("<a id=go href=\"%1\">x</a>").arg(bankUrl(QStringLiteral("/redirect")))),
         [&] { click(login(), QStringLiteral("go"), Qt::MiddleButton); }, newWindowRefused},
        {"a form posted into a new window, redirected with 307",
         page(QStringLiteral("<form method=post target=_blank action=\"%1\"><input name=a value=1>"
                             "<button id=go>send</button></form>").arg(bankUrl(QStringLiteral("/repost")))),
         clickGo, newWindowRefused},
        {"two window.open calls in a row",
         page(QStringLiteral("<button id=go onclick=\"window.open('%1'); window.open('%2')\">o</button>").arg(out, out2)),
         clickGo, newWindowRefused},
        {"an opened window titled as the login window",
         page(QStringLiteral("<a id=go target=_blank href=\"%1\">x</a>").arg(bankUrl(QStringLiteral("/titled.html")))),
         [&] {
             clickGo();
             ASSERT_TRUE(waitFor([&] { return controls.size() > windows && showing(controls.last(), bankUrl(QStringLiteral("/titled.html"))); }));
             EXPECT_EQ(childOf(controls.last())->windowTitle(), QStringLiteral("Kestrel网银客户端")) << "keeps its name";
             EXPECT_EQ(tabs()->currentSubWindow(), childOf(controls.last()));
             run(login(), QStringLiteral("location.href = '%1'").arg(out));
         },
         loginRefused},
        {"a script opening windows without the user",
         page(QStringLiteral("<script>for (var i = 0; i < 5; ++i) { window.open('%1'); window.open('%2'); }"
                             "new Image().src = '%3';</script>")
                  .arg(out, bankUrl(QStringLiteral("/popup.html")), bankUrl(QStringLiteral("/sentinel")))),
         {}, [&] { return bank.requestsFor(QStringLiteral("/sentinel")) > 0; }},
    };
    start({bankPattern()});
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = QStringLiteral("/way%1.html").arg(++n);
        bank.page(path, c.html);
        windows = int(controls.size());
        showInLogin(path);
        if (c.act)
            c.act();
        EXPECT_TRUE(waitFor(c.settled)) << login()->GetLocationURL().toStdString();
        // One more round trip through the login page, for anything still on its way.
        userinput::evaluateInTestWorld(login(), QStringLiteral("1"));
        EXPECT_EQ(foreign.requests(), QStringList());
    }
    EXPECT_EQ(bank.requestsFor(QStringLiteral("/popup.html")), 0) << "no window without the user";
    const auto posted = std::find_if(bank.received().begin(), bank.received().end(),
                                     [](const RecordingHttpServer::Request &r) { return r.target == QStringLiteral("/repost"); });
    ASSERT_NE(posted, bank.received().end());
    EXPECT_EQ(posted->method, QStringLiteral("POST")) << "the form keeps its method in the new window";
    EXPECT_EQ(posted->body, QByteArray("a=1"));
}

// What the program itself loads into the login window is checked while
// another window is in front, and its history moves are checked as well.
TEST_F(BrowserE2E, TheLoginWindowsHistoryNeverHoldsAForeignPage)
{
    start({bankPattern()});
    ASSERT_TRUE(show(login(), QStringLiteral("/before.html")));
    app->mainFrame()->dispatchCommand(ids::cmd::CreditCard);
    ASSERT_EQ(controls.size(), 2);
    ASSERT_TRUE(waitForLocation(controls.at(1), bankUrl(QStringLiteral("/STARTCARD.html"))));

    login()->Navigate2(foreignUrl(QStringLiteral("/visited")));
    ASSERT_TRUE(waitForLocation(login(), refusal()));
    const int before = completed.value(login());
    login()->GoBack();
    ASSERT_TRUE(waitFor([&] { return completed.value(login()) > before; }));
    EXPECT_EQ(login()->GetLocationURL(), bankUrl(QStringLiteral("/before.html")));
    EXPECT_TRUE(checked.contains(bankUrl(QStringLiteral("/before.html")))) << "the history move was asked about";
    EXPECT_TRUE(foreign.requests().isEmpty());
}

// A link answered as an attachment: saved byte for byte where the user
// chose; a broken answer leaves nothing; an existing file stays unless the
// user agrees to replace it.
TEST_F(BrowserE2E, DownloadsArriveWholeWhereTheUserChoseAndBrokenOnesLeaveNothing)
{
    QByteArray bytes(300 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(42);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    const auto attachment = [](const char *name) {
        return QList<QPair<QByteArray, QByteArray>>{
            {"Content-Disposition", QByteArray("attachment; filename=\"") + name + '"'}};
    };
    bank.respond(QStringLiteral("/setup.bin"), {200, bytes, attachment("setup.bin")});
    bank.respond(QStringLiteral("/broken.bin"), {200, bytes.left(1000), attachment("broken.bin"), 5000});
    bank.page(QStringLiteral("/downloads.html"),
              htmlPage(QStringLiteral("downloads"),
                       QStringLiteral("<p><a id=whole href=\"/setup.bin\">setup</a></p>"
                                      "<p><a id=broken href=\"/broken.bin\">broken</a></p>")));
    start({bankPattern()});
    QList<DownloadDialog *> windows;
    QObject::connect(app.get(), &CKestrelOnlineBanking3App::downloadStarted, app.get(),
                     [&](DownloadDialog *dialog) { windows.append(dialog); });
    QTemporaryDir folder;
    doubles.messages.savePathAnswer = [&](const QString &suggested) -> std::optional<QString> {
        return folder.filePath(QFileInfo(suggested).fileName());
    };
    auto ended = [&](int index) {
        return windows.size() > index && windows.at(index)->task()->outcome() != DownloadTask::Outcome::Running;
    };
    ASSERT_TRUE(show(login(), QStringLiteral("/downloads.html")));

    click(login(), QStringLiteral("whole"));
    ASSERT_TRUE(waitFor([&] { return ended(0); }));
    EXPECT_EQ(windows.at(0)->task()->outcome(), DownloadTask::Outcome::Done) << windows.at(0)->task()->failure().toStdString();
    QFile saved(folder.filePath(QStringLiteral("setup.bin")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll() == bytes) << "byte for byte";
    saved.close();
    EXPECT_EQ(login()->GetLocationURL(), bankUrl(QStringLiteral("/downloads.html"))) << "the page stays";

    click(login(), QStringLiteral("broken"));
    ASSERT_TRUE(waitFor([&] { return ended(1); })) << windows.size() << " windows; "
                                                   << bank.requests().join(u' ').toStdString();
    EXPECT_EQ(windows.at(1)->task()->outcome(), DownloadTask::Outcome::Failed);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("setup.bin")})
        << "nothing of the broken one";

    // Again onto the saved file: the user declines to replace it.
    doubles.messages.confirmAnswer = false;
    const auto asked = doubles.messages.messages().size();
    click(login(), QStringLiteral("whole"));
    ASSERT_TRUE(waitFor([&] { return doubles.messages.messages().size() >= asked + 2; }));
    EXPECT_EQ(windows.size(), 2);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll() == bytes);
}

// A page whose renderer is killed: the login window shows its page again by
// itself, once; another window shows the stopped page; neither touches the
// other.
TEST_F(BrowserE2E, AKilledRendererIsRecoveredInTheLoginWindowAndTouchesNoOtherWindow)
{
    start({bankPattern()});
    app->mainFrame()->dispatchCommand(ids::cmd::CreditCard);
    ASSERT_EQ(controls.size(), 2);
    platform::WebEngineHtmlControl *other = controls.at(1);
    const QString otherPage = bankUrl(QStringLiteral("/STARTCARD.html"));
    ASSERT_TRUE(waitForLocation(other, otherPage));
    // A window of another profile: a renderer of its own.
    const auto pidOf = [](platform::WebEngineHtmlControl *control) { return control->page()->renderProcessPid(); };
    ASSERT_NE(pidOf(login()), pidOf(other));
    const QString loginPage = bankUrl(QStringLiteral("/LOGIN.html"));
    const QString stoppedPage = platform::resourceAddress(ids::html::PageStopped);
    const int otherLoads = completed.value(other);

    const int before = completed.value(login());
    QElapsedTimer shownAgain;
    shownAgain.start();
    ASSERT_EQ(::kill(pid_t(pidOf(login())), SIGKILL), 0);
    ASSERT_TRUE(waitFor([&] { return completed.value(login()) > before && login()->GetLocationURL() == loginPage; }));
    std::printf("login page shown again %lld ms after its renderer was killed\n", static_cast<long long>(shownAgain.elapsed()));
    EXPECT_EQ(completed.value(other), otherLoads);
    EXPECT_EQ(other->GetLocationURL(), otherPage);
    const int otherRequests = bank.requestsFor(QStringLiteral("/STARTCARD.html"));

    // Stopped again at once: the stopped page, not a loop of reloads.
    const int reloaded = completed.value(login());
    ASSERT_EQ(::kill(pid_t(pidOf(login())), SIGKILL), 0);
    ASSERT_TRUE(waitFor([&] { return completed.value(login()) > reloaded && login()->GetLocationURL() == stoppedPage; }));
    tabs()->setActiveSubWindow(childOf(login()));
    EXPECT_EQ(app->mainFrame()->loadStatePane()->text(), QStringLiteral("网页已停止运行"));

    const int loginLoads = completed.value(login());
    const int otherShown = completed.value(other);
    ASSERT_EQ(::kill(pid_t(pidOf(other)), SIGKILL), 0);
    ASSERT_TRUE(waitFor([&] { return completed.value(other) > otherShown && other->GetLocationURL() == stoppedPage; }));
    EXPECT_EQ(completed.value(login()), loginLoads);
    EXPECT_EQ(login()->GetLocationURL(), stoppedPage);
    EXPECT_EQ(bank.requestsFor(QStringLiteral("/STARTCARD.html")), otherRequests) << "no reload by itself in another window";
}
