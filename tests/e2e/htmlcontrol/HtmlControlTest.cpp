// The HTML control on the real engine (offscreen), against HTTP servers of the
// test's own on 127.0.0.1: which navigations raise BeforeNavigate2 and what a
// cancel stops, new windows, status texts, titles, the program's own pages
// and the session proxy.
#include "support/EngineTests.h"
#include "support/RecordingHttpServer.h"

#include "network/SessionProxy.h"
#include "platform/htmlcontrol/ResourceAddress.h"
#include "platform/htmlcontrol/ScriptDialog.h"
#include "platform/testing/FakeInternetSettings.h"
#include "platform/webengine/WebEngineHtmlControl.h"
#include "resources/ResourceIds.h"
#include "support/UserInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>
#include <QFile>
#include <QNetworkProxy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTest>
#include <QWebEngineCertificateError>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using platform::HtmlControl;
using platform::WebEngineHtmlControl;

constexpr int kTimeoutMs = 60000;

QString address(const QUrl &url)
{
    return platform::addressText(url);
}

// One control with the usual handlers: every BeforeNavigate2 is recorded;
// while `refuse` says so, an address is cancelled and the refusal page shown
// instead, as the login window's filter does.
struct Harness {
    Harness()
        : control(std::make_unique<WebEngineHtmlControl>(engineProfiles()))
    {
        control->resize(800, 600);
        control->show();
        HtmlControl *c = control.get();
        QObject::connect(c, &HtmlControl::BeforeNavigate2, c, [this](const QString &target, bool &cancel) {
            navigations.append(target);
            if (beforeNavigate)
                beforeNavigate();
            if (refuse && refuse(target)) {
                cancel = true;
                control->LoadFromResource(ids::html::Refusal);
            }
        });
        QObject::connect(c, &HtmlControl::DocumentComplete, c, [this] {
            completed.append(control->GetLocationURL());
            titles.append(control->get_title());
        });
        QObject::connect(c, &HtmlControl::StatusTextChange, c,
                         [this](const QString &text) { statusTexts.append(text); });
        QObject::connect(c, &HtmlControl::NewWindow2, c, [this](bool &cancel) {
            ++newWindow2;
            cancel = true;
        });
        QObject::connect(c, &HtmlControl::NewWindow3, c,
                         [this](const QString &target) { newWindow3.append(target); });
    }

    bool waitForDocument(const QString &location)
    {
        return QTest::qWaitFor([&] { return !completed.isEmpty() && completed.back() == location; },
                               kTimeoutMs);
    }

    QVariant evaluate(const QString &script)
    {
        QVariant result;
        bool done = false;
        control->page()->runJavaScript(script, [&](const QVariant &value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kTimeoutMs));
        return result;
    }

    std::unique_ptr<WebEngineHtmlControl> control;
    std::function<bool(const QString &)> refuse;
    std::function<void()> beforeNavigate;
    QStringList navigations;
    QStringList completed;
    QStringList titles;
    QStringList statusTexts;
    QStringList newWindow3;
    int newWindow2 = 0;
};

class HtmlControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.listen());
        ASSERT_TRUE(foreign.listen());
    }

    RecordingHttpServer home;
    RecordingHttpServer foreign;
};

QByteArray html(const QString &body, const QString &title = QStringLiteral("page"))
{
    return QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title></head><body>%2</body></html>")
        .arg(title, body)
        .toUtf8();
}

struct WayOut {
    const char *name;
    QString startPath;              // a page on the admitted server
    QString startBody;              // "%1" is the foreign address
    QString foreignPath;
    QString scriptOnceLoaded;       // run on the start page once it has loaded; empty: none
};

