/*
 * Checks how a new start looks for an instance that already runs: the titles are tried in list
 * order and the first window found is switched to. An argument containing "/a" turns the search
 * off before the finder is asked at all. The fake finder holds the windows a test adds and records
 * both searched titles and switches, so the tests can check the order and the end of the search as
 * well as the result.
 */
#include "routing/InstanceRouting.h"
#include "core/PageCatalog.h"
#include "platform/testing/FakeWindowFinder.h"
#include "resources/ResourceTable.h"

#include <gtest/gtest.h>

namespace {

// Contains no "/a" itself, so in the cases below only the arguments after it can set off the
// switch.
const QString kProgram = QStringLiteral("/opt/kestrelview/KestrelOnlineBanking3");

QStringList titles()
{
    return PageCatalog(ResourceTable::builtIn()).routingTitles();
}

// The titles come from the page table of the resources; this is the list a
// running instance must keep answering to.
TEST(InstanceRouting, TitlesAreTheThirteenPagesInTheirSearchOrder)
{
    QStringList expected;
    for (const char16_t *page :
         {u"登录网银", u"开通网银", u"注销网银", u"开通步骤", u"Tokava操作指南", u"Sentrava",
          u"到期换证", u"信用卡", u"Kestrel网站", u"财经新闻", u"股票资讯", u"银行网点",
          u"Kestrel电子银行@微博"})
        expected.append(QStringLiteral("Kestrelview - ") + QString::fromUtf16(page));
    EXPECT_EQ(titles(), expected);
}

TEST(InstanceRouting, SwitchIsFoundAnywhereAfterTheProgramPath)
{
    struct Case {
        QStringList arguments;
        bool skips;
    };
    // The switch is a case-sensitive substring, not a whole argument: "x/abc" and "--foo=/a" count
    // because "/a" occurs inside them, "/A" does not. The empty list has no program path to leave
    // out and must still give false.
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
    // The window added first bears the eighth title of the list and the other one the second. The
    // first title has no window, so the search asks for two titles and ends at 开通网银.
    finder.addWindow(QStringLiteral("Kestrelview - 信用卡"));
    const auto openAccount = finder.addWindow(QStringLiteral("Kestrelview - 开通网银"));

    EXPECT_TRUE(routeToRunningInstance(finder, titles(), {kProgram}));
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
    // A title has to match in full: the bare program name, a lower-case k or one trailing space is
    // enough to miss, and so is a page outside the list.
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
        // A new finder for each case, so that switchedTo() counts this case alone.
        platform::FakeWindowFinder finder;
        finder.addWindow(c.runningTitle);
        EXPECT_EQ(routeToRunningInstance(finder, titles(), {kProgram}), c.routes);
        EXPECT_EQ(finder.switchedTo().size(), c.routes ? 1 : 0);
    }
}

TEST(InstanceRouting, SwitchSkipsTheSearchEntirely)
{
    platform::FakeWindowFinder finder;
    finder.addWindow(QStringLiteral("Kestrelview - 登录网银"));

    EXPECT_FALSE(routeToRunningInstance(finder, titles(), {kProgram, QStringLiteral("/a")}));
    // False alone could also mean that no window matched; the empty record proves that the finder
    // was never asked, although a matching window was there.
    EXPECT_TRUE(finder.searchedTitles().isEmpty());
    EXPECT_TRUE(finder.switchedTo().isEmpty());
}

} // namespace
