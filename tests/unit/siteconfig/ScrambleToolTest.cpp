// The scrambler tool, run as the build runs it.
#include "core/SiteLinks.h"
#include "core/AppData.h"
#include "siteconfig/DescrambleText.h"
#include "siteconfig/SiteConfigXml.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <sys/stat.h>

namespace {

// The default exit code of -1 stands for a run that did not start, did not finish in time or
// crashed. It differs from the 0, 1 and 2 that the tests expect, so such a run fails the
// comparison instead of passing as a refusal.
struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the tool once to its end and collects both output streams. Input goes in only after the
// start has succeeded, and each wait is limited to 60 seconds, so a hanging tool fails its test
// instead of blocking the suite.
ToolRun runTool(const QStringList &args, const QByteArray &input = {})
{
    QProcess tool;
    tool.start(QStringLiteral(KV_SCRAMBLE_TOOL), args);
    if (!tool.waitForStarted(60000))
        return {};
    tool.write(input);
    // Closing the channel gives the tool its end of input, also when the input is empty. Without
    // it, a command that reads standard input to the end would wait until the timeout.
    tool.closeWriteChannel();
    if (!tool.waitForFinished(60000))
        return {};
    // The exit code means nothing after a crash, so only a normal exit passes it on.
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            tool.readAllStandardOutput(), tool.readAllStandardError()};
}

// Every key, each with an address under http://h/.
QByteArray fullLinks(const QByteArray &loginValue = "http://h/a?x=1-ampy=2")
{
    QByteArray xml = "<links>";
    for (const auto key : SiteLinks::keyNames) {
        const QByteArray name = QStringView(key.data(), qsizetype(key.size())).toLatin1();
        xml += "<link key=\"" + name + "\">" + (name == "LOGIN" ? loginValue : "http://h/" + name) + "</link>";
    }
    return xml + "</links>";
}

const QByteArray kPages = R"(<pages><page name="login" link="LOGIN"/></pages>)";

// GoogleTest builds a new fixture for each test, so every test has its own empty folder, which is
// deleted with its files when the test ends. Cases looped over within one test share the folder,
// and files left by one case are still there for the next.
class ScrambleTool : public ::testing::Test {
protected:
    // Writes the content over any earlier file of that name and returns the full path for the
    // tool's arguments. The file is closed on return, so the content is on disk before the tool is
    // started.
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
    // Scrambling reads from a file here and unscrambling from standard input, so the test covers
    // both ways in.
    const ToolRun scrambled = runTool({QStringLiteral("scramble"), write("plain.bin", plain)});
    ASSERT_EQ(scrambled.exitCode, 0) << scrambled.err.toStdString();
    // Trimming can only remove white space around the result, since the scrambled text itself
    // consists of capital letters.
    EXPECT_EQ(scrambled.out.trimmed(), ScrambleText(QString::fromLatin1(plain))->toLatin1());

    // The output goes back untrimmed, so unscrambling has to accept whatever white space the
    // scrambling command put around its letters.
    const ToolRun descrambled = runTool({QStringLiteral("descramble")}, scrambled.out);
    ASSERT_EQ(descrambled.exitCode, 0) << descrambled.err.toStdString();
    EXPECT_EQ(descrambled.out, plain);
}

TEST_F(ScrambleTool, RefusesInputItCannotRepresent)
{
    // "<a>" fills offsets 0 to 2, so the first byte of the UTF-8 character, 0xE7, is reported at
    // offset 3.
    const ToolRun wide = runTool({QStringLiteral("scramble")}, QByteArray("<a>\xE7\x99\xBB</a>"));
    EXPECT_EQ(wide.exitCode, 1);
    EXPECT_TRUE(wide.err.contains("byte 0xE7 at offset 3")) << wide.err.toStdString();

    // "A" and "B" are valid at offsets 0 and 1; the lower-case "c" at offset 2 is the first
    // character refused.
    const ToolRun notLetters = runTool({QStringLiteral("descramble")}, "ABcd");
    EXPECT_EQ(notLetters.exitCode, 1);
    EXPECT_TRUE(notLetters.err.contains("offset 2")) << notLetters.err.toStdString();
}

