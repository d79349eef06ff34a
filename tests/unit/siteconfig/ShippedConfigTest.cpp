// The configurations we ship, read the way the program reads them: a key typo
// or a stray character would otherwise only show as a dead button at run time,
// and a loose pattern as a login window that can be led away from the bank.
#include "core/AppData.h"
#include "resources/ResourceTable.h"
#include "siteconfig/SiteConfigLoader.h"
#include "siteconfig/SiteConfigXml.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

QString readConfig(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The build substitutes the demo port the same way.
    // The demo keys are made then too; well-formed pins and a far date stand in.
    return QString::fromUtf8(file.readAll())
        .replace(QLatin1String("@KESTREL_DEMO_PORT@"), QLatin1String(KV_DEMO_PORT))
        .replace(QLatin1String("@KESTREL_DEMO_TLS_PORT@"), QLatin1String(KV_DEMO_TLS_PORT))
        .replace(QLatin1String("@KESTREL_DEMO_TLS_PIN@"), QLatin1String("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="))
        .replace(QLatin1String("@KESTREL_DEMO_TLS_BACKUP_PIN@"),
                 QLatin1String("BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBA="))
        .replace(QLatin1String("@KESTREL_DEMO_TLS_PIN_EXPIRES@"), QLatin1String("2099-12-31"));
}

QString configFile(const QString &site, const QString &name)
{
    return readConfig(QStringLiteral(KV_CONFIG_DIR "/%1/%2").arg(site, name));
}

int admittedBy(const AppData &app, const QString &address)
{
    return app.firstAdmittingPattern(address);
}

struct Decision {
    QString address;
    bool admitted;
};

struct Site {
    const char *name;
    QString addressPrefix; // every service address starts with it
    QString hostSuffix;    // every service host ends with it
    QString trustedPrefix; // the login page's address starts with it
    std::vector<Decision> decisions;
};

class ShippedConfig : public ::testing::TestWithParam<Site> {};

TEST_P(ShippedConfig, HasEveryKeyWithAnAddressOfTheSite)
{
    AppData app;
    LoadSiteLinksFromXml(app, configFile(GetParam().name, QStringLiteral("links.xml")));
    for (int i = 0; i < SiteLinks::KeyCount; ++i) {
        const QString value = app.siteLinks[static_cast<SiteLinks::Key>(i)];
        EXPECT_TRUE(value.startsWith(GetParam().addressPrefix)) << i << ": " << value.toStdString();
        EXPECT_TRUE(QUrl(value).host().endsWith(GetParam().hostSuffix)) << i << ": " << value.toStdString();
        EXPECT_FALSE(value.contains(QLatin1String("-amp"))) << i << ": " << value.toStdString();
        EXPECT_FALSE(value.contains(QLatin1Char('@'))) << i << ": " << value.toStdString();
    }
    EXPECT_TRUE(app.siteLinks[SiteLinks::LOGIN].startsWith(GetParam().trustedPrefix));
}

TEST_P(ShippedConfig, WhitelistHasOnlyAnchoredPatterns)
{
    AppData app;
    LoadWhitelistFromXml(app, configFile(GetParam().name, QStringLiteral("whitelist.xml")));
    ASSERT_GT(app.whitelistCount, 0);
    for (int i = 0; i < app.whitelistCount; ++i) {
        const QString &pattern = app.whitelist[size_t(i)];
        // Anchored, scheme and host pinned, and the host closed by "/" so that
        // a longer host or a port cannot follow it.
        EXPECT_TRUE(pattern.startsWith(QLatin1String("^http"))) << pattern.toStdString();
        EXPECT_TRUE(pattern.endsWith(QLatin1Char('/'))) << pattern.toStdString();
        EXPECT_EQ(pattern.count(QLatin1Char('/')), 3) << pattern.toStdString();
        EXPECT_FALSE(pattern.contains(QRegularExpression(QStringLiteral("[^\\\\]\\.[a-z0-9]"))))
            << "unescaped dot in " << pattern.toStdString();
    }
}

TEST_P(ShippedConfig, WhitelistAdmitsTheLoginPageAndNoHostileVariantOfABankAddress)
{
    AppData app;
    LoadSiteLinksFromXml(app, configFile(GetParam().name, QStringLiteral("links.xml")));
    LoadWhitelistFromXml(app, configFile(GetParam().name, QStringLiteral("whitelist.xml")));
    // A page window opened while the login window is in front is checked on
    // its way in, so every service page must pass.
    for (int i = 0; i < SiteLinks::KeyCount; ++i) {
        const QString &address = app.siteLinks[SiteLinks::Key(i)];
        EXPECT_GE(admittedBy(app, address), 0) << address.toStdString();
    }
    for (const Decision &d : GetParam().decisions) {
        SCOPED_TRACE(d.address.toStdString());
        EXPECT_EQ(admittedBy(app, d.address) >= 0, d.admitted);
    }
}

