// The Linux desktop's proxy settings, read as Internet settings, on fixtures:
// listings that gsettings would print, kioslaverc files, environments.
#include "platform/system/DesktopInternetSettings.h"
#include "platform/testing/ScriptedCommandRunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

namespace platform {
// Readable failures: "number 1", "string proxy.corp:80".
void PrintTo(const InternetSettingValue &value, std::ostream *out)
{
    static const char *const names[] = {"number", "string", "expandable", "multi", "other"};
    *out << names[static_cast<int>(value.type)] << ' ';
    if (value.type == InternetSettingValue::Type::Number32)
        *out << value.number;
    else
        *out << value.strings.join(u'|').toStdString();
}
} // namespace platform

namespace {

using platform::InternetSettingValue;

QString fixture(const QString &name)
{
    return QString::fromLocal8Bit(std::getenv("KESTREL_SOURCE_DIR")) + QStringLiteral("/tests/unit/network/fixtures/")
           + name;
}

struct DesktopCase {
    const char *name;
    const char *gsettingsListing;   // fixture file, nullptr: gsettings not installed
    QStringList environment;        // "NAME=value"; fixture paths written as "@fixture/..."
    int expectedEnable;
    const char *expectedServer;     // nullptr: no ProxyServer value
};

QProcessEnvironment environmentOf(const QStringList &pairs)
{
    QProcessEnvironment environment;
    for (const QString &pair : pairs) {
        const qsizetype equals = pair.indexOf(u'=');
        QString value = pair.mid(equals + 1);
        if (value.startsWith(QLatin1String("@fixture/")))
            value = fixture(value.mid(9));
        environment.insert(pair.left(equals), value);
    }
    return environment;
}

TEST(DesktopInternetSettings, MapsGnomeThenKdeThenTheEnvironmentOntoTheTwoValues)
{
    const std::vector<DesktopCase> cases{
        {"GNOME by hand, one proxy for all", "gsettings-manual.txt",
         {"http_proxy=http://env.corp:1/"}, 1, "gproxy.corp:3128"},
        {"GNOME by hand, one proxy per protocol", "gsettings-split.txt", {}, 1,
         "http=plain.corp:8080;https=secure.corp:8443"},
        {"GNOME off keeps its stored proxy, switched off", "gsettings-none.txt", {}, 0, "gproxy.corp:3128"},
        {"GNOME with a configuration script counts as off", "gsettings-auto.txt",
         {"http_proxy=http://env.corp:1/"}, 0, nullptr},
        {"KDE by hand, found through HOME", nullptr, {"HOME=@fixture/kde-manual"}, 1, "kproxy.corp:8080"},
        {"KDE taking the proxies from named variables", nullptr,
         {"XDG_CONFIG_HOME=@fixture/kde-environment", "MY_HTTP_PROXY=http://a.corp:81",
          "MY_HTTPS_PROXY=b.corp:82"},
         1, "http=a.corp:81;https=b.corp:82"},
        {"KDE off", nullptr, {"XDG_CONFIG_HOME=@fixture/kde-off", "http_proxy=http://env.corp:1/"}, 0,
         "http=kproxy.corp:8080"},
        {"the KDE desktop's own settings come before GNOME's", "gsettings-manual.txt",
         {"XDG_CURRENT_DESKTOP=KDE", "XDG_CONFIG_HOME=@fixture/kde-off"}, 0, "http=kproxy.corp:8080"},
        {"GNOME first on other desktops", "gsettings-manual.txt",
         {"XDG_CURRENT_DESKTOP=ubuntu:GNOME", "XDG_CONFIG_HOME=@fixture/kde-off"}, 1, "gproxy.corp:3128"},
        {"environment variables, either case", nullptr,
         {"HOME=@fixture/none", "HTTP_PROXY=http://user:pw@env.corp:8000/", "https_proxy=env.corp:8000"}, 1,
         "env.corp:8000"},
        {"only an HTTP variable", nullptr, {"http_proxy=env.corp:8000"}, 1, "http=env.corp:8000"},
        {"nothing anywhere", nullptr, {"HOME=@fixture/none"}, 0, nullptr},
        {"an unusable variable is no proxy", nullptr, {"http_proxy=::::"}, 0, nullptr},
    };
    for (const DesktopCase &c : cases) {
        platform::ScriptedCommandRunner runner;
        if (c.gsettingsListing)
            runner.answerFromFile(QStringLiteral("gsettings"), 0, fixture(QString::fromUtf8(c.gsettingsListing)));
        platform::DesktopInternetSettings settings(runner, environmentOf(c.environment));
        const auto values = settings.read();
        ASSERT_TRUE(values.has_value()) << c.name;
        EXPECT_EQ(values->value(QStringLiteral("ProxyEnable")), InternetSettingValue::ofNumber(c.expectedEnable))
            << c.name;
        if (c.expectedServer)
            EXPECT_EQ(values->value(QStringLiteral("ProxyServer")),
                      InternetSettingValue::ofString(QString::fromUtf8(c.expectedServer)))
                << c.name;
        else
            EXPECT_FALSE(values->contains(QStringLiteral("ProxyServer"))) << c.name;
    }
}

// A failed answer (no schema, an error, no answer in time) is kept like a
// good one: gsettings is not started again before every navigation.
TEST(DesktopInternetSettings, AFailedGsettingsCountsAsNoGnomeAndIsKeptUntilTheSettingsChange)
{
    QTemporaryDir data;
    ASSERT_TRUE(QDir(data.path()).mkpath(QStringLiteral("glib-2.0/schemas")));
    const auto writeSchemas = [&](const QByteArray &bytes) {
        QFile file(data.filePath(QStringLiteral("glib-2.0/schemas/gschemas.compiled")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    writeSchemas("without the proxy schema");
    platform::ScriptedCommandRunner runner;
    runner.answer(QStringLiteral("gsettings"), 1, {}, "No such schema “org.gnome.system.proxy”\n");
    platform::DesktopInternetSettings settings(
        runner, environmentOf({QStringLiteral("XDG_CONFIG_HOME=@fixture/kde-off"),
                               QStringLiteral("XDG_DATA_DIRS=") + data.path()}));
    for (int read = 0; read < 3; ++read) {
        EXPECT_EQ(settings.read()->value(QStringLiteral("ProxyServer")),
                  InternetSettingValue::ofString(QStringLiteral("http=kproxy.corp:8080")));
    }
    EXPECT_EQ(runner.calls().size(), 1);
    EXPECT_EQ(runner.calls().front(), QStringLiteral("gsettings list-recursively org.gnome.system.proxy"));

    runner.answerFromFile(QStringLiteral("gsettings"), 0, fixture(QStringLiteral("gsettings-manual.txt")));
    writeSchemas("now with the proxy schema, and longer");
    EXPECT_EQ(settings.read()->value(QStringLiteral("ProxyServer")),
              InternetSettingValue::ofString(QStringLiteral("gproxy.corp:3128")));
    EXPECT_EQ(runner.calls().size(), 2);
}

// Asking gsettings costs a process start before every navigation, so its
// answer is kept while the user's settings database is unchanged.
TEST(DesktopInternetSettings, GnomesAnswerIsAskedForAgainOnlyWhenItsSettingsChange)
{
    QTemporaryDir config;
    ASSERT_TRUE(QDir(config.path()).mkpath(QStringLiteral("dconf")));
    const QString database = config.filePath(QStringLiteral("dconf/user"));
    const auto writeDatabase = [&](const QByteArray &bytes) {
        QFile file(database);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    writeDatabase("first");
    platform::ScriptedCommandRunner runner;
    runner.answerFromFile(QStringLiteral("gsettings"), 0, fixture(QStringLiteral("gsettings-manual.txt")));
    platform::DesktopInternetSettings settings(runner,
                                               environmentOf({QStringLiteral("XDG_CONFIG_HOME=") + config.path()}));
    const auto server = [&] { return settings.read()->value(QStringLiteral("ProxyServer")); };

    EXPECT_EQ(server(), InternetSettingValue::ofString(QStringLiteral("gproxy.corp:3128")));
    EXPECT_EQ(server(), InternetSettingValue::ofString(QStringLiteral("gproxy.corp:3128")));
    EXPECT_EQ(runner.calls().size(), 1);

    runner.answerFromFile(QStringLiteral("gsettings"), 0, fixture(QStringLiteral("gsettings-split.txt")));
    writeDatabase("second, longer");
    EXPECT_NE(server(), InternetSettingValue::ofString(QStringLiteral("gproxy.corp:3128")));
    EXPECT_EQ(runner.calls().size(), 2);
}

// A start asks GNOME beside its other work; the read that follows takes
// that answer, and a change of the settings meanwhile still counts.
TEST(DesktopInternetSettings, APreparedReadGivesTheSameAnswerWithOneQuestion)
{
    QTemporaryDir config;
    ASSERT_TRUE(QDir(config.path()).mkpath(QStringLiteral("dconf")));
    const QString database = config.filePath(QStringLiteral("dconf/user"));
    QFile(database).open(QIODevice::WriteOnly);
    platform::ScriptedCommandRunner runner;
    runner.answerFromFile(QStringLiteral("gsettings"), 0, fixture(QStringLiteral("gsettings-manual.txt")));
    platform::DesktopInternetSettings settings(runner,
                                               environmentOf({QStringLiteral("XDG_CONFIG_HOME=") + config.path()}));
    settings.prepare();
    settings.prepare();
    EXPECT_EQ(settings.read()->value(QStringLiteral("ProxyServer")),
              InternetSettingValue::ofString(QStringLiteral("gproxy.corp:3128")));
    EXPECT_EQ(runner.calls().size(), 1);

    settings.prepare();   // the answer is current: nothing to ask
    runner.answerFromFile(QStringLiteral("gsettings"), 0, fixture(QStringLiteral("gsettings-split.txt")));
    QFile changed(database);
    ASSERT_TRUE(changed.open(QIODevice::WriteOnly));
    changed.write("changed after the question");
    changed.close();
    EXPECT_NE(settings.read()->value(QStringLiteral("ProxyServer")),
              InternetSettingValue::ofString(QStringLiteral("gproxy.corp:3128")));
    EXPECT_EQ(runner.calls().size(), 2);
}

} // namespace