TEST_F(ScrambleTool, BadUsageExitsWithTwoAndExplains)
{
    // Wrong arguments give 2, while input that is refused gives 1. The test creates none of the
    // files it names, so the answer must come from the arguments alone.
    const QList<QStringList> cases{
        {},
        {QStringLiteral("rot13")},
        {QStringLiteral("scramble"), QStringLiteral("a"), QStringLiteral("b")},
        {QStringLiteral("table"), QStringLiteral("--links"), QStringLiteral("l.xml")},
        {QStringLiteral("table"), QStringLiteral("--links"), QStringLiteral("l"), QStringLiteral("--whitelist"),
         QStringLiteral("w"), QStringLiteral("--out")},
        // The page table is always checked, and check writes nothing.
        {QStringLiteral("table"), QStringLiteral("--links"), QStringLiteral("l"), QStringLiteral("--whitelist"),
         QStringLiteral("w"), QStringLiteral("--out"), QStringLiteral("o")},
        {QStringLiteral("check"), QStringLiteral("--links"), QStringLiteral("l"), QStringLiteral("--whitelist"),
         QStringLiteral("w"), QStringLiteral("--pages"), QStringLiteral("p"), QStringLiteral("--out"),
         QStringLiteral("o")},
    };
    for (const QStringList &args : cases) {
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(run.err.startsWith("usage:")) << args.join(' ').toStdString();
    }
}

TEST_F(ScrambleTool, TableHoldsBothConfigurationsScrambled)
{
    const QByteArray links = fullLinks();
    const QByteArray whitelist = R"(<whitelist><url>^http://h/</url>)"
                                 R"(<pins host="h" expires="9999-12-31">)"
                                 R"(<pin>BhdZ2NJHY0hDL/gGhDgb9N3C4cPOPHZkgeeHObbDS7c=</pin>)"
                                 R"(<pin backup="true">Di6ZRsQhikGGBjUqjtFktL5RN33c0tkXwWGyBu1gCb8=</pin>)"
                                 R"(</pins></whitelist>)";
    // An earlier table that others could read: the new one is the owner's only.
    const QString out = write("strings.xml", "old");
    // Set explicitly, so that the starting mode does not depend on the umask. A tool that merely
    // rewrote the existing file would leave it at 0644 and fail the check below.
    ASSERT_EQ(::chmod(QFile::encodeName(out).constData(), 0644), 0);
    const ToolRun run = runTool({QStringLiteral("table"), QStringLiteral("--links"), write("l.xml", links),
                             QStringLiteral("--whitelist"), write("w.xml", whitelist),
                             QStringLiteral("--pages"), write("p.xml", kPages),
                             QStringLiteral("--out"), out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(out).constData(), &status), 0);
    // The mask drops the file type but keeps the set-user-ID, set-group-ID and sticky bits, so
    // none of those may be set either.
    EXPECT_EQ(status.st_mode & 07777, 0600u);

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(out.toLocal8Bit().constData()));
    const auto table = doc.child("stringtable");
    // Finds a string by its id and unscrambles it with the program's own function. An unknown id
    // gives an empty node in pugixml and so an empty text, which fails the comparisons below
    // without a crash.
    const auto text = [&](const char *id) {
        return DescrambleText(QString::fromLatin1(
            table.find_child_by_attribute("string", "id", id).child_value()));
    };
    // Compares the complete text, so the table must carry the file's content unchanged, not just
    // equivalent XML.
    EXPECT_EQ(text("107"), QString::fromLatin1(links));
    EXPECT_EQ(text("117"), QString::fromLatin1(whitelist));
    // The pins come along with the whitelist and read as the program reads them.
    AppData app;
    LoadWhitelistFromXml(app, text("117"));
    ASSERT_EQ(app.pins.size(), 1u);
    EXPECT_EQ(app.pins[0].host, "h");
    EXPECT_EQ(app.pins[0].pins.size(), 2u);
}

