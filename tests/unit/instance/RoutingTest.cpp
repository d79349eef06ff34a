#include "routing/InstanceRouting.h"
#include "platform/testing/FakeWindowFinder.h"

#include <gtest/gtest.h>

namespace {

const QString kProgram = QStringLiteral("/opt/kestrelview/KestrelOnlineBanking3");

TEST(InstanceRouting, SwitchIsFoundAnywhereAfterTheProgramPath)
{
    struct Case {
        QStringList arguments;
        bool skips;
    };
    const Case cases[] = {
        {{kProgram}, false},
        {{kProgram, QStringLiteral("/a")}, true},
        {{kProgram, QStringLiteral("x/abc")}, true},
        {{kProgram, QStringLiteral("--foo=/a")}, true},
        {{kProgram, QStringLiteral("first"), QStringLiteral("/abc")}, true},
        {{kProgram, QStringLiteral("/A")}, false},
        {{kProgram, QStringLiteral("a/"), QStringLiteral("b")}, false},
        // Arguments are joined by a space, so a switch split over two of them
        // does not count.
        {{kProgram, QStringLiteral("x/"), QStringLiteral("a")}, false},
        // The program path itself is never searched.
        {{QStringLiteral("/home/u/a/KestrelOnlineBanking3")}, false},
        {{}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(u'|').toStdString());
        EXPECT_EQ(skipsRouting(c.arguments), c.skips);
    }
}

TEST(InstanceRouting, EarlierTitleOfTheListWinsWhateverTheWindowOrder)
{
    platform::FakeWindowFinder finder;
    finder.addWindow(QStringLiteral("Kestrelview - 信用卡"));
    const auto openAccount = finder.addWindow(QStringLiteral("Kestrelview - 开通网银"));

    EXPECT_TRUE(routeToRunningInstance(finder, {kProgram}));
    EXPECT_EQ(finder.switchedTo(), QList<platform::WindowFinder::Handle>{openAccount});
    // The search stops at the first hit.
    EXPECT_EQ(finder.searchedTitles(),
              (QStringList{QStringLiteral("Kestrelview - 登录网银"), QStringLiteral("Kestrelview - 开通网银")}));
}

TEST(InstanceRouting, RoutesOnlyToTitlesOfTheList)
{
    struct Case {
        QString runningTitle;
        bool routes;
    };
    const Case cases[] = {
        {QStringLiteral("Kestrelview - 登录网银"), true},
        {QStringLiteral("Kestrelview - 信用卡"), true},
        {QStringLiteral("Kestrelview - Kestrel电子银行@微博"), true},
        {QStringLiteral("Kestrelview - 下载程序"), false},
        {QStringLiteral("Kestrelview"), false},
        {QStringLiteral("kestrelview - 信用卡"), false},
        {QStringLiteral("Kestrelview - 信用卡 "), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.runningTitle.toStdString());
        platform::FakeWindowFinder finder;
        finder.addWindow(c.runningTitle);
        EXPECT_EQ(routeToRunningInstance(finder, {kProgram}), c.routes);
        EXPECT_EQ(finder.switchedTo().size(), c.routes ? 1 : 0);
    }
}

TEST(InstanceRouting, SwitchSkipsTheSearchEntirely)
{
    platform::FakeWindowFinder finder;
    finder.addWindow(QStringLiteral("Kestrelview - 登录网银"));

    EXPECT_FALSE(routeToRunningInstance(finder, {kProgram, QStringLiteral("/a")}));
    EXPECT_TRUE(finder.searchedTitles().isEmpty());
    EXPECT_TRUE(finder.switchedTo().isEmpty());
}

} // namespace