// Every kind of navigation raises BeforeNavigate2 once, before anything is
// requested, and a cancel keeps the request from ever reaching the server.
TEST_F(HtmlControlTest, EveryKindOfNavigationIsAskedAboutOnceAndACancelStopsItBeforeAnyRequest)
{
    const std::vector<WayOut> ways{
        {"link", "/link", "<a id=\"out\" href=\"%1\">out</a>", "/by-link",
         "document.getElementById('out').click()"},
        {"server redirect", "/redirect", QString(), "/by-redirect", QString()},
        {"meta refresh", "/meta", "<meta http-equiv=\"refresh\" content=\"0;url=%1\">", "/by-meta", QString()},
        {"script location", "/script", "<script>location.href = '%1';</script>", "/by-script", QString()},
        {"form post", "/form",
         "<form method=\"post\" action=\"%1\"><input name=\"a\" value=\"1\"></form>"
         "<script>document.forms[0].submit();</script>",
         "/by-post", QString()},
        {"iframe", "/frame", "<iframe src=\"%1\"></iframe>", "/by-frame", QString()},
    };
    for (const WayOut &way : ways) {
        SCOPED_TRACE(way.name);
        const QUrl foreignUrl = foreign.url(way.foreignPath);
        if (way.startBody.isNull())
            home.redirect(way.startPath, foreignUrl);
        else
            home.page(way.startPath, html(way.startBody.arg(foreignUrl.toString())));

        Harness h;
        h.refuse = [&](const QString &target) { return target.startsWith(address(foreign.url(QString()))); };
        const QString start = address(home.url(way.startPath));
        h.control->Navigate2(start, HtmlControl::navNewWindowsManaged);
        if (!way.scriptOnceLoaded.isEmpty()) {
            ASSERT_TRUE(h.waitForDocument(start));
            h.control->page()->runJavaScript(way.scriptOnceLoaded);
        }
        ASSERT_TRUE(h.waitForDocument(platform::resourceAddress(ids::html::Refusal)))
            << h.navigations.join(u'\n').toStdString();
        EXPECT_EQ(h.navigations.count(start), 1);
        EXPECT_EQ(h.navigations.count(address(foreignUrl)), 1);
        EXPECT_EQ(h.navigations.count(platform::resourceAddress(ids::html::Refusal)), 1);
        EXPECT_EQ(foreign.requestsFor(way.foreignPath), 0);
    }
    EXPECT_TRUE(foreign.requests().isEmpty()) << foreign.requests().join(u'\n').toStdString();
}

// A page visited while nothing was refused, then refused on the way back:
// the history move is asked about and stopped like any other navigation.
TEST_F(HtmlControlTest, AHistoryMoveIsAskedAboutAndACancelStopsIt)
{
    foreign.page(QStringLiteral("/old"), html(QStringLiteral("old")));
    home.page(QStringLiteral("/now"), html(QStringLiteral("now")));
    Harness h;
    const QString old = address(foreign.url(QStringLiteral("/old")));
    const QString now = address(home.url(QStringLiteral("/now")));
    h.control->Navigate2(old);
    ASSERT_TRUE(h.waitForDocument(old));
    EXPECT_EQ(foreign.requestsFor(QStringLiteral("/old")), 1);

    h.control->Navigate2(now);
    ASSERT_TRUE(h.waitForDocument(now));
    h.refuse = [&](const QString &target) { return target == old; };
    h.control->GoBack();
    ASSERT_TRUE(h.waitForDocument(platform::resourceAddress(ids::html::Refusal)));
    EXPECT_EQ(h.navigations.count(old), 2);
    EXPECT_EQ(h.navigations.count(now), 1);
    EXPECT_EQ(foreign.requestsFor(QStringLiteral("/old")), 1) << "the way back never reached the server";
}

