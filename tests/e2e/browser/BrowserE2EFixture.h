#pragma once
// The whole program on the real engine, with every service page on the
// test's "bank" server, which the whitelist admits, and a second, "foreign"
// server that counts every request reaching it. The print dialog is the
// test's (printDialog).
#include "platform/webengine/EngineProfiles.h"
#include "support/EngineTests.h"
#include "app/CKestrelOnlineBanking3App.h"
#include "browser/CChildFrame.h"
#include "browser/CKestrelOnlineBanking3Doc.h"
#include "browser/CKestrelOnlineBanking3View.h"
#include "frame/CMainFrame.h"
#include "platform/htmlcontrol/ResourceAddress.h"
#include "platform/webengine/WebEngineHtmlControl.h"
#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"
#include "support/AppDoubles.h"
#include "support/RecordingPrintDialog.h"
#include "support/RecordingHttpServer.h"
#include "support/TestSite.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSslConfiguration>
#include <QTest>
#include <QWebEnginePage>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

inline constexpr int kTimeoutMs = 30000;
inline const QString kLogin = QStringLiteral("登录网银");

class BrowserE2E : public ::testing::Test {
protected:
    // With `bankTls`, the bank serves https with that chain and key.
    explicit BrowserE2E(const QSslConfiguration *bankTls = nullptr)
        : m_bank(bankTls ? std::make_unique<RecordingHttpServer>(*bankTls) : std::make_unique<RecordingHttpServer>()),
          bank(*m_bank)
    {
    }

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
        launch(patterns);
        ASSERT_TRUE(waitForLocation(login(), bankUrl(QStringLiteral("/LOGIN.html"))));
    }

    // Starts the program without waiting for anything.
    void launch(const QStringList &patterns)
    {
        resources = resourcesForSite(bank, patterns, extraSiteXml);

        auto makeControl = [this]() -> platform::HtmlControl * {
            auto *control = new platform::WebEngineHtmlControl(engineProfiles());
            control->setPrintDialog(printDialog);
            QObject::connect(control, &platform::HtmlControl::BeforeNavigate2, control,
                             [this](const QString &address, bool &) { checked.append(address); });
            QObject::connect(control, &platform::HtmlControl::DocumentComplete, control,
                             [this, control] { ++completed[control]; });
            controls.append(control);
            return control;
        };
        AppServices services = doubles.services(*resources, makeControl);
        services.setRequestGates = [](const platform::RequestGates &gates) { engineProfiles().setGates(gates); };
        if (adjustServices)
            adjustServices(services);
        app = std::make_unique<CKestrelOnlineBanking3App>(std::move(services));
        ASSERT_TRUE(app->InitInstance({QStringLiteral("kv")}));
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

    // The user clicks the element `id` of the page window in front.
    static void click(platform::WebEngineHtmlControl *control, const QString &id = QStringLiteral("go"),
                      Qt::MouseButton button = Qt::LeftButton)
    {
        ASSERT_TRUE(userinput::click(control, id, button)) << "the page never took the pointer";
    }

    // Brings the login window to the front and loads `path` of the bank in
    // it; waits until a document has loaded (the page, or wherever it led).
    void showInLogin(const QString &path)
    {
        tabs()->setActiveSubWindow(childOf(login()));
        const int before = completed.value(login());
        login()->Navigate2(bankUrl(path));
        ASSERT_TRUE(waitFor([&] { return completed.value(login()) > before; }));
    }

    CChildFrame *childOf(platform::WebEngineHtmlControl *control) const
    {
        for (QMdiSubWindow *window : tabs()->subWindowList()) {
            if (window->isAncestorOf(control))
                return qobject_cast<CChildFrame *>(window);
        }
        return nullptr;
    }

    // What a test adds to the site configuration's whitelist file, and to
    // the services the program is given, before launch().
    QString extraSiteXml;
    std::function<void(AppServices &)> adjustServices;

    std::unique_ptr<RecordingHttpServer> m_bank;
    RecordingHttpServer &bank;
    RecordingHttpServer foreign;
    std::unique_ptr<ResourceTable> resources;
    AppDoubles doubles;
    RecordingPrintDialog printDialog;   // every control's: no real dialog in a test
    QList<platform::WebEngineHtmlControl *> controls;
    QHash<platform::HtmlControl *, int> completed;
    QStringList checked;
    std::unique_ptr<CKestrelOnlineBanking3App> app;
};

