// The login window's navigation filter as a decision: which navigations it
// checks, the exempt addresses, and the patterns in order.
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
        {"another window in front", false, bank, QStringLiteral("http://evil.test/"), Decision::Unchecked},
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

// Whether a navigation is checked at all: a page can change which window is
// in front, so the login window and the opening load of what it asks for are
// checked whatever is in front.
TEST(WhitelistFilter, WhichNavigationsAreChecked)
{
    const struct {
        const char *what;
        Navigator navigator;
        bool loginInFront;
        bool checked;
    } cases[] = {
        {"another window's page, login window behind", {}, false, false},
        {"another window's page, login window in front", {}, true, true},
        {"the login window itself, another window in front", {true, false}, false, true},
        {"the login window itself, in front", {true, false}, true, true},
        {"a window of the family, another window in front", {false, true}, false, true},
    };
    const AppData app = withPatterns({QStringLiteral("^http://bank\\.test/")});
    const WhitelistFilter filter(app, QStringLiteral("about:blank"), kOwnPrefix);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WhitelistFilter::applies(c.navigator, c.loginInFront), c.checked);
        EXPECT_EQ(filter.check(c.navigator, c.loginInFront, QStringLiteral("http://evil.test/")),
                  c.checked ? Decision::Refused : Decision::Unchecked);
        EXPECT_EQ(filter.check(c.navigator, c.loginInFront, QStringLiteral("http://bank.test/")),
                  c.checked ? Decision::Admitted : Decision::Unchecked);
    }
}

// A family page's requests: the whitelist for everything, the embedded list
// for content shown in place only; nothing exempts a request by its name.
TEST(WhitelistFilter, RequestDecisionsTable)
{
    AppData app = withPatterns({QStringLiteral("^http://bank\\.test/")});
    app.embedded[0] = QStringLiteral("^https://cdn\\.test/");
    app.embeddedCount = 1;
    const WhitelistFilter filter(app, QStringLiteral("about:blank"), kOwnPrefix);
    const struct {
        const char *what;
        QString address;
        bool embeddedContent;
        Decision expected;
    } cases[] = {
        {"bank script", QStringLiteral("http://bank.test/app.js"), true, Decision::Admitted},
        {"bank fetch", QStringLiteral("http://bank.test/api"), false, Decision::Admitted},
        {"foreign image", QStringLiteral("http://evil.test/p.gif?pw=1"), true, Decision::Refused},
        {"foreign beacon", QStringLiteral("http://evil.test/b"), false, Decision::Refused},
        {"foreign socket", QStringLiteral("ws://evil.test/s"), false, Decision::Refused},
        {"bank socket", QStringLiteral("ws://bank.test/s"), false, Decision::Admitted},
        {"bank socket over TLS, whitelist without TLS", QStringLiteral("wss://bank.test/s"), false, Decision::Refused},
        {"socket naming the bank after its host", QStringLiteral("ws://evil.test/ws://bank.test/"), false, Decision::Refused},
        {"embedded host, a font", QStringLiteral("https://cdn.test/f.woff2"), true, Decision::Admitted},
        {"embedded host, a fetch", QStringLiteral("https://cdn.test/collect"), false, Decision::Refused},
        {"bank host before @ in a request", QStringLiteral("http://bank.test@evil.test/"), true, Decision::Refused},
        {"our own page", kOwnPrefix + QStringLiteral("336"), true, Decision::Admitted},
        {"data address", QStringLiteral("data:image/png;base64,AAAA"), true, Decision::Admitted},
        {"blob address", QStringLiteral("blob:http://bank.test/1234"), false, Decision::Admitted},
        {"data named further in", QStringLiteral("http://evil.test/?data:"), true, Decision::Refused},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(filter.checkRequest(c.address, c.embeddedContent), c.expected);
    }
}

} // namespace