// The program's own navigations are asked about inside the call, in order,
// and not a second time when the engine takes them up.
TEST_F(HtmlControlTest, TheProgramsOwnNavigationsAreAskedAboutInsideTheCallOnlyOnceAndTheEarlyStartNever)
{
    home.page(QStringLiteral("/login"), html(QStringLiteral("login")));
    Harness h;
    const QString login = address(home.url(QStringLiteral("/login")));
    // The engine's early start shows the blank page unasked.
    h.control->StartEngine(QStringLiteral("about:blank"));
    EXPECT_TRUE(h.navigations.isEmpty());
    h.control->Navigate2(QStringLiteral("about:blank"));
    h.control->Navigate2(login, HtmlControl::navNewWindowsManaged);
    EXPECT_EQ(h.navigations, (QStringList{QStringLiteral("about:blank"), login}));
    ASSERT_TRUE(h.waitForDocument(login));
    EXPECT_EQ(h.navigations, (QStringList{QStringLiteral("about:blank"), login}));
    EXPECT_EQ(home.requestsFor(QStringLiteral("/login")), 1);

    // A cancelled own navigation loads nothing.
    h.refuse = [](const QString &) { return false; };
    h.beforeNavigate = nullptr;
    bool cancelNext = true;
    QObject::connect(h.control.get(), &HtmlControl::BeforeNavigate2, h.control.get(),
                     [&](const QString &, bool &cancel) {
                         if (cancelNext)
                             cancel = true;
                     });
    h.control->Navigate2(address(home.url(QStringLiteral("/never"))));
    cancelNext = false;
    h.control->Navigate2(login);
    ASSERT_TRUE(QTest::qWaitFor([&] { return home.requestsFor(QStringLiteral("/login")) == 2; }, kTimeoutMs));
    EXPECT_EQ(home.requestsFor(QStringLiteral("/never")), 0);
}

// Links with a target and window.open: NewWindow2 then NewWindow3 with the
// address, and no window of the engine's own.
TEST_F(HtmlControlTest, NewWindowRequestsComeAsEventsOnlyForTheUserAndNoWindowOfTheEnginesOwnAppears)
{
    home.page(QStringLiteral("/opener"),
              html(QStringLiteral("<a id=\"blank\" target=\"_blank\" href=\"%1\">new</a>"
                                  "<button id=\"open\" onclick=\"window.open('%2')\">open</button>")
                       .arg(foreign.url(QStringLiteral("/blank")).toString(),
                            foreign.url(QStringLiteral("/popup")).toString())));
    Harness h;
    const QString opener = address(home.url(QStringLiteral("/opener")));
    h.control->Navigate2(opener);
    ASSERT_TRUE(h.waitForDocument(opener));
    const QWidgetList windowsBefore = QApplication::topLevelWidgets();

    // A page's script alone opens nothing.
    h.control->page()->runJavaScript(QStringLiteral("document.getElementById('blank').click()"));
    h.control->page()->runJavaScript(
        QStringLiteral("window.open('%1')").arg(foreign.url(QStringLiteral("/popup")).toString()));
    h.evaluate(QStringLiteral("1"));

    ASSERT_TRUE(userinput::click(h.control.get(), QStringLiteral("blank")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.newWindow3.size() == 1; }, kTimeoutMs));
    ASSERT_TRUE(userinput::click(h.control.get(), QStringLiteral("open")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.newWindow3.size() == 2; }, kTimeoutMs));

    EXPECT_EQ(h.newWindow2, 2);
    EXPECT_EQ(h.newWindow3, (QStringList{address(foreign.url(QStringLiteral("/blank"))),
                                         address(foreign.url(QStringLiteral("/popup")))}));
    EXPECT_EQ(h.control->GetLocationURL(), opener) << "the opener stays where it was";
    EXPECT_TRUE(foreign.requests().isEmpty()) << "a request nobody takes over is dropped";
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_TRUE(windowsBefore.contains(w) || !w->isVisible()) << w->metaObject()->className();
}

