// The navigation filter as a decision: which windows are held to the
// whitelist alone, the exempt addresses, the patterns in order, and where a
// free window may go.
#include "browser/WhitelistFilter.h"
#include "core/AppData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Decision = WhitelistFilter::Decision;
using Navigator = WhitelistFilter::Navigator;

const QString kOwnPrefix = QStringLiteral("res:///opt/kestrelview/KestrelOnlineBanking3/");

// Who navigates while the login window is in front.
const bool kLogin = true;

struct Case {
    const char *what;
    bool loginInFront;
    std::vector<QString> patterns;
    QString address;
    Decision expected;
};

AppData withPatterns(const std::vector<QString> &patterns)
{
    AppData app;
    for (const QString &pattern : patterns) {
        if (app.whitelistCount < AppData::kWhitelistSlots)
            app.whitelist[size_t(app.whitelistCount)] = pattern;
        ++app.whitelistCount; // counts every element found, as the loader does
    }
    return app;
}

TEST(WhitelistFilter, DecisionsTable)
{
    const std::vector<QString> bank{QStringLiteral("^http://bank\\.test/")};
    std::vector<QString> twentyOneth(20, QStringLiteral("^x$"));
    twentyOneth.push_back(QStringLiteral("^http://late\\.test/"));
    const Case cases[] = {
        {"another window in front, the page's own way out", false, bank, QStringLiteral("http://evil.test/"),
         Decision::Refused},
        {"another window in front, the bank", false, bank, QStringLiteral("http://bank.test/"), Decision::Admitted},
        {"bank address", kLogin, bank, QStringLiteral("http://bank.test/login.html"), Decision::Admitted},
        {"foreign address", kLogin, bank, QStringLiteral("http://evil.test/"), Decision::Refused},
        {"bank host after user@", kLogin, bank, QStringLiteral("http://bank.test@evil.test/"),
         Decision::Refused},
        {"blank page", kLogin, bank, QStringLiteral("about:blank"), Decision::Admitted},
        {"blank page with a slash", kLogin, bank, QStringLiteral("about:blank/"), Decision::Refused},
        {"blank page in capitals", kLogin, bank, QStringLiteral("ABOUT:BLANK"), Decision::Refused},
        {"blank page, empty whitelist", kLogin, {}, QStringLiteral("about:blank"), Decision::Admitted},
        {"our own page", kLogin, bank, kOwnPrefix + QStringLiteral("335"), Decision::Admitted},
        {"our own page, empty whitelist", kLogin, {}, kOwnPrefix + QStringLiteral("335"),
         Decision::Admitted},
        // Carrying the executable's name is not being one of its pages.
        {"foreign address naming the executable", kLogin, bank,
         QStringLiteral("http://evil.test/KestrelOnlineBanking3/335"), Decision::Refused},
        {"own prefix further in", kLogin, bank, QStringLiteral("http://evil.test/?") + kOwnPrefix,
         Decision::Refused},
        {"empty whitelist", kLogin, {}, QStringLiteral("http://bank.test/"), Decision::Refused},
        {"malformed first pattern, matching second", kLogin,
         {QStringLiteral("(unclosed"), QStringLiteral("^http://bank\\.test/")},
         QStringLiteral("http://bank.test/"), Decision::Admitted},
        {"only malformed patterns", kLogin, {QStringLiteral("(unclosed")}, QStringLiteral("http://bank.test/"),
         Decision::Refused},
        {"unanchored pattern matches anywhere", kLogin, {QStringLiteral("bank\\.test")},
         QStringLiteral("http://evil.test/?bank.test"), Decision::Admitted},
        {"patterns beyond the twentieth slot are never tried", kLogin, twentyOneth,
         QStringLiteral("http://late.test/"), Decision::Refused},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const AppData app = withPatterns(c.patterns);
        const WhitelistFilter filter(app, QStringLiteral("about:blank"), kOwnPrefix);
        EXPECT_EQ(filter.check(Navigator{}, c.loginInFront, c.address), c.expected);
    }
}

// Which windows are held to the whitelist alone: a page can change which
// window is in front, so the login window and what it asks for are held
// whatever is in front. The others may also show the sites of the bank's
// service addresses.
TEST(WhitelistFilter, WhichWindowsAreHeldToTheWhitelist)
{
    const struct {
        const char *what;
        Navigator navigator;
        bool loginInFront;
        bool held;
    } cases[] = {
        {"another window's page, login window behind", {}, false, false},
        {"another window's page, login window in front", {}, true, true},
        {"the login window itself, another window in front", {true, false}, false, true},
        {"the login window itself, in front", {true, false}, true, true},
        {"a window of the family, another window in front", {false, true}, false, true},
    };
    AppData app = withPatterns({QStringLiteral("^http://bank\\.test/")});
    app.siteLinks[SiteLinks::STOCK] = QStringLiteral("https://quotes.test/stock?code=1");
    const WhitelistFilter filter(app, QStringLiteral("about:blank"), kOwnPrefix);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WhitelistFilter::holdsToWhitelist(c.navigator, c.loginInFront), c.held);
        EXPECT_EQ(filter.check(c.navigator, c.loginInFront, QStringLiteral("https://quotes.test/other")),
                  c.held ? Decision::Refused : Decision::Admitted);
        EXPECT_EQ(filter.check(c.navigator, c.loginInFront, QStringLiteral("http://bank.test/")), Decision::Admitted);
        EXPECT_EQ(filter.check(c.navigator, c.loginInFront, QStringLiteral("https://evil.test/"), true),
                  c.held ? Decision::Refused : Decision::ToDesktopBrowser);
    }
}

