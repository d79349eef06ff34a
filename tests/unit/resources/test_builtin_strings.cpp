/*
 * Checks the program's string table: sampled texts, the scheme of the download addresses, the
 * answers for a missing id, and that ids are unique. The first three tests ask the built-in table.
 * The last reads strings.xml from the source tree instead, since a table looked up by id gives one
 * text per id and can't show a duplicate. It therefore needs KESTREL_SOURCE_DIR in the
 * environment.
 */
#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"
#include "unit/resources/QtPrinters.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

struct StringCase {
    int id;
    const char *text; // UTF-8
};

// A sample from every part of the program; the texts are shown to users or
// compared by code, so they must match to the character (spaces included).
const StringCase kStrings[] = {
    {100, "OLE initialization failed.  Make sure that the OLE libraries are the correct version."},
    {109, "关于Kestrelview"},
    {110, "Kestrelview1.0"},
    {128, "Kestrelview"},
    {130, "\nKestrelOnlineBankin\nKestrelOnlineBankin\nKestrelOnlineBanking3 Files (*.KestrelOnlineBanking3)"
          "\n.KestrelOnlineBanking3\nKestrelOnlineBanking3.Document\nKestrelOnlineBanking3.Document"},
    {57344, "KestrelOnlineBanking3"},
    {32831, "KestrelOnlineBanking3.exe"},
    {32776, "\n登录Kestrel网上银行"},
    {32777, "\n开通网上银行服务"},
    {32780, "\nWindows 7系统环境下Tokava操作指南"},
    {105, "\n计算机健康安全检查"},
    {32784, "\n网络设置、代理服务配置"},
    {57665, "\n退出当前应用 "},
    {124, "标准"},
    {125, "自定义..."},
    {252, "Shortcuts"},
    {258, "Outlook Bar"},
    {101, "银行网点"},
    {118, "登录网银"},
    {120, "Tokava证书更新工具"},
    {121, "Kestrel电子银行@微博"},
    {112, "about:blank"},
    {113, "自定义缩放"},
    {116, "取消"},
    {1197, "检测IE......"},
    {1195, "检测微软托管程序运行时...."},
    {1193, "检测补丁..."},
    {126, "检测防病毒软件......"},
    {127, "启动程序......"},
    {133, "系统防火墙关闭"},
    {135, "不正常"},
    {139, "大小"},
    {142, "您安装了如下防病毒软件"},
    {146, "安装"},
    {111, "<Messages></Messages>"},
};

TEST(BuiltInStrings, HaveTheirExactTexts)
{
    const ResourceTable &table = ResourceTable::builtIn();
    for (const auto &c : kStrings) {
        SCOPED_TRACE(c.id);
        // Checked apart from the text, so that a failure tells an absent id from a changed
        // wording.
        EXPECT_TRUE(table.hasString(c.id));
        EXPECT_EQ(table.string(c.id), QString::fromUtf8(c.text));
    }
}

TEST(BuiltInStrings, RepairAddressesAreWebAddresses)
{
    const ResourceTable &table = ResourceTable::builtIn();
    for (int id : {ids::str::BrowserDownloadUrl, ids::str::ProgramDownloadUrl,
                   ids::str::AntivirusDownloadUrl}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(table.string(id).startsWith(QLatin1String("https://")));
    }
}

TEST(BuiltInStrings, MissingIdIsEmptyAndNotFound)
{
    const ResourceTable &table = ResourceTable::builtIn();
    EXPECT_FALSE(table.hasString(4242));
    // An empty result alone is ambiguous, as an entry could hold empty text; hasString and
    // findString tell the two apart.
    EXPECT_TRUE(table.string(4242).isEmpty());
    EXPECT_FALSE(table.findString(4242).has_value());
}

} // namespace

// Each text has an id of its own: a second entry under the same id would
// leave one feature showing another's words.
TEST(BuiltInStrings, EveryIdIsUsedOnce)
{
    // With the variable unset the path starts at "/src", the file normally doesn't open, and the
    // assertion below ends the test.
    QFile file(qEnvironmentVariable("KESTREL_SOURCE_DIR") + QStringLiteral("/src/resources/data/strings.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QString text = QString::fromUtf8(file.readAll());
    QSet<QString> seen;
    QStringList twice;
    // Matches only entries with id as the first attribute, in double quotes and all digits; one
    // written otherwise is not counted.
    for (const QRegularExpressionMatch &match : QRegularExpression(QStringLiteral("<string id=\"(\\d+)\"")).globalMatch(text)) {
        // Must come before the insert, or each id would find itself. An id used three times is
        // listed twice.
        if (seen.contains(match.captured(1)))
            twice.append(match.captured(1));
        seen.insert(match.captured(1));
    }
    // Guards against an empty pass: if the pattern matched nothing, there would be no duplicates
    // to report either.
    EXPECT_GT(seen.size(), 100);
    EXPECT_TRUE(twice.isEmpty()) << twice.join(u' ').toStdString();
}
