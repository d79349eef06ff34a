// The page views' commands on the real engine, sent the way the program sends
// them: through the main frame to the active page window's view.
#include "platform/webengine/EngineProfiles.h"
#include "support/EngineTests.h"
#include "app/CKestrelOnlineBanking3App.h"
#include "browser/CChildFrame.h"
#include "browser/CKestrelOnlineBanking3View.h"
#include "frame/CMainFrame.h"
#include "platform/webengine/WebEngineHtmlControl.h"
#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"
#include "support/AppDoubles.h"
#include "support/RecordingHttpServer.h"
#include "support/TestSite.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr int kTimeoutMs = 30000;

class ViewCommandsE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bank.listen());
        ASSERT_TRUE(foreign.listen());
        bank.setFallback(htmlPage(QStringLiteral("Bank page"), QStringLiteral("bank")));
        start();
    }

    void TearDown() override
    {
        app.reset();
        QTest::qWait(0);
    }

    QString bankUrl(const QString &path) const { return bank.url(path).toString(QUrl::FullyEncoded); }

    // The program with every service page at "/<key>.html" on the bank
    // server, which alone the whitelist admits; waits for the login page.
    void start()
    {
        resources = resourcesForSite(bank, {patternFor(bank)});
        auto makeControl = [this]() -> platform::HtmlControl * {
            control = new platform::WebEngineHtmlControl(engineProfiles());
            QObject::connect(control, &platform::HtmlControl::BeforeNavigate2, control,
                             [this](const QString &address, bool &) { checked.append(address); });
            QObject::connect(control, &platform::HtmlControl::DocumentComplete, control, [this] { ++completed; });
            return control;
        };
        AppServices services = doubles.services(*resources, makeControl);
        services.setRequestGates = [](const platform::RequestGates &gates) { engineProfiles().setGates(gates); };
        app = std::make_unique<CKestrelOnlineBanking3App>(std::move(services));
        ASSERT_TRUE(app->InitInstance({QStringLiteral("kv")}));
        ASSERT_TRUE(waitFor([&] {
            return control->GetLocationURL() == bankUrl(QStringLiteral("/LOGIN.html")) && completed > 0;
        }));
    }

    bool waitFor(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, kTimeoutMs); }

    // Opens `path` of the bank in the login window and waits until it has loaded.
    bool show(const QString &path)
    {
        const int before = completed;
        control->Navigate2(bankUrl(path));
        return waitFor([&] { return completed > before && control->GetLocationURL() == bankUrl(path); });
    }

    // The page's answer to `script`, or "<no answer>".
    QString evaluate(const QString &script)
    {
        auto answer = std::make_shared<std::optional<QString>>();
        control->page()->runJavaScript(script, [answer](const QVariant &v) { *answer = v.toString(); });
        if (!waitFor([&] { return answer->has_value(); }))
            return QStringLiteral("<no answer>");
        return **answer;
    }

    QString bodyText() { return evaluate(QStringLiteral("document.body ? document.body.innerText : ''")); }

    void command(int id) { app->mainFrame()->dispatchCommand(id); }
    QString zoomText() const { return app->mainFrame()->zoomButton()->text(); }
    double zoomFactor() const { return control->view()->zoomFactor(); }

    RecordingHttpServer bank;
    RecordingHttpServer foreign;
    std::unique_ptr<ResourceTable> resources;
    AppDoubles doubles;
    platform::WebEngineHtmlControl *control = nullptr;   // the login window's
    int completed = 0;
    QStringList checked;
    std::unique_ptr<CKestrelOnlineBanking3App> app;
};

} // namespace

TEST_F(ViewCommandsE2E, SelectAllThenCopyPutsThePageTextOnTheClipboard)
{
    bank.page(QStringLiteral("/text.html"), htmlPage(QStringLiteral("t"), QStringLiteral("Account statement 42")));
    ASSERT_TRUE(show(QStringLiteral("/text.html")));
    QApplication::clipboard()->clear();
    command(ids::cmd::SelectAll);
    command(ids::cmd::PageCopy);
    EXPECT_TRUE(waitFor([] {
        return QApplication::clipboard()->text().trimmed() == QStringLiteral("Account statement 42");
    })) << QApplication::clipboard()->text().toStdString();
}

