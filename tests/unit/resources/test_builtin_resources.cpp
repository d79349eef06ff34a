#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"
#include "unit/resources/QtPrinters.h"

#include <QFile>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Entry = std::pair<int, QString>; // command id (0 for a separator), text

std::vector<Entry> entries(const MenuItem &popup)
{
    std::vector<Entry> out;
    for (const auto &item : popup.children)
        out.emplace_back(item.kind == MenuItem::Kind::Separator ? 0 : item.id, item.text);
    return out;
}

const MenuItem *findPopup(const std::vector<MenuItem> &items, const QString &text)
{
    for (const auto &item : items) {
        if (item.kind != MenuItem::Kind::Popup)
            continue;
        if (item.text == text)
            return &item;
        if (const MenuItem *inner = findPopup(item.children, text))
            return inner;
    }
    return nullptr;
}

TEST(BuiltInMenus, ZoomMenuIsInOrder)
{
    const MenuResource *menu = ResourceTable::builtIn().menu(ids::menu::Zoom);
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->items.empty());
    const std::vector<Entry> expected = {
        {32823, "放大"}, {32824, "缩小"}, {0, ""},
        {32825, "150%"}, {32826, "125%"}, {32827, "100%"}, {32828, "75%"}, {32829, "50%"},
        {0, ""}, {32830, "自定义"},
    };
    EXPECT_EQ(entries(menu->items.front()), expected);
}

TEST(BuiltInMenus, PageContextMenuHasEncodingSubmenu)
{
    const MenuResource *menu = ResourceTable::builtIn().menu(ids::menu::PageContext);
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->items.empty());
    const MenuItem &popup = menu->items.front();
    const std::vector<Entry> expected = {
        {32785, "打印"}, {32786, "全选"}, {32788, "复制"}, {32789, "粘贴"}, {0, ""},
        {32790, "前进"}, {32791, "后退"}, {0, ""}, {32792, "刷新"},
        {0, "编码"}, {0, ""}, {32797, "关于"},
    };
    EXPECT_EQ(entries(popup), expected);
    const MenuItem *encoding = findPopup(popup.children, "编码");
    ASSERT_NE(encoding, nullptr);
    const std::vector<Entry> encodings = {
        {32796, "自动选择"}, {32794, "简体中文"}, {32795, "Unicode（UTF-8）"}};
    EXPECT_EQ(entries(*encoding), encodings);
}

TEST(BuiltInMenus, FrameMenusOfferEveryVisualStyle)
{
    for (int id : {ids::menu::MainFrame, ids::menu::PageWindow}) {
        SCOPED_TRACE(id);
        const MenuResource *menu = ResourceTable::builtIn().menu(id);
        ASSERT_NE(menu, nullptr);
        const MenuItem *looks = findPopup(menu->items, "&Application Look");
        ASSERT_NE(looks, nullptr);
        ASSERT_EQ(looks->children.size(), 15u);
        for (int i = 0; i < 15; ++i) {
            EXPECT_EQ(looks->children[i].id, ids::cmd::LookFirst + i);
            EXPECT_FALSE(looks->children[i].text.isEmpty());
        }
    }
}

TEST(BuiltInToolbars, ShowTheTwelveServicePositions)
{
    // The labels are what the main frame shows next to the images.
    const std::vector<Entry> expected = {
        {32777, "开通网银"}, {32778, "注销网银"}, {32779, "开通步骤"}, {32780, "Tokava操作指南"},
        {32781, "Sentrava"}, {32782, "到期换证"}, {32783, "信用卡"}, {105, "健康检查"},
        {32784, "网络设置"}, {0, ""}, {57664, "关于"}, {57665, "退出"},
    };
    const ResourceTable &table = ResourceTable::builtIn();
    for (int id : {ids::toolbar::HiColor, ids::toolbar::Standard}) {
        SCOPED_TRACE(id);
        const ToolbarResource *toolbar = table.toolbar(id);
        ASSERT_NE(toolbar, nullptr);
        EXPECT_EQ(toolbar->buttonSize, QSize(16, 15));
        std::vector<Entry> actual;
        for (const auto &button : toolbar->buttons) {
            actual.emplace_back(button.command, button.text);
            if (button.command == 0)
                continue;
            // Every button needs its picture and a tooltip in the string table.
            EXPECT_TRUE(QFile::exists(button.image)) << button.image.toStdString();
            EXPECT_TRUE(table.string(button.command).startsWith(QLatin1Char('\n')))
                << button.command;
        }
        EXPECT_EQ(actual, expected);
    }
}

