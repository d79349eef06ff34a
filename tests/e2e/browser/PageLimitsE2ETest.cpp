// What a page may start in any window of the program, on the real engine:
// the print dialog and the offer to save a download come only for the
// customer's click or key in that page, only in the window in front, and
// the print dialog once at a time. The print dialog is the test's double.
#include "app/CKestrelOnlineBanking3App.h"
#include "browser/CChildFrame.h"
#include "browser/CKestrelOnlineBanking3View.h"
#include "browser/PageDialogs.h"
#include "frame/CMainFrame.h"
#include "platform/webengine/WebEngineHtmlControl.h"
#include "resources/ResourceIds.h"
#include "support/UserInput.h"
#include "BrowserE2EFixture.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

enum class Window { Login, Free };

// Prints and downloads in the page and in a frame of it; "ticker" prints on
// a timer, counting its ticks where the test reads them, and "flood" prints
// a thousand times before.
const QString kPage = QStringLiteral(
    "<button id=print onclick=\"print()\">print</button>"
    "<button id=framePrint onclick=\"frames[0].print()\">frame</button>"
    "<button id=flood onclick=\"flood()\">flood</button>"
    "<button id=arm>nothing</button>"
    "<a id=file href=\"/file.bin\">file</a>"
    "<iframe src=\"/frame.html\"></iframe>"
    "<script>"
    "function ticker() {"
    "  let ticks = 0;"
    "  setInterval(function () { print(); document.body.dataset.ticks = ++ticks; }, 10);"
    "}"
    "function flood() {"
    "  for (let i = 0; i < 1000; i++) print();"
    "  ticker();"
    "}"
    "</script>");

class PageLimitsE2E : public BrowserE2E {
protected:
    void SetUp() override
    {
        BrowserE2E::SetUp();
        bank.page(QStringLiteral("/limits.html"), htmlPage(QStringLiteral("limits"), kPage));
        bank.page(QStringLiteral("/frame.html"), htmlPage(QStringLiteral("frame"), QStringLiteral("frame")));
        bank.respond(QStringLiteral("/file.bin"),
                     {200, QByteArray(1000, 'x'), {{"Content-Disposition", "attachment; filename=\"file.bin\""}}});
    }

    // The program with the limits page in the login window and in a free
    // window the customer opened from the toolbar.
    void startWithTwoWindows()
    {
        start({bankPattern()});
        app->mainFrame()->dispatchCommand(ids::cmd::RenewCertificate);
        ASSERT_TRUE(waitFor([&] { return controls.size() == 2; }));
        ASSERT_TRUE(waitForLocation(freeWindow(), bankUrl(QStringLiteral("/CHANGECER.html"))));
        ASSERT_TRUE(show(login(), QStringLiteral("/limits.html")));
        ASSERT_TRUE(show(freeWindow(), QStringLiteral("/limits.html")));
    }

    platform::WebEngineHtmlControl *freeWindow() const { return controls.value(1); }
    platform::WebEngineHtmlControl *control(Window window) const
    {
        return window == Window::Login ? login() : freeWindow();
    }

    static CKestrelOnlineBanking3View *viewOf(platform::WebEngineHtmlControl *control)
    {
        for (QWidget *w = control; w; w = w->parentWidget()) {
            if (auto *view = qobject_cast<CKestrelOnlineBanking3View *>(w))
                return view;
        }
        return nullptr;
    }

    // Brings `window` to the front, and waits until every window knows
    // whether it is the one.
    void bringToFront(Window window)
    {
        tabs()->setActiveSubWindow(childOf(control(window)));
        const Window other = window == Window::Login ? Window::Free : Window::Login;
        ASSERT_TRUE(waitFor([&] {
            return viewOf(control(window))->dialogs()->inFront() && !viewOf(control(other))->dialogs()->inFront();
        }));
    }

    int ticks(Window window) const
    {
        return userinput::evaluateInTestWorld(control(window), QStringLiteral("+(document.body.dataset.ticks || 0)"))
            .toInt();
    }
};

// What the customer does, then what the page does: the customer clicks
// `click` in `window` while it is in front, turns to `front`, and then the
// page runs `script` by itself. Every row waits until the engine has passed
// the page's request on, so that a row that shows nothing has had its
// chance. Whatever the customer's click starts uses it up, so no row leaves
// one for the next; a row's timer ends with a fresh page.
struct Row {
    const char *what;
    Window window;
    const char *click;    // nullptr: the customer does nothing in the page
    Window front;
    const char *script;   // nullptr: the page does nothing more
    int shown;
};

} // namespace

