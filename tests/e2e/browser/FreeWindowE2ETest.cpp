// A window the customer opens from the program's own commands is held to the
// bank's sites on the real engine. Where the customer follows a link
// elsewhere on the web, the desktop's browser gets it (the shell double
// records it) and the engine sends nothing; whatever a page does by itself,
// and every other scheme, reaches nothing: not the foreign server, not the
// shell, not the engine's own hand-over to the desktop (caught here by URL
// handlers for each scheme).
#include "BrowserE2EFixture.h"

#include <QDesktopServices>
#include <QStatusBar>

namespace {

// Every address the engine itself handed to the desktop.
class DesktopHandOvers : public QObject {
    Q_OBJECT
public:
    explicit DesktopHandOvers(const QStringList &schemes) : m_schemes(schemes)
    {
        for (const QString &scheme : m_schemes)
            QDesktopServices::setUrlHandler(scheme, this, "take");
    }
    ~DesktopHandOvers() override
    {
        for (const QString &scheme : m_schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QStringList taken;

public slots:
    void take(const QUrl &url) { taken.append(url.toString()); }

private:
    QStringList m_schemes;
};

class FreeWindowE2E : public BrowserE2E {
protected:
    // The renewal window, opened by the program's command and in front,
    // showing a bank page with the link `href` as "go".
    platform::WebEngineHtmlControl *freeWindowWithLink(const QString &href)
    {
        if (!free) {
            app->mainFrame()->dispatchCommand(ids::cmd::RenewCertificate);
            free = controls.last();
            if (!waitForLocation(free, bankUrl(QStringLiteral("/CHANGECER.html"))))
                return nullptr;
        }
        const QString path = QStringLiteral("/link-%1.html").arg(++m_pages);
        bank.page(path, htmlPage(QStringLiteral("links"), QStringLiteral("<p><a id=go href=\"%1\">link</a></p>").arg(href)));
        tabs()->setActiveSubWindow(childOf(free));
        return show(free, path) ? free : nullptr;
    }

    platform::WebEngineHtmlControl *free = nullptr;

private:
    int m_pages = 0;
};

// The customer's click, or Enter, on a link to a foreign web address: the
// desktop's browser opens it, the status bar says so, the window stays where
// it was and the engine sends nothing. The page's own click on the same link
// is refused.
TEST_F(FreeWindowE2E, TheCustomersLinkOutGoesToTheDesktopBrowserAndThePagesOwnIsRefused)
{
    start({bankPattern()});
    const QString out = foreignUrl(QStringLiteral("/out"));
    const struct {
        const char *what;
        std::function<void(platform::WebEngineHtmlControl *)> follow;
    } ways[] = {
        {"a click", [](platform::WebEngineHtmlControl *w) { click(w); }},
        {"Enter on the focused link", [](platform::WebEngineHtmlControl *w) {
             userinput::evaluateInTestWorld(w, QStringLiteral("document.getElementById('go').focus()"));
             QTest::keyClick(w->view()->focusProxy(), Qt::Key_Return);
         }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.what);
        doubles.shell.openedAddresses.clear();
        platform::WebEngineHtmlControl *window = freeWindowWithLink(out);
        ASSERT_NE(window, nullptr);
        const QString shown = window->GetLocationURL();
        way.follow(window);
        ASSERT_TRUE(waitFor([&] { return !doubles.shell.openedAddresses.isEmpty(); }))
            << "never handed to the desktop browser";
        EXPECT_EQ(doubles.shell.openedAddresses, QStringList{out});
        EXPECT_EQ(window->GetLocationURL(), shown);
        const QString note = app->mainFrame()->statusBar()->currentMessage();
        EXPECT_TRUE(note.contains(QStringLiteral("系统浏览器")) && note.contains(QStringLiteral("127.0.0.1")))
            << note.toStdString();
    }

    // The page clicks the same link itself: refused, nothing handed over.
    doubles.shell.openedAddresses.clear();
    platform::WebEngineHtmlControl *window = freeWindowWithLink(out);
    ASSERT_NE(window, nullptr);
    run(window, QStringLiteral("document.getElementById('go').click()"));
    EXPECT_TRUE(waitForLocation(window, refusal()));
    // A bank request after it, so that anything it started has had its turn.
    run(window, QStringLiteral("new Image().src = '%1';").arg(bankUrl(QStringLiteral("/after"))));
    ASSERT_TRUE(waitFor([&] { return bank.requestsFor(QStringLiteral("/after")) > 0; }));
    EXPECT_TRUE(doubles.shell.openedAddresses.isEmpty());
    EXPECT_EQ(foreign.requests(), QStringList());
    EXPECT_EQ(foreign.connections(), 0) << "not even a connection";

    // Control: a link within the bank is followed in the window itself.
    window = freeWindowWithLink(bankUrl(QStringLiteral("/within.html")));
    ASSERT_NE(window, nullptr);
    click(window);
    EXPECT_TRUE(waitForLocation(window, bankUrl(QStringLiteral("/within.html"))));
    EXPECT_TRUE(doubles.shell.openedAddresses.isEmpty());

    // Closed, the page can be opened again.
    ASSERT_TRUE(childOf(window)->close());
    EXPECT_EQ(app->openPages, QStringList{kLogin});
    app->mainFrame()->dispatchCommand(ids::cmd::RenewCertificate);
    EXPECT_EQ(controls.size(), 3);
}

// A link of any other scheme, clicked by the customer, starts nothing: the
// engine hands nothing to the desktop and the program neither; the page
// stays. An e-mail address goes to the desktop only once the customer has
// said yes to a question naming it.
TEST_F(FreeWindowE2E, OtherSchemesStartNothingAndAnEmailAddressIsAskedAbout)
{
    const QStringList schemes{QStringLiteral("mailto"), QStringLiteral("ssh"), QStringLiteral("smb"),
                              QStringLiteral("ftp"), QStringLiteral("tel"), QStringLiteral("kvtest-custom")};
    DesktopHandOvers engineHandOvers(schemes);
    start({bankPattern()});
    const struct {
        const char *address;
        bool asked;
        bool customerSaysYes;
        bool handedOver;
    } cases[] = {
        {"ssh://evil.test/", false, true, false},
        {"smb://evil.test/share", false, true, false},
        {"ftp://127.0.0.1:1/file", false, true, false},
        {"tel:+8610123456", false, true, false},
        {"kvtest-custom:run?x=1", false, true, false},
        {"mailto:service@bank.test?subject=hello", true, false, false},
        {"mailto:service@bank.test?subject=hello", true, true, true},
    };
    // One page with every link, which none of them may take away.
    QString links;
    for (const auto &c : cases)
        links += QStringLiteral("<p><a id=l%1 href=\"%2\">link</a></p>").arg(&c - cases).arg(QString::fromLatin1(c.address));
    platform::WebEngineHtmlControl *window = freeWindowWithLink(QStringLiteral("#top"));
    ASSERT_NE(window, nullptr);
    run(window, QStringLiteral("document.body.insertAdjacentHTML('beforeend', '%1');").arg(links));
    ASSERT_TRUE(waitFor([&] {
        return userinput::evaluateInTestWorld(window, QStringLiteral("document.links.length")).toInt() > int(std::size(cases));
    }));
    const QString shown = window->GetLocationURL();
    for (const auto &c : cases) {
        const QString address = QString::fromLatin1(c.address);
        SCOPED_TRACE(c.address);
        doubles.shell.openedAddresses.clear();
        doubles.messages.clear();
        doubles.messages.confirmAnswer = c.customerSaysYes;
        click(window, QStringLiteral("l%1").arg(&c - cases));
        if (c.asked) {
            ASSERT_TRUE(waitFor([&] { return !doubles.messages.messages().empty(); })) << "never asked";
            EXPECT_TRUE(doubles.messages.messages().front().text.contains(QStringLiteral("service@bank.test")))
                << doubles.messages.messages().front().text.toStdString();
        }
        // A bank request after the click, so that whatever it started has had its turn.
        const QString after = QStringLiteral("/after-%1").arg(&c - cases);
        run(window, QStringLiteral("new Image().src = '%1';").arg(bankUrl(after)));
        ASSERT_TRUE(waitFor([&] { return bank.requestsFor(after) > 0; }));
        EXPECT_EQ(doubles.shell.openedAddresses, c.handedOver ? QStringList{address} : QStringList{});
        EXPECT_EQ(doubles.messages.messages().size(), c.asked ? 1u : 0u);
        EXPECT_EQ(window->GetLocationURL(), shown) << "the page stays";
    }
    EXPECT_EQ(engineHandOvers.taken, QStringList()) << "the engine handed nothing to the desktop itself";
    EXPECT_EQ(foreign.connections(), 0);
}

} // namespace

#include "FreeWindowE2ETest.moc"