// The program holds every https service host of the site to its keys: each
// has a set it reads whole (the build's check says why one would not be).
TEST_P(ShippedConfig, PinsEveryHttpsServiceHost)
{
    AppData app;
    LoadSiteLinksFromXml(app, configFile(GetParam().name, QStringLiteral("links.xml")));
    LoadWhitelistFromXml(app, configFile(GetParam().name, QStringLiteral("whitelist.xml")));
    for (int i = 0; i < SiteLinks::KeyCount; ++i) {
        const QUrl address(app.siteLinks[SiteLinks::Key(i)]);
        if (address.scheme() != QLatin1String("https"))
            continue;
        const std::string host = address.host().toStdString();
        const int port = address.port(443);
        const bool pinned = std::any_of(app.pins.begin(), app.pins.end(), [&](const pinning::PinSet &set) {
            return set.host == host && set.port == port && set.pins.size() >= 2;
        });
        EXPECT_TRUE(pinned) << host << ":" << port;
    }
}

// The program carries what was built from the configuration of its site, in
// the source tree or in the bank's own folder.
TEST(BuiltInConfiguration, IsTheSiteItWasBuiltFor)
{
    AppData source;
    // As the build filled it in: the demo's pins exist only in the build.
    LoadSiteLinksFromXml(source, readConfig(QStringLiteral(KV_SITE_FILLED_DIR "/links.xml")));
    LoadWhitelistFromXml(source, readConfig(QStringLiteral(KV_SITE_FILLED_DIR "/whitelist.xml")));
    ASSERT_GT(source.whitelistCount, 0) << "cannot read " KV_SITE_FILLED_DIR;
    AppData builtIn;
    LoadSiteLinks(builtIn, ResourceTable::builtIn());
    LoadWhitelist(builtIn, ResourceTable::builtIn());
    for (int i = 0; i < SiteLinks::KeyCount; ++i)
        EXPECT_EQ(builtIn.siteLinks[SiteLinks::Key(i)], source.siteLinks[SiteLinks::Key(i)]) << i;
    ASSERT_EQ(builtIn.whitelistCount, source.whitelistCount);
    EXPECT_EQ(builtIn.whitelist, source.whitelist);
    ASSERT_EQ(builtIn.pins.size(), source.pins.size());
    for (std::size_t i = 0; i < source.pins.size(); ++i) {
        SCOPED_TRACE(source.pins[i].host);
        EXPECT_EQ(builtIn.pins[i].host, source.pins[i].host);
        EXPECT_EQ(builtIn.pins[i].port, source.pins[i].port);
        EXPECT_EQ(builtIn.pins[i].expires, source.pins[i].expires);
        ASSERT_EQ(builtIn.pins[i].pins.size(), source.pins[i].pins.size());
        for (std::size_t k = 0; k < source.pins[i].pins.size(); ++k) {
            EXPECT_EQ(builtIn.pins[i].pins[k].sha256, source.pins[i].pins[k].sha256);
            EXPECT_EQ(builtIn.pins[i].pins[k].backup, source.pins[i].pins[k].backup);
        }
    }
}

// Every service address of the demo configuration is a page of the demo site.
TEST(DemoSite, ServesAPageForEveryServiceAddress)
{
    AppData app;
    LoadSiteLinksFromXml(app, configFile(QStringLiteral("demo"), QStringLiteral("links.xml")));
    for (int i = 0; i < SiteLinks::KeyCount; ++i) {
        const QString path = QUrl(app.siteLinks[static_cast<SiteLinks::Key>(i)]).path();
        EXPECT_TRUE(QFileInfo(QStringLiteral(KV_DEMO_WWW) + path).isFile()) << i << ": " << path.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sites, ShippedConfig,
    ::testing::Values(
        Site{"demo", QStringLiteral("http://127.0.0.1:" KV_DEMO_PORT "/"), QStringLiteral("127.0.0.1"),
             QStringLiteral("http://127.0.0.1:" KV_DEMO_PORT "/"),
             {{QStringLiteral("http://127.0.0.1:" KV_DEMO_PORT "/login.html"), true},
              {QStringLiteral("http://127.0.0.1:" KV_DEMO_PORT "/"), true},
              {QStringLiteral("http://foreign.invalid/?next=http://127.0.0.1:" KV_DEMO_PORT "/"), false},
              {QStringLiteral("http://127.0.0.1:" KV_DEMO_PORT "@foreign.invalid/"), false},
              {QStringLiteral("http://127.0.0.1:" KV_DEMO_PORT "0/"), false},
              {QStringLiteral("https://127.0.0.1:" KV_DEMO_PORT "/login.html"), false},
              {QStringLiteral("http://127.0.0.10:" KV_DEMO_PORT "/"), false}}},
        Site{"production", QStringLiteral("https://"), QStringLiteral(".kestrel.example"),
             QStringLiteral("https://ebank.kestrel.example/"),
             {{QStringLiteral("https://ebank.kestrel.example/personal/login.html"), true},
              {QStringLiteral("https://www.kestrel.example/"), true},
              {QStringLiteral("https://download.kestrel.example/sentrava/"), true},
              {QStringLiteral("http://ebank.kestrel.example/personal/login.html"), false},
              {QStringLiteral("https://ebank.kestrel.example.evil.example/"), false},
              {QStringLiteral("https://ebankxkestrel.example/"), false},
              {QStringLiteral("https://evil.example/?r=https://ebank.kestrel.example/"), false},
              {QStringLiteral("https://ebank.kestrel.example@evil.example/"), false},
              {QStringLiteral("about:blank"), false}}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