// A window the page asked for, taken over by another control: it is asked
// about once there, and a form posted into it keeps its method and body.
TEST_F(HtmlControlTest, ARequestedWindowTakenOverKeepsAPostedFormsMethodAndBody)
{
    home.page(QStringLiteral("/form"),
              html(QStringLiteral("<form method=post target=_blank action=\"%1\"><input name=a value=1>"
                                  "<button id=go>send</button></form>")
                       .arg(home.url(QStringLiteral("/posted")).toString())));
    home.page(QStringLiteral("/posted"), html(QStringLiteral("thanks"), QStringLiteral("posted")));
    Harness h;
    Harness opened;
    QObject::connect(h.control.get(), &HtmlControl::NewWindow3, h.control.get(), [&](const QString &target) {
        opened.control->OpenRequestedWindow(*h.control, target);
    });
    const QString form = address(home.url(QStringLiteral("/form")));
    h.control->Navigate2(form);
    ASSERT_TRUE(h.waitForDocument(form));

    ASSERT_TRUE(userinput::click(h.control.get(), QStringLiteral("go")));
    const QString posted = address(home.url(QStringLiteral("/posted")));
    ASSERT_TRUE(opened.waitForDocument(posted));
    EXPECT_EQ(opened.control->get_title(), QStringLiteral("posted"));
    EXPECT_EQ(opened.navigations, QStringList{posted}) << "asked about once";
    EXPECT_EQ(h.control->GetLocationURL(), form);
    const auto &received = home.received();
    const auto request = std::find_if(received.begin(), received.end(), [](const RecordingHttpServer::Request &r) {
        return r.target == QStringLiteral("/posted");
    });
    ASSERT_NE(request, received.end());
    EXPECT_EQ(request->method, QStringLiteral("POST"));
    EXPECT_EQ(request->body, QByteArray("a=1"));
}

// Progress while loading, the hovered link's address and "" when the pointer
// leaves it, "完成" at the end; the document's own title afterwards.
TEST_F(HtmlControlTest, StatusTextsAndTitlesFollowTheDocument)
{
    const QString linkTarget = foreign.url(QStringLiteral("/hover")).toString();
    home.page(QStringLiteral("/status"),
              html(QStringLiteral("<a id=\"l\" href=\"%1\" style=\"position:absolute;left:100px;top:100px;"
                                  "width:200px;height:50px;display:block\">link</a>")
                       .arg(linkTarget),
                   QStringLiteral("账户总览")));
    home.page(QStringLiteral("/untitled"), "<html><body>no title</body></html>");
    Harness h;
    const QString status = address(home.url(QStringLiteral("/status")));
    h.control->Navigate2(status);
    ASSERT_TRUE(h.waitForDocument(status));
    EXPECT_EQ(h.control->get_title(), QStringLiteral("账户总览"));
    ASSERT_GE(h.statusTexts.size(), 2);
    EXPECT_EQ(h.statusTexts.back(), QStringLiteral("完成"));
    const qsizetype progress = h.statusTexts.indexOf(QStringLiteral("正在打开网页 %1...").arg(status));
    EXPECT_GE(progress, 0) << h.statusTexts.join(u'|').toStdString();
    EXPECT_LT(progress, h.statusTexts.lastIndexOf(QStringLiteral("完成")));

    QWidget *surface = h.control->view()->focusProxy();
    ASSERT_NE(surface, nullptr);
    QTest::mouseMove(surface, QPoint(150, 120));
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.statusTexts.back() == linkTarget; }, kTimeoutMs))
        << h.statusTexts.join(u'|').toStdString();
    QTest::mouseMove(surface, QPoint(600, 500));
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.statusTexts.back().isEmpty(); }, kTimeoutMs));

    const QString untitled = address(home.url(QStringLiteral("/untitled")));
    h.control->Navigate2(untitled);
    ASSERT_TRUE(h.waitForDocument(untitled));
    EXPECT_EQ(h.control->get_title(), QString()) << "not the address standing in for a missing title";
}

