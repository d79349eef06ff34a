// The engine's request gates as decisions: no worker in any window, the
// family held to its lists, the free windows to the bank's sites, a pinned
// host only on a fresh verdict, and a line for the maintainers per refusal
// by the lists.
#include "browser/RequestGuard.h"
#include "core/AppData.h"
#include "support/ViewHostSpy.h"

#include <gtest/gtest.h>

namespace {

using platform::PageRequest;
using platform::RequestKind;

AppData bankData()
{
    AppData app;
    app.whitelist[0] = QStringLiteral("^https?://bank\\.test/");
    app.whitelistCount = 1;
    app.embedded[0] = QStringLiteral("^https://cdn\\.test/");
    app.embeddedCount = 1;
    app.siteLinks[SiteLinks::STOCK] = QStringLiteral("https://quotes.test/stock");
    return app;
}

class RequestGuardTest : public ::testing::Test {
protected:
    RequestGuardTest() { host.pinHosts({{"bank.test", 443, {{"live", false}}, std::chrono::sys_days::max()}}); }

    AppData app = bankData();
    ViewHostSpy host;
    WhitelistFilter filter{app, QStringLiteral("about:blank"), QStringLiteral("res:///kv/")};
    QStringList logged;
    RequestGuard guard{filter, [this]() -> PinnedHosts & { return host.pinnedHosts(); },
                       [this](const QString &page, const QString &kind, const QString &address) {
                           logged.append(page + u' ' + kind + u' ' + address);
                       }};
};

TEST_F(RequestGuardTest, EachProfileIsHeldToItsOwnAddresses)
{
    const struct {
        const char *what;
        QString address;
        RequestKind kind;
        bool family;
        bool free;
    } cases[] = {
        {"bank page", QStringLiteral("http://bank.test/a.html"), RequestKind::Document, true, true},
        {"bank fetch", QStringLiteral("http://bank.test/api"), RequestKind::Fetch, true, true},
        {"bank socket", QStringLiteral("ws://bank.test/live"), RequestKind::WebSocket, true, true},
        {"embedded script", QStringLiteral("https://cdn.test/a.js"), RequestKind::Script, true, true},
        {"embedded host, a beacon", QStringLiteral("https://cdn.test/b"), RequestKind::Ping, false, false},
        {"service site page", QStringLiteral("https://quotes.test/x"), RequestKind::Document, false, true},
        {"service site fetch", QStringLiteral("https://quotes.test/api"), RequestKind::Fetch, false, true},
        {"foreign image", QStringLiteral("http://evil.test/p.gif?pw=1"), RequestKind::Image, false, false},
        {"foreign page", QStringLiteral("http://evil.test/"), RequestKind::Document, false, false},
        {"a kind the engine did not name", QStringLiteral("http://evil.test/x"), RequestKind::Other, false, false},
        {"bank worker", QStringLiteral("http://bank.test/w.js"), RequestKind::Worker, false, false},
        {"service site worker", QStringLiteral("https://quotes.test/sw.js"), RequestKind::Worker, false, false},
        {"data address", QStringLiteral("data:text/plain,x"), RequestKind::Fetch, true, true},
        {"the program's own page", QStringLiteral("res:///kv/335"), RequestKind::Document, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const PageRequest request{c.address, c.kind, QStringLiteral("http://bank.test/page.html")};
        EXPECT_EQ(guard.admitsFamily(request), c.family);
        EXPECT_EQ(guard.admitsFree(request), c.free);
        const platform::RequestGates gates = guard.gates();
        EXPECT_EQ(gates.family(request), c.family) << "the gates are the guard's";
        EXPECT_EQ(gates.free(request), c.free);
    }
}

TEST_F(RequestGuardTest, ARefusalNamesThePageItsKindAndTheAddress)
{
    EXPECT_FALSE(guard.admitsFree({QStringLiteral("http://evil.test/p.gif"), RequestKind::Image,
                                   QStringLiteral("https://quotes.test/x")}));
    EXPECT_FALSE(guard.admitsFamily({QStringLiteral("http://bank.test/w.js"), RequestKind::Worker, QString()}));
    EXPECT_EQ(logged, (QStringList{QStringLiteral("https://quotes.test/x image http://evil.test/p.gif"),
                                   QStringLiteral(" worker http://bank.test/w.js")}));
}

// Trusted content must also be genuine, in every window.
TEST_F(RequestGuardTest, APinnedHostIsReachedOnlyOnAFreshVerdictFromEitherProfile)
{
    const PageRequest image{QStringLiteral("https://bank.test/logo.gif"), RequestKind::Image, QString()};
    EXPECT_FALSE(guard.admitsFamily(image));
    EXPECT_FALSE(guard.admitsFree(image));
    EXPECT_EQ(host.verifier.started, 1) << "the check is started once";
    host.verifier.answer(true);
    EXPECT_TRUE(guard.admitsFamily(image));
    EXPECT_TRUE(guard.admitsFree(image));

    host.pinHosts({{"bank.test", 443, {{"live", false}}, std::chrono::sys_days::max()}});
    EXPECT_FALSE(guard.admitsFree(image));
    host.verifier.answer(false);
    EXPECT_FALSE(guard.admitsFamily(image));
    EXPECT_FALSE(guard.admitsFree(image));
    EXPECT_TRUE(logged.isEmpty()) << "the identity refusal is logged where the page shows it";
}

} // namespace
