#include "platform/system/OsReleaseFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// System roots under tests/fixtures/os-release.
QString fixtureRoot(const char *name)
{
    const char *source = std::getenv("KESTREL_SOURCE_DIR");
    return QString::fromLocal8Bit(source ? source : ".") + QStringLiteral("/tests/fixtures/os-release/")
         + QString::fromLatin1(name);
}

std::string shown(const std::optional<platform::SystemRelease::Release> &release)
{
    if (!release)
        return "nothing";
    return (release->id + u'/' + release->versionId + u'/' + release->codename).toStdString();
}

} // namespace

// etc/os-release first, usr/lib/os-release where it cannot be read, nothing
// where neither can; a hand-edited file gives what the shell would read.
TEST(OsReleaseTest, ReleaseFromTheFilesUnderTheRoot)
{
    const struct {
        const char *root;
        const char *release;   // id/version/codename, or "nothing"
    } cases[] = {
        {"bookworm", "debian/12/bookworm"},
        {"trixie-usr-lib", "debian/13/trixie"},
        {"etc-first", "debian/12/bookworm"},
        {"garbled", "debian/12/book worm"},
        {"no-such-root", "nothing"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shown(platform::OsReleaseFile(fixtureRoot(c.root)).read()), c.release) << c.root;

    // etc/os-release is usually a link; one that leads outside the root (an
    // absolute link, read under another root) does not resolve there.
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("etc")));
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("usr/lib")));
    ASSERT_TRUE(QFile::copy(fixtureRoot("trixie-usr-lib/usr/lib/os-release"), root.filePath(QStringLiteral("usr/lib/os-release"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("/nonexistent-kestrel-root/usr/lib/os-release"),
                            root.filePath(QStringLiteral("etc/os-release"))));
    EXPECT_EQ(shown(platform::OsReleaseFile(root.path()).read()), "debian/13/trixie");
}

TEST(OsReleaseTest, ValuesAreUnquotedAsTheShellDoesAndBrokenLinesSkipped)
{
    QFile file(fixtureRoot("garbled/etc/os-release"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QHash<QString, QString> fields = platform::OsReleaseFile::parse(file.readAll());
    EXPECT_EQ(fields.value(QStringLiteral("PRETTY_NAME")), QStringLiteral(R"(Debian "GNU/Linux" 12 $HOME `x` \ \n)"));
    EXPECT_EQ(fields.value(QStringLiteral("NAME")), QStringLiteral(R"(Debian \ GNU)")) << "nothing escapes in single quotes";
    EXPECT_EQ(fields.value(QStringLiteral("VERSION_ID")), QStringLiteral("12")) << "the open quote's line is skipped";
    EXPECT_EQ(fields.value(QStringLiteral("ID")), QStringLiteral("debian")) << "the later assignment counts";
    EXPECT_FALSE(fields.contains(QStringLiteral("VARIANT"))) << "a space outside quotes";
    EXPECT_EQ(fields.size(), 5) << QStringList(fields.keys()).join(u' ').toStdString();
}