// The program's own pages: the refusal page and its picture are served, its
// back link returns; no other number and no other path is.
TEST_F(HtmlControlTest, OwnPagesAreServedFromTheResourcesAndNothingElseIs)
{
    home.page(QStringLiteral("/before"), html(QStringLiteral("before")));
    Harness h;
    const QString before = address(home.url(QStringLiteral("/before")));
    const QString refusal = platform::resourceAddress(ids::html::Refusal);
    h.control->Navigate2(before);
    ASSERT_TRUE(h.waitForDocument(before));
    h.control->LoadFromResource(ids::html::Refusal);
    ASSERT_TRUE(h.waitForDocument(refusal));
    EXPECT_TRUE(refusal.startsWith(platform::resourceAddressPrefix()));
    EXPECT_EQ(h.control->GetLocationURL(), refusal);
    EXPECT_EQ(h.control->get_title(), QString());
    EXPECT_TRUE(h.evaluate(QStringLiteral("document.body.innerText")).toString().contains(QStringLiteral("返回上一页")));
    EXPECT_EQ(h.evaluate(QStringLiteral("getComputedStyle(document.getElementById('banner')).backgroundImage")),
              QStringLiteral("url(\"%1\")").arg(platform::resourceAddress(ids::html::RefusalBanner)))
        << "the picture is named by its number, beside the page";

    h.control->page()->runJavaScript(QStringLiteral("document.querySelector('a').click()"));
    ASSERT_TRUE(h.waitForDocument(before));
    EXPECT_EQ(h.navigations.count(before), 2) << "the way back is asked about too";

    struct Served {
        QString address;
        bool ok;
    };
    const std::vector<Served> cases{
        {platform::resourceAddress(ids::html::RefusalBanner), true},
        {platform::resourceAddress(999), false},
        {platform::resourceAddress(ids::str::AppTitle), false},
        {QStringLiteral("res:///elsewhere/KestrelOnlineBanking3/335"), false},
        {platform::resourceAddressPrefix() + QStringLiteral("0335x"), false},
    };
    for (const Served &c : cases) {
        bool finished = false;
        bool ok = false;
        auto connection = QObject::connect(h.control->page(), &QWebEnginePage::loadFinished,
                                           [&](bool success) {
                                               finished = true;
                                               ok = success;
                                           });
        h.control->Navigate2(c.address);
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, kTimeoutMs)) << c.address.toStdString();
        QObject::disconnect(connection);
        EXPECT_EQ(ok, c.ok) << c.address.toStdString();
    }
}