// A free window: the bank's sites are its whole site, scheme, host and port;
// where the customer's click leads elsewhere the desktop takes over, but
// only for the web and e-mail.
TEST(WhitelistFilter, FreeWindowDecisionsTable)
{
    AppData app = withPatterns({QStringLiteral("^http://bank\\.test/")});
    app.siteLinks[SiteLinks::STOCK] = QStringLiteral("https://quotes.test/stock?code=1");
    app.siteLinks[SiteLinks::SINA] = QStringLiteral("http://news.test:8080/");
    app.siteLinks[SiteLinks::AD] = QStringLiteral("javascript:alert(1)");
    const WhitelistFilter filter(app, QStringLiteral("about:blank"), kOwnPrefix);
    const struct {
        const char *what;
        QString address;
        bool byUser;
        Decision expected;
    } cases[] = {
        {"a service site", QStringLiteral("https://quotes.test/any/path"), false, Decision::Admitted},
        {"a service site, host in capitals", QStringLiteral("https://QUOTES.test/"), false, Decision::Admitted},
        {"a service site, its default port written", QStringLiteral("https://quotes.test:443/"), false, Decision::Admitted},
        {"a service site over the other scheme", QStringLiteral("http://quotes.test/"), false, Decision::Refused},
        {"a service site on another port", QStringLiteral("http://news.test/"), false, Decision::Refused},
        {"a service site named before @", QStringLiteral("https://quotes.test@evil.test/"), false, Decision::Refused},
        {"a subdomain of a service site", QStringLiteral("https://x.quotes.test/"), false, Decision::Refused},
        {"a page's own way out", QStringLiteral("https://evil.test/"), false, Decision::Refused},
        {"the customer's link out", QStringLiteral("https://evil.test/"), true, Decision::ToDesktopBrowser},
        {"the customer's e-mail link", QStringLiteral("mailto:a@b.test"), true, Decision::ToMailProgram},
        {"the customer's e-mail link in capitals", QStringLiteral("MAILTO:a@b.test"), true, Decision::ToMailProgram},
        {"a page's own e-mail link", QStringLiteral("mailto:a@b.test"), false, Decision::Refused},
        {"another program's scheme", QStringLiteral("smb://share/x"), true, Decision::Refused},
        {"a telephone number", QStringLiteral("tel:+861234"), true, Decision::Refused},
        {"a local file", QStringLiteral("file:///etc/passwd"), true, Decision::Refused},
        {"a script link in the table is no site", QStringLiteral("javascript:alert(1)"), true, Decision::Refused},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(filter.check(Navigator{}, false, c.address, c.byUser), c.expected);
    }
}

// A page's requests: for the family the whitelist for everything, the
// embedded list for content shown in place only; for a free window the
// bank's service sites besides, for every kind (their sockets too); nothing
// exempts a request by its name.
TEST(WhitelistFilter, RequestDecisionsTable)
{
    AppData app = withPatterns({QStringLiteral("^http://bank\\.test/")});
    app.embedded[0] = QStringLiteral("^https://cdn\\.test/");
    app.embeddedCount = 1;
    app.siteLinks[SiteLinks::STOCK] = QStringLiteral("https://quotes.test/stock");
    const WhitelistFilter filter(app, QStringLiteral("about:blank"), kOwnPrefix);
    const Decision yes = Decision::Admitted;
    const Decision no = Decision::Refused;
    const struct {
        const char *what;
        QString address;
        bool embeddedContent;
        Decision family;
        Decision free;
    } cases[] = {
        {"bank script", QStringLiteral("http://bank.test/app.js"), true, yes, yes},
        {"bank fetch", QStringLiteral("http://bank.test/api"), false, yes, yes},
        {"foreign image", QStringLiteral("http://evil.test/p.gif?pw=1"), true, no, no},
        {"foreign beacon", QStringLiteral("http://evil.test/b"), false, no, no},
        {"foreign socket", QStringLiteral("ws://evil.test/s"), false, no, no},
        {"bank socket", QStringLiteral("ws://bank.test/s"), false, yes, yes},
        {"bank socket over TLS, whitelist without TLS", QStringLiteral("wss://bank.test/s"), false, no, no},
        {"socket naming the bank after its host", QStringLiteral("ws://evil.test/ws://bank.test/"), false, no, no},
        {"embedded host, a font", QStringLiteral("https://cdn.test/f.woff2"), true, yes, yes},
        {"embedded host, a fetch", QStringLiteral("https://cdn.test/collect"), false, no, no},
        {"bank host before @ in a request", QStringLiteral("http://bank.test@evil.test/"), true, no, no},
        {"service site fetch", QStringLiteral("https://quotes.test/api"), false, no, yes},
        {"service site socket", QStringLiteral("wss://quotes.test/live"), false, no, yes},
        {"service site named before @", QStringLiteral("https://quotes.test@evil.test/"), true, no, no},
        {"our own page", kOwnPrefix + QStringLiteral("336"), true, yes, yes},
        {"data address", QStringLiteral("data:image/png;base64,AAAA"), true, yes, yes},
        {"blob address", QStringLiteral("blob:http://bank.test/1234"), false, yes, yes},
        {"data named further in", QStringLiteral("http://evil.test/?data:"), true, no, no},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(filter.checkRequest(c.address, c.embeddedContent), c.family);
        EXPECT_EQ(filter.checkFreeRequest(c.address, c.embeddedContent), c.free);
    }
}

} // namespace