// A right click on the page opens the page menu, not one of the engine's;
// its About is the application's.
TEST_F(ViewCommandsE2E, RightClickOpensThePageMenuWhoseAboutIsTheApplications)
{
    auto *view = qobject_cast<CKestrelOnlineBanking3View *>(app->mainFrame()->activeChild()->view());
    ASSERT_NE(view, nullptr);
    QMenu *menu = view->contextMenuPopup();
    QWidget *target = control->view()->focusProxy();
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(waitFor([&] {
        QTest::mouseClick(target, Qt::RightButton, {}, QPoint(30, 30));
        return QTest::qWaitFor([&] { return menu->isVisible(); }, 1000);
    }));

    QString aboutTitle;
    // Runs inside the About box's own loop.
    QTimer::singleShot(0, menu, [&] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            aboutTitle = box->windowTitle();
            qobject_cast<QDialog *>(box)->reject();
        }
    });
    for (QAction *action : menu->actions()) {
        if (action->text() == QStringLiteral("关于"))
            action->trigger();
    }
    EXPECT_EQ(aboutTitle, QStringLiteral("关于Kestrelview"));
    menu->hide();
}

TEST_F(ViewCommandsE2E, BackAndForwardMoveThroughHistory)
{
    ASSERT_TRUE(show(QStringLiteral("/a.html")));
    ASSERT_TRUE(show(QStringLiteral("/b.html")));
    command(ids::cmd::Back);
    EXPECT_TRUE(waitFor([&] { return control->GetLocationURL() == bankUrl(QStringLiteral("/a.html")); }));
    command(ids::cmd::Forward);
    EXPECT_TRUE(waitFor([&] { return control->GetLocationURL() == bankUrl(QStringLiteral("/b.html")); }));
}

TEST_F(ViewCommandsE2E, ZoomCommandsAndCtrlWheelSetTheEnginesZoomAndTheButtonText)
{
    EXPECT_EQ(zoomText(), QStringLiteral("100%"));
    for (int i = 0; i < 3; ++i)
        command(ids::cmd::ZoomIn);
    EXPECT_DOUBLE_EQ(zoomFactor(), 1.6);
    EXPECT_EQ(zoomText(), QStringLiteral("160%"));

    command(ids::cmd::Zoom50);
    EXPECT_DOUBLE_EQ(zoomFactor(), 0.5);
    EXPECT_EQ(zoomText(), QStringLiteral("50%"));

    // Ctrl and the wheel: one notch is one "放大", and the engine does not
    // zoom on its own besides.
    QWidget *target = control->view()->focusProxy();
    ASSERT_NE(target, nullptr);
    const QPointF at(10, 10);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
    EXPECT_EQ(app->zoomPercent, 70);
    EXPECT_EQ(zoomText(), QStringLiteral("70%"));
    evaluate(QStringLiteral("1"));   // a round trip through the page, where the engine's zoom would start
    EXPECT_DOUBLE_EQ(zoomFactor(), 0.7);

    // 20 steps up: beyond what the engine shows, the page stays as it was.
    app->zoomPercent = 500;
    command(ids::cmd::ZoomIn);
    EXPECT_EQ(zoomText(), QStringLiteral("520%"));
    EXPECT_DOUBLE_EQ(zoomFactor(), 0.7);
}

TEST_F(ViewCommandsE2E, PrintingToAPdfFileWritesANonEmptyPdf)
{
    bank.page(QStringLiteral("/print.html"), htmlPage(QStringLiteral("p"), QStringLiteral("<h1>Receipt</h1>")));
    ASSERT_TRUE(show(QStringLiteral("/print.html")));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.pdf"));
    QSignalSpy finished(control, &platform::HtmlControl::PrintToPdfFinished);
    control->ExecPrintToPdf(file);
    ASSERT_TRUE(finished.wait(kTimeoutMs));
    EXPECT_TRUE(finished.at(0).at(1).toBool());
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    EXPECT_GT(pdf.size(), 100);
}

