// The configurations we ship: every service page has an address, and the
// whitelist admits the bank's own pages while a trusted host name placed in a
// query string, after "user@" or inside a longer host name never passes.
#include "app/AppData.h"
#include "app/SiteConfigLoader.h"
#include "app/SiteConfigXml.h"
#include "browser/pattern/WhitelistPatterns.h"
#include "resources/ResourceTable.h"

#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The pointer refers to the string's own buffer and is valid only while that string lives
// unchanged. The cast changes the type, not the data: both are 16-bit units.
const char16_t *units(const QString &text)
{
    return reinterpret_cast<const char16_t *>(text.utf16());
}

// Gives the index of the admitting pattern, or a negative number when none admits the address.
int admittedBy(const AppData &app, const QString &address)
{
    // Holds borrowed pointers into app's whitelist, which stays alive and unchanged for the call.
    std::vector<const char16_t *> patterns;
    for (int i = 0; i < app.whitelistCount; ++i)
        patterns.push_back(units(app.whitelist[static_cast<size_t>(i)]));
    return whitelist::firstAdmittingPattern(patterns, units(address));
}

// Uses EXPECT because gtest's ASSERT can't be used in a function that returns a value. If the file
// doesn't open, the result is empty and the caller's count check fails.
QString sourceFile(const QString &relative)
{
    QFile file(qEnvironmentVariable("KESTREL_SOURCE_DIR") + QLatin1Char('/') + relative);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
    return QString::fromUtf8(file.readAll());
}

struct Case {
    QByteArray address;
    bool admitted;
};

void expectDecisions(const AppData &app, const std::vector<Case> &cases)
{
    for (const auto &c : cases) {
        // Index 0 is a match, so the test is >= 0 and not a plain truth value.
        const bool admitted = admittedBy(app, QString::fromLatin1(c.address)) >= 0;
        EXPECT_EQ(admitted, c.admitted) << c.address.toStdString();
    }
}

} // namespace

TEST(ShippedConfig, BuiltInDemoSiteLinksAndWhitelist)
{
    AppData app;
    LoadSiteLinks(app, ResourceTable::builtIn());
    LoadWhitelist(app, ResourceTable::builtIn());
    // Relies on the keys running from 0 to KeyCount - 1 without gaps.
    for (int key = 0; key < SiteLinks::KeyCount; ++key)
        EXPECT_FALSE(app.siteLinks[SiteLinks::Key(key)].isEmpty()) << key;
    // With no patterns, the cases that expect a refusal would pass without testing anything.
    ASSERT_GT(app.whitelistCount, 0);
    EXPECT_GE(admittedBy(app, app.siteLinks[SiteLinks::LOGIN]), 0);

    const QByteArray port = QByteArray::number(KESTREL_DEMO_PORT);
    const QByteArray host = "127.0.0.1:" + port;
    expectDecisions(app, {
        {"http://" + host + "/login.html", true},
        {"http://" + host + "/", true},
        {"http://foreign.invalid/?next=http://" + host + "/", false},
        {"http://" + host + "@foreign.invalid/", false},
        {"http://" + host + "0/", false},
        {"https://" + host + "/login.html", false},
        {"http://127.0.0.10:" + port + "/", false},
    });
}

TEST(ShippedConfig, ProductionWhitelistAdmitsOnlyTheBanksHosts)
{
    AppData app;
    // Read from the source tree and parsed directly, so this test does not depend on which
    // configuration is built in.
    LoadWhitelistFromXml(app, sourceFile(QStringLiteral("src/resources/config/production/whitelist.xml")));
    LoadSiteLinksFromXml(app, sourceFile(QStringLiteral("src/resources/config/production/links.xml")));
    ASSERT_GT(app.whitelistCount, 0);
    EXPECT_GE(admittedBy(app, app.siteLinks[SiteLinks::LOGIN]), 0);
    // "ebankxkestrel.example" would get through if a dot in a pattern were left unescaped, since a
    // bare dot matches any character.
    expectDecisions(app, {
        {"https://ebank.kestrel.example/personal/login.html", true},
        {"https://www.kestrel.example/", true},
        {"https://download.kestrel.example/sentrava/", true},
        {"http://ebank.kestrel.example/personal/login.html", false},
        {"https://ebank.kestrel.example.evil.example/", false},
        {"https://ebankxkestrel.example/", false},
        {"https://evil.example/?r=https://ebank.kestrel.example/", false},
        {"https://ebank.kestrel.example@evil.example/", false},
        {"about:blank", false},
    });
}
