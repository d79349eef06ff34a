// The scrambler tool, run as the build runs it.
#include "siteconfig/DescrambleText.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pugixml.hpp>

namespace {

struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

ToolRun runTool(const QStringList &args, const QByteArray &input = {})
{
    QProcess tool;
    tool.start(QStringLiteral(KV_SCRAMBLE_TOOL), args);
    if (!tool.waitForStarted(60000))
        return {};
    tool.write(input);
    tool.closeWriteChannel();
    if (!tool.waitForFinished(60000))
        return {};
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            tool.readAllStandardOutput(), tool.readAllStandardError()};
}

class ScrambleTool : public ::testing::Test {
protected:
    QString write(const QString &name, const QByteArray &content)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    }
    QTemporaryDir dir;
};

TEST_F(ScrambleTool, RoundTripsBytesAndAgreesWithTheProgramsKey)
{
    QByteArray plain;
    for (int byte = 0; byte < 128; ++byte)
        plain.append(char(byte));
    const ToolRun scrambled = runTool({QStringLiteral("scramble"), write("plain.bin", plain)});
    ASSERT_EQ(scrambled.exitCode, 0) << scrambled.err.toStdString();
    EXPECT_EQ(scrambled.out.trimmed(), ScrambleText(QString::fromLatin1(plain))->toLatin1());

    const ToolRun descrambled = runTool({QStringLiteral("descramble")}, scrambled.out);
    ASSERT_EQ(descrambled.exitCode, 0) << descrambled.err.toStdString();
    EXPECT_EQ(descrambled.out, plain);
}

TEST_F(ScrambleTool, RefusesInputItCannotRepresent)
{
    const ToolRun wide = runTool({QStringLiteral("scramble")}, QByteArray("<a>\xE7\x99\xBB</a>"));
    EXPECT_EQ(wide.exitCode, 1);
    EXPECT_TRUE(wide.err.contains("byte 0xE7 at offset 3")) << wide.err.toStdString();

    const ToolRun notLetters = runTool({QStringLiteral("descramble")}, "ABcd");
    EXPECT_EQ(notLetters.exitCode, 1);
    EXPECT_TRUE(notLetters.err.contains("offset 2")) << notLetters.err.toStdString();
}

TEST_F(ScrambleTool, BadUsageExitsWithTwoAndExplains)
{
    const QList<QStringList> cases{
        {},
        {QStringLiteral("rot13")},
        {QStringLiteral("scramble"), QStringLiteral("a"), QStringLiteral("b")},
        {QStringLiteral("table"), QStringLiteral("--links"), QStringLiteral("l.xml")},
        {QStringLiteral("table"), QStringLiteral("--links"), QStringLiteral("l"), QStringLiteral("--whitelist"),
         QStringLiteral("w"), QStringLiteral("--out")},
    };
    for (const QStringList &args : cases) {
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(run.err.startsWith("usage:")) << args.join(' ').toStdString();
    }
}

TEST_F(ScrambleTool, TableHoldsBothConfigurationsScrambled)
{
    const QByteArray links = R"(<links><link key="LOGIN">http://h/a?x=1-ampy=2</link></links>)";
    const QByteArray whitelist = R"(<whitelist><url>^http://h/</url></whitelist>)";
    const QString out = dir.filePath(QStringLiteral("strings.xml"));
    const ToolRun run = runTool({QStringLiteral("table"), QStringLiteral("--links"), write("l.xml", links),
                             QStringLiteral("--whitelist"), write("w.xml", whitelist),
                             QStringLiteral("--out"), out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(out.toLocal8Bit().constData()));
    const auto table = doc.child("stringtable");
    const auto text = [&](const char *id) {
        return DescrambleText(QString::fromLatin1(
            table.find_child_by_attribute("string", "id", id).child_value()));
    };
    EXPECT_EQ(text("107"), QString::fromLatin1(links));
    EXPECT_EQ(text("117"), QString::fromLatin1(whitelist));
}

TEST_F(ScrambleTool, TableRefusesAConfigurationTheProgramWouldNotReadFully)
{
    const QByteArray links = R"(<links><link key="LOGIN">http://h/</link></links>)";
    QByteArray tooMany = "<w>";
    for (int i = 0; i < 21; ++i)
        tooMany += "<u>^x</u>";
    tooMany += "</w>";
    const struct {
        QByteArray links, whitelist, message;
    } cases[] = {
        {"<links><link key='LOGIN'>", "<w><u>^x</u></w>", "l.xml: not well-formed"},
        {"<links><link>http://h/</link></links>", "<w><u>^x</u></w>", "has no key attribute"},
        {links, "<w><u>^x</u><u></u></w>", "pattern 1 is empty"},
        {links, tooMany, "21 patterns"},
        {links, "<!-- none -->", "no root element"},
    };
    for (const auto &c : cases) {
        const QString out = dir.filePath(QStringLiteral("strings.xml"));
        QFile::remove(out);
        const ToolRun run = runTool({QStringLiteral("table"), QStringLiteral("--links"), write("l.xml", c.links),
                                 QStringLiteral("--whitelist"), write("w.xml", c.whitelist),
                                 QStringLiteral("--out"), out});
        EXPECT_EQ(run.exitCode, 1) << c.message.toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(out)) << c.message.toStdString();
    }
}

} // namespace