// Silent: a log-in request gets no dialog and no second try; a page's alert,
// confirm and prompt reach the program with the origin that asks, and their
// answers reach the page. Leaving a page with a beforeunload handler asks
// the program, never with the page's words.
TEST_F(HtmlControlTest, TheEngineShowsNoDialogOfItsOwnAndPageDialogsReachTheProgram)
{
    home.respond(QStringLiteral("/secret"),
                 {401, html(QStringLiteral("denied"), QStringLiteral("denied")),
                  {{"WWW-Authenticate", "Basic realm=\"bank\""}}});
    home.page(QStringLiteral("/talk"), html(QStringLiteral("talk")));
    home.page(QStringLiteral("/stay"),
              html(QStringLiteral("<script>onbeforeunload = function (e) {"
                                  " e.preventDefault(); e.returnValue = '请留下输入密码'; return '请留下输入密码'; };"
                                  "</script><button id=b onclick=\"window.used = true\">x</button>"),
                   QStringLiteral("stay")));
    Harness h;
    std::vector<platform::ScriptDialog> seen;
    bool leave = false;
    QObject::connect(h.control.get(), &platform::HtmlControl::ScriptDialogRequested, h.control.get(),
                     [&](platform::ScriptDialog &dialog) {
                         seen.push_back(dialog);
                         dialog.accepted = dialog.kind != platform::ScriptDialog::Kind::LeavePage || leave;
                         dialog.value = QStringLiteral("12345");
                     });
    const QString secret = address(home.url(QStringLiteral("/secret")));
    h.control->Navigate2(secret);
    ASSERT_TRUE(h.waitForDocument(secret));
    EXPECT_EQ(h.control->get_title(), QStringLiteral("denied"));
    EXPECT_EQ(home.requestsFor(QStringLiteral("/secret")), 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(seen.empty());

    const QString talk = address(home.url(QStringLiteral("/talk")));
    h.control->Navigate2(talk);
    ASSERT_TRUE(h.waitForDocument(talk));
    const QVariant answers = h.evaluate(QStringLiteral(
        "alert('请插入网银盾'); [confirm('确认转账?'), prompt('请输入验证码', '0000')].join('|')"));
    EXPECT_EQ(answers.toString(), QStringLiteral("true|12345"));
    ASSERT_EQ(seen.size(), 3u);
    using Kind = platform::ScriptDialog::Kind;
    const std::pair<Kind, QString> expected[] = {
        {Kind::Alert, QStringLiteral("请插入网银盾")},
        {Kind::Confirm, QStringLiteral("确认转账?")},
        {Kind::Prompt, QStringLiteral("请输入验证码")},
    };
    const QUrl origin = home.url(QStringLiteral("/")).adjusted(QUrl::RemovePath);
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].kind, expected[i].first) << i;
        EXPECT_EQ(seen[i].text, expected[i].second) << i;
        EXPECT_EQ(seen[i].origin.host(), origin.host()) << i;
        EXPECT_EQ(seen[i].origin.port(), origin.port()) << i;
    }
    EXPECT_EQ(seen[2].defaultValue, QStringLiteral("0000"));

    // Leaving a page that asks to stay: the customer is asked, without the
    // page's words; declined, the page stays, accepted, it goes (the second
    // time by the page's own navigation: the engine does not start another
    // navigation of the program's after a declined one).
    const QString stay = address(home.url(QStringLiteral("/stay")));
    h.control->Navigate2(stay);
    ASSERT_TRUE(h.waitForDocument(stay));
    // The engine asks only once the customer has used the page.
    ASSERT_TRUE(userinput::click(h.control.get(), QStringLiteral("b")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.evaluate(QStringLiteral("window.used === true")).toBool(); },
                                kTimeoutMs));
    seen.clear();
    h.control->Navigate2(talk);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.empty(); }, kTimeoutMs));
    EXPECT_EQ(seen.front().kind, Kind::LeavePage);
    EXPECT_TRUE(seen.front().text.isEmpty());
    EXPECT_EQ(h.control->GetLocationURL(), stay);
    leave = true;
    const QString again = talk + QStringLiteral("?again");
    seen.clear();
    ASSERT_TRUE(userinput::click(h.control.get(), QStringLiteral("b")));
    h.control->page()->runJavaScript(QStringLiteral("location.href = '%1'").arg(again));
    ASSERT_TRUE(h.waitForDocument(again));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen.front().kind, Kind::LeavePage);
}

// A certificate the engine cannot trust is refused without asking, and no
// request goes out over the connection.
TEST_F(HtmlControlTest, AnUntrustedCertificateIsNeverAccepted)
{
    const QString fixtures =
        qEnvironmentVariable("KESTREL_SOURCE_DIR") + QStringLiteral("/tests/e2e/htmlcontrol/fixtures/");
    QFile certificateFile(fixtures + QStringLiteral("selfsigned.crt"));
    QFile keyFile(fixtures + QStringLiteral("selfsigned.key"));
    ASSERT_TRUE(certificateFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(certificateFile.readAll()));
    tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    QSslServer server;
    server.setProxy(QNetworkProxy::NoProxy);
    server.setSslConfiguration(tls);
    QByteArray received;
    QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, &server, [&] {
        while (QTcpSocket *socket = server.nextPendingConnection())
            QObject::connect(socket, &QIODevice::readyRead, socket, [&received, socket] {
                received += socket->readAll();
                const QByteArray body = html(QStringLiteral("secure"));
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: "
                              + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                socket->disconnectFromHost();
            });
    });
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));

    Harness h;
    int certificateErrors = 0;
    QObject::connect(h.control->page(), &QWebEnginePage::certificateError, h.control.get(),
                     [&](const QWebEngineCertificateError &) { ++certificateErrors; });
    const QString secure = QStringLiteral("https://127.0.0.1:%1/login").arg(server.serverPort());
    h.control->Navigate2(secure);
    ASSERT_TRUE(h.waitForDocument(secure));
    EXPECT_GE(certificateErrors, 1);
    EXPECT_TRUE(received.isEmpty()) << received.toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_NE(h.control->get_title(), QStringLiteral("page"));
}