TEST_F(ScrambleTool, TableRefusesAConfigurationTheProgramWouldNotReadFully)
{
    const QByteArray links = fullLinks();
    QByteArray tooMany = "<w>";
    for (int i = 0; i < 21; ++i)
        tooMany += "<u>^x</u>";
    tooMany += "</w>";
    // Each case spoils one thing and keeps the rest usable, so the message shows which check
    // refused it. In the foreign address case the pattern admits every other link, which leaves
    // LOGIN as the one to be named.
    const struct {
        QByteArray links, whitelist, message;
    } cases[] = {
        {"<links><link key='LOGIN'>", "<w><u>^x</u></w>", "l.xml: not well-formed"},
        {"<links><link>http://h/</link></links>", "<w><u>^x</u></w>", "has no key attribute"},
        {links, "<w><u>^x</u><u></u></w>", "pattern 1 is empty"},
        {links, tooMany, "21 patterns"},
        {links, "<!-- none -->", "no root element"},
        {fullLinks("https://foreign/"), "<w><u>^http://h/</u></w>", "no pattern admits \"https://foreign/\" (key LOGIN"},
        {links, R"(<w><u>^http://h/</u><pins host="h" expires="9999-12-31"><pin>x</pin></pins></w>)",
         "pins 0 for h:443 has pin 0 \"x\", which is not the base64 of a SHA-256"},
    };
    for (const auto &c : cases) {
        const QString out = dir.filePath(QStringLiteral("strings.xml"));
        // Each case starts without a table, so a file found afterwards can only have been written
        // by the refused run.
        QFile::remove(out);
        const ToolRun run = runTool({QStringLiteral("table"), QStringLiteral("--links"), write("l.xml", c.links),
                                 QStringLiteral("--whitelist"), write("w.xml", c.whitelist),
                                 QStringLiteral("--pages"), write("p.xml", kPages),
                                 QStringLiteral("--out"), out});
        EXPECT_EQ(run.exitCode, 1) << c.message.toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(out)) << c.message.toStdString();
    }
}