// GB2312 bytes behind a header that says UTF-8: the engine believes the
// header; "简体中文" makes the text readable, "自动选择" goes back.
TEST_F(ViewCommandsE2E, SimplifiedChineseDecodesAWronglyDeclaredPage)
{
    const QByteArray gb2312 = "<html><body><p id=t>\xBC\xF2\xCC\xE5\xD6\xD0\xCE\xC4</p></body></html>";
    bank.page(QStringLiteral("/gb.html"), gb2312);
    ASSERT_TRUE(show(QStringLiteral("/gb.html")));
    const QString readable = QStringLiteral("简体中文");
    const QString misread = bodyText();
    ASSERT_NE(misread, readable);

    const qsizetype checks = checked.size();
    command(ids::cmd::EncodingGb2312);
    EXPECT_EQ(app->encodingChoice, 2);
    EXPECT_TRUE(waitFor([&] { return bodyText() == readable; })) << bodyText().toStdString();
    EXPECT_EQ(checked.mid(checks), QStringList{bankUrl(QStringLiteral("/gb.html"))})
        << "asked about as a reload is";
    EXPECT_EQ(control->GetLocationURL(), bankUrl(QStringLiteral("/gb.html")));

    command(ids::cmd::EncodingAuto);
    EXPECT_EQ(app->encodingChoice, 0);
    EXPECT_TRUE(waitFor([&] { return bodyText() == misread; })) << bodyText().toStdString();
}

// A re-decoded page is a fresh document: its scripts run once, in a new
// global; no variable or timer of the old document survives.
TEST_F(ViewCommandsE2E, AReDecodedPageStartsAFreshDocument)
{
    bank.page(QStringLiteral("/scripted.html"),
              "<html><head><meta charset=\"utf-8\"><title>s</title><script>"
              "const once = 'declared';"
              "window.runs = (window.runs || 0) + 1;"
              "window.ticks = 0;"
              "setInterval(function () { window.ticks += 1; }, 10);"
              "</script></head><body><p>\xE7\xAE\x80\xE4\xBD\x93</p></body></html>");
    ASSERT_TRUE(show(QStringLiteral("/scripted.html")));
    evaluate(QStringLiteral("window.leftOver = 'old'; setInterval(function () { window.ticks += 1000; }, 10);"));

    command(ids::cmd::EncodingUtf8);
    ASSERT_TRUE(waitFor([&] { return evaluate(QStringLiteral("String(window.leftOver)")) == QStringLiteral("undefined"); }));
    EXPECT_EQ(evaluate(QStringLiteral("String(window.runs)")), QStringLiteral("1"));
    EXPECT_EQ(evaluate(QStringLiteral("typeof once")), QStringLiteral("string")) << "the top-level const ran without error";
    ASSERT_TRUE(waitFor([&] { return evaluate(QStringLiteral("window.ticks")).toInt() >= 3; }));
    EXPECT_LT(evaluate(QStringLiteral("window.ticks")).toInt(), 1000) << "no old timer runs on";
    EXPECT_EQ(bodyText(), QStringLiteral("简体"));
    EXPECT_EQ(control->GetLocationURL(), bankUrl(QStringLiteral("/scripted.html")));
}

// The page's bytes are asked for again; an answer that sends elsewhere is
// not followed, so nothing the whitelist refuses reaches the login window.
TEST_F(ViewCommandsE2E, ADecodingThatWouldBeRedirectedLeavesThePageAsItWas)
{
    // Kept by no cache: the server is asked again.
    RecordingHttpServer::Response original;
    original.body = htmlPage(QStringLiteral("m"), QStringLiteral("original"));
    original.headers = {{"Cache-Control", "no-store"}};
    bank.respond(QStringLiteral("/moving.html"), original);
    ASSERT_TRUE(show(QStringLiteral("/moving.html")));
    bank.redirect(QStringLiteral("/moving.html"), foreign.url(QStringLiteral("/elsewhere")));
    command(ids::cmd::EncodingUtf8);
    ASSERT_TRUE(waitFor([&] { return bank.requestsFor(QStringLiteral("/moving.html")) >= 2; }));
    EXPECT_EQ(bodyText(), QStringLiteral("original"));
    // A later page of the same window: by then a followed redirect would have
    // been heard.
    bank.page(QStringLiteral("/after.html"), htmlPage(QStringLiteral("a"), QStringLiteral("after")));
    ASSERT_TRUE(show(QStringLiteral("/after.html")));
    EXPECT_TRUE(foreign.requests().isEmpty());
}