TEST_F(PageLimitsE2E, APagesPrintAsksOnlyAfterTheCustomersActionInTheWindowInFrontAndOnlyOnce)
{
    const Row rows[] = {
        {"a click that prints", Window::Free, "print", Window::Free, nullptr, 1},
        {"a click that prints, in the login window", Window::Login, "print", Window::Login, nullptr, 1},
        {"a click that prints a frame", Window::Free, "framePrint", Window::Free, nullptr, 1},
        {"one click, then a flood and a timer", Window::Free, "flood", Window::Free, nullptr, 1},
        {"a flood and a timer by themselves", Window::Free, nullptr, Window::Free, "flood()", 0},
        {"a window behind, its timer", Window::Free, nullptr, Window::Login, "ticker()", 0},
        {"the login window behind, its timer", Window::Login, nullptr, Window::Free, "ticker()", 0},
        // The click counts, but its window is no longer in front.
        {"a window behind, after its click", Window::Free, "arm", Window::Login, "print()", 0},
    };
    startWithTwoWindows();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        printDialog.askedOver.clear();
        platform::WebEngineHtmlControl *page = control(row.window);
        QSignalSpy requested(page, &platform::HtmlControl::PrintRequested);
        const QByteArray acts = QByteArray(row.click) + ' ' + row.script;
        const bool ticking = acts.contains("flood") || acts.contains("ticker");
        // The flood runs on while the dialog is open (the real one is modal,
        // with an event loop of its own): it may not open a second one.
        printDialog.answer = [&](QPrinter &) {
            if (ticking) {
                EXPECT_TRUE(waitFor([&] { return ticks(row.window) >= 3 && requested.size() >= 2; }))
                    << requested.size() << " requests";
            }
            return false;
        };
        bringToFront(row.window);
        if (row.click)
            click(page, QString::fromLatin1(row.click));
        bringToFront(row.front);
        if (row.script)
            run(page, QString::fromLatin1(row.script));
        // A page behind runs its timers once a second.
        ASSERT_TRUE(waitFor([&] { return !requested.isEmpty() && (!ticking || ticks(row.window) >= 3); }));
        EXPECT_EQ(printDialog.askedOver.size(), row.shown) << requested.size() << " requests";
        for (const QPointer<QWidget> &over : printDialog.askedOver)
            EXPECT_TRUE(over && page->isAncestorOf(over)) << "over its own page";
        printDialog.answer = nullptr;
        if (ticking) {
            ASSERT_TRUE(show(page, QStringLiteral("/limits.html")));
        }
    }
}

// The customer's print command still opens the dialog, and prints. While
// it is open, a page's print() opens no second one, even one that answers
// the customer's click just before.
TEST_F(PageLimitsE2E, ThePrintCommandAsksAndPrintsAndWhileItAsksNoPageDoes)
{
    startWithTwoWindows();
    bringToFront(Window::Free);
    click(freeWindow(), QStringLiteral("arm"));
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("page.pdf"));
    QSignalSpy requested(freeWindow(), &platform::HtmlControl::PrintRequested);
    printDialog.answer = [&](QPrinter &printer) {
        run(freeWindow(), QStringLiteral("print()"));
        EXPECT_TRUE(waitFor([&] { return !requested.isEmpty(); }));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return true;
    };
    QSignalSpy printed(freeWindow()->view(), &QWebEngineView::printFinished);
    app->mainFrame()->dispatchCommand(ids::cmd::Print);
    ASSERT_EQ(printDialog.askedOver.size(), 1);
    EXPECT_TRUE(freeWindow()->isAncestorOf(printDialog.askedOver.value(0)));
    ASSERT_TRUE(waitFor([&] { return !printed.isEmpty(); }));
    EXPECT_TRUE(printed.at(0).at(0).toBool());
    EXPECT_GT(QFileInfo(file).size(), 0);
}

TEST_F(PageLimitsE2E, ADownloadIsOfferedOnlyAfterTheCustomersActionInTheWindowInFront)
{
    const QString byScript = QStringLiteral("document.getElementById('file').click()");
    const std::string script = byScript.toStdString();
    const Row rows[] = {
        {"a click on the link", Window::Free, "file", Window::Free, nullptr, 1},
        {"a click on the link, in the login window", Window::Login, "file", Window::Login, nullptr, 1},
        {"the page by itself", Window::Free, nullptr, Window::Free, script.c_str(), 0},
        {"the login window's page by itself", Window::Login, nullptr, Window::Login, script.c_str(), 0},
        {"a window behind", Window::Free, nullptr, Window::Login, script.c_str(), 0},
        // The click counts, but its window is no longer in front.
        {"a window behind, after its click", Window::Free, "arm", Window::Login, script.c_str(), 0},
    };
    startWithTwoWindows();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        doubles.messages.clear();
        platform::WebEngineHtmlControl *page = control(row.window);
        QSignalSpy offered(page, &platform::HtmlControl::DownloadRequested);
        bringToFront(row.window);
        if (row.click)
            click(page, QString::fromLatin1(row.click));
        bringToFront(row.front);
        if (row.script)
            run(page, QString::fromUtf8(row.script));
        ASSERT_TRUE(waitFor([&] { return !offered.isEmpty(); }));
        // The save question is the only message a download asks.
        EXPECT_EQ(doubles.messages.messages().size(), size_t(row.shown));
    }
}