// Both commands print one line per finding; a warning lets the build go on,
// an error stops it before anything is written.
TEST_F(ScrambleTool, CheckAndTableReportFindingsByLine)
{
    // The order matters: the clean and warning cases leave a table behind, and the error case
    // after them must make it disappear.
    const struct {
        const char *name;
        QByteArray whitelist;
        int exitCode;
        QByteArray line; // a whole line of the check's output
    } cases[] = {
        {"clean", "<w><u>^http://h/</u></w>", 0, "no findings"},
        {"warning", "<w><u>http://h/</u></w>", 0, "warning: %1: pattern 0 \"http://h/\" is not anchored"},
        {"error", "<w><u>^http://h/</u><u>^(</u></w>", 1, "error: %1: pattern 1 \"^(\" does not compile"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList files{QStringLiteral("--links"), write("l.xml", fullLinks()), QStringLiteral("--whitelist"),
                                write("w.xml", c.whitelist), QStringLiteral("--pages"), write("p.xml", kPages)};
        // The message names the file by the path given on the command line, which differs from run
        // to run, so it is filled in here for %1.
        const QByteArray expected = QString::fromLatin1(c.line).arg(dir.filePath("w.xml")).toLocal8Bit();
        // The expected text has to begin a line, so a match in the middle of another message does
        // not count. More text may follow it on the same line.
        const auto hasLine = [&](const QByteArray &output) {
            for (const QByteArray &line : output.split('\n')) {
                if (line.startsWith(expected))
                    return true;
            }
            return false;
        };

        const ToolRun check = runTool(QStringList{QStringLiteral("check")} + files);
        EXPECT_EQ(check.exitCode, c.exitCode) << check.out.toStdString();
        EXPECT_TRUE(hasLine(check.out)) << check.out.toStdString();

        // Not removed between cases: an error also takes away the table an
        // earlier, clean run wrote.
        const QString out = dir.filePath(QStringLiteral("strings.xml"));
        const ToolRun table = runTool(QStringList{QStringLiteral("table")} + files
                                      + QStringList{QStringLiteral("--out"), out});
        EXPECT_EQ(table.exitCode, c.exitCode) << table.err.toStdString();
        EXPECT_EQ(QFile::exists(out), c.exitCode == 0);
        // The first letter of the expected line tells a warning from the clean case. A warning
        // must appear on the error stream although the run succeeds; for the clean case nothing is
        // required of that stream.
        if (c.exitCode != 0 || c.line[0] == 'w') {
            EXPECT_TRUE(hasLine(table.err)) << table.err.toStdString();
        }
    }
}

// The build keeps the table's findings in a file that every build prints; a
// strict build refuses a configuration with warnings, as one with errors.
TEST_F(ScrambleTool, FindingsGoToTheirFileAndAStrictRunRefusesWarnings)
{
    // The same two whitelists run with and without the strict option, so only the warning's exit
    // code may change, from 0 to 1. The strict warning comes last, when the run before it has left
    // a table that the refusal must remove.
    const struct {
        const char *name;
        QByteArray whitelist;
        bool strict;
        int exitCode;
        QByteArray findingsStart; // the findings file's beginning
    } cases[] = {
        {"clean", "<w><u>^http://h/</u></w>", false, 0, ""},
        {"clean, strict", "<w><u>^http://h/</u></w>", true, 0, ""},
        {"warning", "<w><u>http://h/</u></w>", false, 0, "warning: "},
        {"warning, strict", "<w><u>http://h/</u></w>", true, 1, "warning: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = dir.filePath(QStringLiteral("strings.xml"));
        const QString findings = dir.filePath(QStringLiteral("findings.txt"));
        QStringList files{QStringLiteral("--links"), write("l.xml", fullLinks()), QStringLiteral("--whitelist"),
                          write("w.xml", c.whitelist), QStringLiteral("--pages"), write("p.xml", kPages)};
        if (c.strict)
            files.append(QStringLiteral("--strict"));

        const ToolRun table = runTool(QStringList{QStringLiteral("table")} + files
                                      + QStringList{QStringLiteral("--out"), out, QStringLiteral("--findings"), findings});
        EXPECT_EQ(table.exitCode, c.exitCode) << table.err.toStdString();
        EXPECT_EQ(QFile::exists(out), c.exitCode == 0);
        QFile file(findings);
        // The findings file must exist even when there is nothing to report, so a clean run has to
        // write an empty one.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray recorded = file.readAll();
        EXPECT_TRUE(recorded.startsWith(c.findingsStart)) << recorded.toStdString();
        // Every text starts with the empty string, so the check above proves nothing for a clean
        // run; this one requires the file to be really empty.
        EXPECT_EQ(recorded.isEmpty(), c.findingsStart.isEmpty()) << recorded.toStdString();
        // Printed by the table itself only when it refuses; else by the build.
        if (c.exitCode == 0) {
            EXPECT_TRUE(table.err.isEmpty()) << table.err.toStdString();
        } else {
            // On refusal the error stream repeats the findings file word for word first, and the
            // reason for stopping comes as well.
            EXPECT_TRUE(table.err.startsWith(recorded)) << table.err.toStdString();
            EXPECT_TRUE(table.err.contains("warnings are fatal")) << table.err.toStdString();
        }

        // The strict option is in the shared arguments, so the check has to reach the same verdict
        // as the table command.
        const ToolRun check = runTool(QStringList{QStringLiteral("check")} + files);
        EXPECT_EQ(check.exitCode, c.exitCode) << check.out.toStdString();
    }
}

// The build checks copies; the maintainer reads the names of the originals.
TEST_F(ScrambleTool, FindingsNameTheSourceFolderWhenGivenOne)
{
    // The files are read from the temporary folder, but the message joins the given source folder
    // with the bare file name, w.xml. The test does not create that source folder.
    const ToolRun check = runTool({QStringLiteral("check"), QStringLiteral("--links"), write("l.xml", fullLinks()),
                                   QStringLiteral("--whitelist"), write("w.xml", "<w><u>http://h/</u></w>"),
                                   QStringLiteral("--pages"), write("p.xml", kPages), QStringLiteral("--source"),
                                   QStringLiteral("/srv/bank/site")});
    EXPECT_EQ(check.exitCode, 0);
    EXPECT_TRUE(check.out.startsWith("warning: /srv/bank/site/w.xml: pattern 0")) << check.out.toStdString();
}

} // namespace