// A logging proxy of the test's own sees the next navigation to a host only
// it can resolve once the settings name it, and none once they no longer do.
TEST_F(HtmlControlTest, TheSessionProxyFollowsTheSettingsFromTheNextNavigationOn)
{
    RecordingHttpServer proxy;
    proxy.setFallback(html(QStringLiteral("via proxy"), QStringLiteral("proxied")));
    ASSERT_TRUE(proxy.listen());

    platform::FakeInternetSettings settings;
    network::SessionProxy session(settings);
    auto useProxy = [&](bool on) {
        settings.values = {
            {QStringLiteral("ProxyEnable"), platform::InternetSettingValue::ofNumber(on ? 1 : 0)},
            {QStringLiteral("ProxyServer"),
             platform::InternetSettingValue::ofString(QStringLiteral("127.0.0.1:%1").arg(proxy.port()))}};
    };
    Harness h;
    h.beforeNavigate = [&] { session.apply(); };

    const QString one = QStringLiteral("http://bank.test/one");
    const QString two = QStringLiteral("http://bank.test/two");
    const QString three = QStringLiteral("http://bank.test/three");

    useProxy(true);
    h.control->Navigate2(one);
    ASSERT_TRUE(h.waitForDocument(one));
    EXPECT_EQ(h.control->get_title(), QStringLiteral("proxied"));
    EXPECT_EQ(proxy.requestsFor(QStringLiteral("/one")), 1);

    useProxy(false);
    h.control->Navigate2(two);
    ASSERT_TRUE(h.waitForDocument(two));
    EXPECT_NE(h.control->get_title(), QStringLiteral("proxied"));

    useProxy(true);
    h.control->Navigate2(three);
    ASSERT_TRUE(h.waitForDocument(three));
    EXPECT_EQ(proxy.requestsFor(QStringLiteral("/two")), 0);
    EXPECT_EQ(proxy.requestsFor(QStringLiteral("/three")), 1);

    // The same for navigations the page starts itself.
    home.page(QStringLiteral("/four"), html(QStringLiteral("four")));
    const QString four = address(home.url(QStringLiteral("/four")));
    const QString five = QStringLiteral("http://bank.test/five");
    useProxy(false);
    h.control->page()->runJavaScript(QStringLiteral("location.href = '%1'").arg(four));
    ASSERT_TRUE(h.waitForDocument(four));
    useProxy(true);
    h.control->page()->runJavaScript(QStringLiteral("location.href = '%1'").arg(five));
    ASSERT_TRUE(h.waitForDocument(five));
    EXPECT_EQ(proxy.requestsFor(QStringLiteral("/four")), 0);
    EXPECT_EQ(proxy.requestsFor(QStringLiteral("/five")), 1);
    EXPECT_EQ(proxy.requests().filter(QStringLiteral("/favicon.ico")).size() + 3, proxy.requests().size())
        << proxy.requests().join(u'\n').toStdString();
    // Held back for the hand-over and followed again, it keeps the Referer
    // the page gives it (across origins, the origin only).
    const auto &received = proxy.received();
    const auto toFive = std::find_if(received.begin(), received.end(),
                                     [&](const RecordingHttpServer::Request &r) { return r.target == five; });
    ASSERT_NE(toFive, received.end());
    EXPECT_EQ(toFive->referer, address(home.url(QStringLiteral("/"))).toUtf8());

    // A history move during a hand-over stays a history move: no new entry,
    // and forward leads back. (The engine itself skips entries that pages
    // added without the user, so it lands further back than one.)
    useProxy(false);
    const int entries = h.control->page()->history()->count();
    const qsizetype documents = h.completed.size();
    h.control->GoBack();
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.completed.size() > documents; }, kTimeoutMs));
    EXPECT_EQ(h.control->page()->history()->count(), entries);
    EXPECT_TRUE(h.control->page()->history()->canGoForward());

    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}

} // namespace
