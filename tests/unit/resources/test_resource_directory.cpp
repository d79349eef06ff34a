#include "resources/ResourceTable.h"
#include "unit/resources/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void write(const QDir &dir, const QString &name, const QByteArray &content)
{
    dir.mkpath(QFileInfo(dir.filePath(name)).path());
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

class ResourceDirectory : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(temp.isValid()); }
    QTemporaryDir temp;
    QDir dir{temp.path()};
};

TEST_F(ResourceDirectory, EmptyFolderGivesEmptyLookups)
{
    const auto table = ResourceTable::fromDirectory(temp.path());
    EXPECT_FALSE(table->hasString(128));
    EXPECT_EQ(table->menu(316), nullptr);
    EXPECT_EQ(table->toolbar(129), nullptr);
    EXPECT_EQ(table->accelerators(128), nullptr);
    EXPECT_EQ(table->dialog(100), nullptr);
    EXPECT_TRUE(table->html(335).isEmpty());
    EXPECT_TRUE(table->htmlUrl(335).isEmpty());
    EXPECT_TRUE(table->icon(128).isNull());
    EXPECT_TRUE(table->bitmap(331).isNull());
    EXPECT_TRUE(table->releaseEngines().empty());
    EXPECT_FALSE(table->chromiumYear(102));
}

// One damaged file must not hide the resources of the others.
TEST_F(ResourceDirectory, DamagedFilesAreSkippedOneByOne)
{
    write(dir, "strings.xml",
          "<stringtable><string id=\"1\">one</string><string id=\"x\">bad id</string>"
          "<string>no id</string><string id=\"2\">two&#10;lines</string></stringtable>");
    write(dir, "generated/config-strings.xml",
          "<stringtable><string id=\"107\">ABCD</string><string id=\"1\">replaced</string></stringtable>");
    write(dir, "menus.xml", "<menus><menu id=\"316\"><popup text=\"Zoom\">");
    write(dir, "accelerators.xml",
          "<acceleratortables><accelerators id=\"128\"><accel keys=\"Ctrl+N\" command=\"57600\"/>"
          "<accel keys=\"\" command=\"57601\"/><accel keys=\"F6\"/></accelerators></acceleratortables>");
    write(dir, "dialogs/100.xml", "<dialog id=\"100\" width=\"10\" height=\"10\">");
    write(dir, "dialogs/317.xml",
          "<dialog id=\"317\" width=\"164\" height=\"62\" styles=\" popup  modal \">"
          "<control kind=\"edit\" id=\"1014\" x=\"1\" y=\"2\" width=\"3\" height=\"4\"/></dialog>");
    write(dir, "html.xml", "<htmlresources><html id=\"335\" file=\"html/missing.html\"/></htmlresources>");
    // Rows the browser row could not name a release by, or an engine with.
    write(dir, "releases.xml",
          "<releases><release distribution=\"debian\" version=\"12\" name=\"Debian 12\" engine=\"E\" chromium=\"x\"/>"
          "<release distribution=\"debian\" name=\"Debian\" engine=\"E\" chromium=\"102\"/>"
          "<release version=\"13\" name=\"Debian 13\" engine=\"E\" chromium=\"122\"/>"
          "<release distribution=\"debian\" version=\"13\" codename=\"trixie\" name=\"Debian 13\""
          " engine=\"Qt WebEngine 6.8\" chromium=\" 122 \"/>"
          // Years of Chromium's versions that could not be told apart.
          "<chromium year=\"2022\" first=\"97\" last=\"108\"/><chromium year=\"x\" first=\"1\" last=\"2\"/>"
          "<chromium year=\"2023\" first=\"120\" last=\"109\"/><chromium year=\"2024\" last=\"131\"/></releases>");

    const auto table = ResourceTable::fromDirectory(temp.path());

    EXPECT_EQ(table->string(1), QLatin1String("replaced"));
    EXPECT_EQ(table->string(2), QLatin1String("two\nlines"));
    EXPECT_EQ(table->string(107), QLatin1String("ABCD"));
    EXPECT_FALSE(table->hasString(0));
    EXPECT_EQ(table->menu(316), nullptr);
    ASSERT_NE(table->accelerators(128), nullptr);
    ASSERT_EQ(table->accelerators(128)->entries.size(), 1u);
    EXPECT_EQ(table->accelerators(128)->entries[0].command, 57600);
    EXPECT_EQ(table->dialog(100), nullptr);
    const DialogTemplate *zoom = table->dialog(317);
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->styles, QStringList({"popup", "modal"}));
    ASSERT_NE(zoom->control(1014), nullptr);
    EXPECT_EQ(zoom->control(1014)->rect, QRect(1, 2, 3, 4));
    EXPECT_TRUE(table->html(335).isEmpty());
    ASSERT_EQ(table->releaseEngines().size(), 1u);
    const ReleaseEngine &trixie = table->releaseEngines().front();
    EXPECT_EQ(trixie.codename, QLatin1String("trixie"));
    EXPECT_EQ(trixie.engine, QLatin1String("Qt WebEngine 6.8"));
    EXPECT_EQ(trixie.chromium, 122);
    EXPECT_EQ(table->chromiumYear(97), 2022);
    EXPECT_EQ(table->chromiumYear(108), 2022);
    for (const int skipped : {1, 96, 109, 115, 120, 125, 131})
        EXPECT_FALSE(table->chromiumYear(skipped)) << skipped;
}

TEST_F(ResourceDirectory, SetStringAddsAndReplaces)
{
    const auto table = ResourceTable::fromDirectory(temp.path());
    table->setString(118, QStringLiteral("x"));
    table->setString(118, QStringLiteral("y"));
    EXPECT_EQ(table->findString(118), QStringLiteral("y"));
}

} // namespace
