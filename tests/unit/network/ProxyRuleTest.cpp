// The session proxy rule: which Internet settings turn the proxy on, which
// texts are usable, and what the session ends up with.
#include "network/ProxyRule.h"
#include "network/SessionProxy.h"
#include "platform/testing/FakeInternetSettings.h"

#include <gtest/gtest.h>

namespace {

using platform::InternetSettingValue;
using platform::InternetSettingValues;
using Type = InternetSettingValue::Type;

InternetSettingValues withServer(InternetSettingValue enable, InternetSettingValue server)
{
    return {{QStringLiteral("ProxyEnable"), enable}, {QStringLiteral("ProxyServer"), server}};
}

InternetSettingValue unterminated(const QString &text)
{
    auto v = InternetSettingValue::ofString(text);
    v.terminated = false;
    return v;
}

struct RuleCase {
    const char *name;
    std::optional<InternetSettingValues> settings;
    QString expectedText;
};

TEST(ProxyRule, OnlyANumberOneTurnsTheProxyOnAndOnlyStringTypesGiveTheText)
{
    const auto on = InternetSettingValue::ofNumber(1);
    const auto server = InternetSettingValue::ofString(QStringLiteral("proxy.corp:8080"));
    const QString text511(511, u'a');
    const QString text512(512, u'a');
    const std::vector<RuleCase> cases{
        {"on with a host and port", withServer(on, server), QStringLiteral("proxy.corp:8080")},
        {"unreadable settings", std::nullopt, QString()},
        {"no values at all", InternetSettingValues{}, QString()},
        {"enable 0", withServer(InternetSettingValue::ofNumber(0), server), QString()},
        {"enable 2", withServer(InternetSettingValue::ofNumber(2), server), QString()},
        {"enable stored as the text 1",
         withServer(InternetSettingValue::ofString(QStringLiteral("1")), server), QString()},
        {"enable of another type", withServer(InternetSettingValue::ofOther(), server), QString()},
        {"enable missing", InternetSettingValues{{QStringLiteral("ProxyServer"), server}}, QString()},
        {"server missing", InternetSettingValues{{QStringLiteral("ProxyEnable"), on}}, QString()},
        {"server empty", withServer(on, InternetSettingValue::ofString(QString())), QString()},
        {"server as a number", withServer(on, InternetSettingValue::ofNumber(8080)), QString()},
        {"server of another type", withServer(on, InternetSettingValue::ofOther()), QString()},
        {"expandable server taken unexpanded",
         withServer(on, InternetSettingValue::ofString(QStringLiteral("%PROXY%:80"), Type::ExpandableString)),
         QStringLiteral("%PROXY%:80")},
        {"multi-string: the first text counts",
         withServer(on, InternetSettingValue::ofStrings({QStringLiteral("a.corp:1"), QStringLiteral("b.corp:2")})),
         QStringLiteral("a.corp:1")},
        {"511 characters fit", withServer(on, InternetSettingValue::ofString(text511)), text511},
        {"512 characters do not", withServer(on, InternetSettingValue::ofString(text512)), QString()},
        {"a multi-string longer than the limit in all",
         withServer(on, InternetSettingValue::ofStrings({QStringLiteral("a.corp:1"), text511})), QString()},
        {"text without its terminating zero", withServer(on, unterminated(QStringLiteral("proxy.corp:8080"))),
         QString()},
    };
    for (const RuleCase &c : cases)
        EXPECT_EQ(network::proxyTextFrom(c.settings), c.expectedText) << c.name;
}

struct TextCase {
    const char *text;
    const char *host;   // nullptr: unusable
    int port;
};

TEST(ProxyRule, ProxyTextsAreValidatedBeforeTheEngineSeesThem)
{
    const std::vector<TextCase> cases{
        {"proxy.corp:8080", "proxy.corp", 8080},
        {"  proxy.corp:8080 ", "proxy.corp", 8080},
        {"proxy.corp", "proxy.corp", 80},
        {"http://proxy.corp:3128/", "proxy.corp", 3128},
        {"10.1.2.3:3128", "10.1.2.3", 3128},
        {"[::1]:3128", "::1", 3128},
        {"my_proxy:8080", "my_proxy", 8080},
        {"http=h.corp:1;https=s.corp:2", "s.corp", 2},
        {"http=h.corp:1 ftp=f.corp:3", "h.corp", 1},
        {"ftp=f.corp:3;other.corp:4", "other.corp", 4},
        {"HTTPS=s.corp:2", "s.corp", 2},
        {"", nullptr, 0},
        {"   ", nullptr, 0},
        {"proxy.corp:", nullptr, 0},
        {"proxy.corp:0", nullptr, 0},
        {"proxy.corp:65536", nullptr, 0},
        {"proxy.corp:80a", nullptr, 0},
        {"proxy.corp:-1", nullptr, 0},
        {":8080", nullptr, 0},
        {"pro xy:8080", nullptr, 0},
        {"proxy..corp:8080", nullptr, 0},
        {"-proxy.corp:8080", nullptr, 0},
        {"proxy.corp:8080:9", nullptr, 0},
        {"user:pw@proxy.corp:8080", nullptr, 0},
        {"999.1.1.1:80", nullptr, 0},
        {"1.2.3:80", nullptr, 0},
        {"[::1:80", nullptr, 0},
        {"[nothost]:80", nullptr, 0},
        {"socks://proxy.corp:1080", nullptr, 0},
        {"ftp=f.corp:3", nullptr, 0},
        {"https=b@d:2;http=h.corp:1", "h.corp", 1},
        {"https=s.corp:0 http=h.corp:x other.corp:4", "other.corp", 4},
        {"https=b@d:2;http=:1", nullptr, 0},
        {"代理.corp:8080", nullptr, 0},
    };
    for (const TextCase &c : cases) {
        const auto proxy = network::proxyFromText(QString::fromUtf8(c.text));
        if (!c.host) {
            EXPECT_FALSE(proxy.has_value()) << c.text;
            continue;
        }
        ASSERT_TRUE(proxy.has_value()) << c.text;
        EXPECT_EQ(proxy->type(), QNetworkProxy::HttpProxy) << c.text;
        EXPECT_EQ(proxy->hostName(), QString::fromUtf8(c.host)) << c.text;
        EXPECT_EQ(proxy->port(), c.port) << c.text;
    }
}

TEST(ProxyRule, TheSessionAlwaysGetsAnExplicitProxyAndAnUnusableTextMeansDirect)
{
    platform::FakeInternetSettings settings;
    network::SessionProxy session(settings);

    settings.values = withServer(InternetSettingValue::ofNumber(1),
                                 InternetSettingValue::ofString(QStringLiteral("proxy.corp:8080")));
    session.apply();
    EXPECT_EQ(QNetworkProxy::applicationProxy(),
              QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("proxy.corp"), 8080));

    settings.values = withServer(InternetSettingValue::ofNumber(1),
                                 InternetSettingValue::ofString(QStringLiteral("bad host:80")));
    session.apply();
    EXPECT_EQ(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy);

    settings.values = withServer(InternetSettingValue::ofNumber(1),
                                 InternetSettingValue::ofString(QStringLiteral("proxy.corp:8080")));
    session.apply();
    settings.readable = false;
    session.apply();
    EXPECT_EQ(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy)
        << "not the environment's proxy, which the engine would follow otherwise";
    EXPECT_EQ(settings.reads, 4) << "the settings are read afresh each time";
    QNetworkProxy::setApplicationProxy(QNetworkProxy());
}

} // namespace