TEST(BuiltInAccelerators, BindTheStandardKeys)
{
    const AcceleratorTable *table = ResourceTable::builtIn().accelerators(ids::accel::MainFrame);
    ASSERT_NE(table, nullptr);
    const std::vector<std::pair<QKeySequence, int>> expected = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), 57600},
        {QKeySequence(Qt::CTRL | Qt::Key_O), 57601},
        {QKeySequence(Qt::CTRL | Qt::Key_S), 57603},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), 57643},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), 57643},
        {QKeySequence(Qt::CTRL | Qt::Key_X), 57635},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), 57635},
        {QKeySequence(Qt::CTRL | Qt::Key_C), 57634},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), 57634},
        {QKeySequence(Qt::CTRL | Qt::Key_V), 57637},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), 57637},
        {QKeySequence(Qt::Key_F6), 57680},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), 57681},
        {QKeySequence(Qt::Key_F5), ids::cmd::Refresh},
        {QKeySequence(Qt::CTRL | Qt::Key_R), ids::cmd::Refresh},
        {QKeySequence(Qt::ALT | Qt::Key_Left), ids::cmd::Back},
        {QKeySequence(Qt::ALT | Qt::Key_Right), ids::cmd::Forward},
        {QKeySequence(Qt::CTRL | Qt::Key_P), ids::cmd::Print},
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), ids::cmd::ZoomIn},
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), ids::cmd::ZoomIn},
        {QKeySequence(Qt::CTRL | Qt::Key_Minus), ids::cmd::ZoomOut},
        {QKeySequence(Qt::CTRL | Qt::Key_0), ids::cmd::Zoom100},
    };
    std::vector<std::pair<QKeySequence, int>> actual;
    for (const auto &entry : table->entries)
        actual.emplace_back(entry.keys, entry.command);
    EXPECT_EQ(actual, expected);
}

TEST(BuiltInPictures, LoadAtTheirSizes)
{
    const ResourceTable &table = ResourceTable::builtIn();
    const std::pair<int, QSize> pictures[] = {
        {ids::bitmap::Pass, {18, 18}},      {ids::bitmap::Warning, {18, 18}},
        {ids::bitmap::Fail, {18, 18}},      {ids::bitmap::Splash, {454, 340}},
        {ids::bitmap::HealthBackground, {797, 602}},
        {ids::bitmap::PaneLarge, {8 * 24, 24}}, {ids::bitmap::PaneSmallHiColor, {8 * 16, 16}},
        {ids::bitmap::PaneSmall, {8 * 16, 16}},
    };
    for (const auto &[id, size] : pictures) {
        SCOPED_TRACE(id);
        EXPECT_EQ(table.bitmap(id).size(), size);
    }
    EXPECT_TRUE(table.bitmap(4242).isNull());
    EXPECT_FALSE(table.icon(ids::icon::App).isNull());
    EXPECT_TRUE(QFile::exists(table.iconPath(ids::icon::App)));
}

TEST(BuiltInHtml, RefusalPageLinksBackAndShowsItsBanner)
{
    const ResourceTable &table = ResourceTable::builtIn();
    const QString page = QString::fromUtf8(table.html(ids::html::Refusal));
    EXPECT_TRUE(page.contains(QLatin1String("XHTML 1.0 Transitional")));
    EXPECT_TRUE(page.contains(QLatin1String("<title></title>")));
    EXPECT_TRUE(page.contains(
        QString::fromUtf8("href=\"javascript:window.history.go(-1);\">返回上一页</a>")));

    // Served as "res://<program>/335", the page names its banner by number,
    // relative to itself; the banner is the program's own page 336.
    EXPECT_TRUE(page.contains(QStringLiteral("url(%1)").arg(ids::html::RefusalBanner)));
    EXPECT_FALSE(table.html(ids::html::RefusalBanner).isEmpty());
    // The picture's words are also text, for those who cannot see it.
    EXPECT_TRUE(page.contains(QString::fromUtf8("<h1 class=\"reason\">该网址不在允许访问的范围内</h1>")));
    EXPECT_TRUE(page.contains(QString::fromUtf8("本次访问已被阻止")));
}

} // namespace
