#include "platform/system/DebianSecuritySupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Excerpts of Debian's own lists, as the package debian-security-support
// installs them: Debian 12's (1:12+2026.06.30, a limited list and ended
// lists per release) and Debian 13's (1:13+2026.01.04, one list per release).
QString fixtureFolder(const char *name)
{
    const char *source = std::getenv("KESTREL_SOURCE_DIR");
    return QString::fromLocal8Bit(source ? source : ".") + QStringLiteral("/tests/fixtures/security-support/")
         + QString::fromLatin1(name);
}

// A system root with the lists of `lists` (a fixture folder, or none) and
// etc/debian_version holding `debianVersion` (none when null).
class Root {
public:
    Root(const char *lists, const char *debianVersion)
    {
        const QDir root(m_dir.path());
        root.mkpath(QStringLiteral("etc"));
        root.mkpath(QStringLiteral("usr/share/debian-security-support"));
        if (debianVersion) {
            QFile file(root.filePath(QStringLiteral("etc/debian_version")));
            if (file.open(QIODevice::WriteOnly))
                file.write(debianVersion);
        }
        if (!lists)
            return;
        const QDir from(fixtureFolder(lists));
        for (const QString &name : from.entryList(QDir::Files))
            QFile::copy(from.filePath(name), root.filePath(QStringLiteral("usr/share/debian-security-support/") + name));
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

std::string shown(const platform::SecuritySupport::Support &support)
{
    if (!support.known)
        return "unknown";
    std::string text;
    if (support.limited)
        text += "limited: " + support.limited->toStdString();
    if (support.end) {
        text += text.empty() ? "" : "; ";
        text += "ends " + support.end->date.toString(Qt::ISODate).toStdString() + " after "
              + support.end->lastVersion.toStdString() + ": " + support.end->details.toStdString();
    }
    return text.empty() ? "regular" : text;
}

} // namespace

// The lists are read as Debian's check-support-status reads them: the
// release's own list where the package has one, names matched whole by
// pattern, the first matching line deciding, a name "supported" in full
// exempt from every pattern; the release from etc/debian_version.
TEST(SecuritySupportTest, ReadsDebiansListsForTheReleaseAsItsOwnCheckDoes)
{
    const std::string trusted = "No security support upstream and backports not feasible, only for use on trusted content";
    const struct {
        const char *lists;
        const char *debianVersion;
        const char *source;
        std::string support;
    } cases[] = {
        // Debian 12's package: the engine is limited.
        {"bookworm", "12.11\n", "qt6-webengine", "limited: " + trusted},
        {"bookworm", "12.11\n", "qtwebengine-opensource-src", "limited: " + trusted},
        {"bookworm", "12.11\n", "golang-1.19",
         "limited: See https://www.debian.org/releases/bookworm/amd64/release-notes/ch-information.en.html#golang-static-linking"},
        {"bookworm", "12.11\n", "xgolang", "regular"},
        {"bookworm", "12.11\n", "qt6-webengine-extra", "regular"},
        {"bookworm", "12.11\n", "openssl", "regular"},
        {"bookworm", "12.11\n", "wpewebkit", "ends 2023-05-09 after 2.38.6-1: https://bugs.debian.org/1035794"},
        {"bookworm", "12.11\n", "php-horde-imp",
         "ends 2025-03-22 after 0: https://lists.debian.org/debian-lts/2025/03/msg00012.html; incompatible with PHP8"},
        {"bookworm", "12.11\n", "lxd",
         "ends 2026-06-12 after 5.0.2-5+deb12u6: Security fixes for open vulnerabilities are too complex to be "
         "backported; see: https://bugs.debian.org/1138294"},
        // Another release's ended list is not this one's.
        {"bookworm", "12.11\n", "xen", "regular"},
        {"bookworm", "10.13\n", "xen",
         "ends 2021-08-28 after 4.11.4+107-gef32c7afa2-1: https://xenbits.xen.org/docs/4.11-testing/SUPPORT.html#release-support"},
        // A testing release names no number: the limited list still holds,
        // no ended list can be chosen.
        {"bookworm", "trixie/sid\n", "qt6-webengine", "limited: " + trusted},
        {"bookworm", "trixie/sid\n", "wpewebkit", "regular"},
        {"bookworm", nullptr, "qt6-webengine", "limited: " + trusted},
        // Debian 13's package, one list per release: it does not name Qt 6's
        // engine.
        {"trixie", "13.8\n", "qt6-webengine", "regular"},
        {"trixie", "13.8\n", "qtwebengine-opensource-src", "limited: " + trusted},
        {"trixie", "13.8\n", "wpewebkit",
         "ends 2026-01-04 after 2.38.6-1: wpewebkit is generally unsupported from bookworm onwards, see #1118273, "
         "#1035997 and #1035794"},
        {"trixie", "13.8\n", "rust-sequoia-sqv", "regular"},
        {"trixie", "13.8\n", "rust-clap", "limited: See https://www.debian.org/releases/trixie/release-notes/issues.en.html#go-and-rust-based-packages"},
        {"trixie", "13.8\n", "ckeditor3", "regular"},
        {"trixie", "12.11\n", "ckeditor3",
         "ends 2025-04-04 after 3.6.6.1+dfsg-7: Only present as a build dependency for virtuoso-opensource, no "
         "updates will be issued"},
        // Without the release's list nothing is known.
        {"trixie", "14.0\n", "qt6-webengine", "unknown"},
        {"trixie", "trixie/sid\n", "qt6-webengine", "unknown"},
        {"trixie", nullptr, "qt6-webengine", "unknown"},
        {nullptr, "12.11\n", "qt6-webengine", "unknown"},
    };
    for (const auto &c : cases) {
        const Root root(c.lists, c.debianVersion);
        const std::string where = std::string(c.lists ? c.lists : "no lists") + " on "
                                + (c.debianVersion ? QByteArray(c.debianVersion).trimmed().toStdString() : "no release")
                                + ", " + c.source;
        EXPECT_EQ(shown(platform::DebianSecuritySupport(root.path()).read(QString::fromLatin1(c.source))), c.support)
            << where;
    }
}

// Lines the lists' own tool would read differently, or not at all.
TEST(SecuritySupportTest, OddLinesOfTheListsAreReadSafely)
{
    using platform::DebianSecuritySupport;
    const struct {
        const char *list;
        const char *source;
        std::string support;
    } releaseLists[] = {
        {"  # qt6-webengine  limited  a comment after blanks\n", "qt6-webengine", "regular"},
        {"qt6-webengine limited\n", "qt6-webengine", "limited: "},
        {"qt6-webengine\tlimited\tTabs  and  spaces   inside stay\r\n", "qt6-webengine",
         "limited: Tabs  and  spaces   inside stay"},
        {"qt6-webengine  non-supported  6.4.2  2026-13-40  a day that is none\n", "qt6-webengine",
         "ends  after 6.4.2: a day that is none"},
        {"qt6-webengine  maybe  a status no tool knows\n", "qt6-webengine", "regular"},
        {"qt6-webengine  limited  first\nqt6-webengine  non-supported  1  2020-01-01  second\n", "qt6-webengine",
         "limited: first"},
        {"qt6-webengine  supported  in full\nqt6.*  limited  pattern\n", "qt6-webengine", "regular"},
        {"qt6-webengine  limited  the name's pattern names no other\n", "qt6-webenginecore", "regular"},
        {"qt6-web[engine  limited  no pattern: the plain name\n", "qt6-web[engine", "limited: no pattern: the plain name"},
        {"", "qt6-webengine", "regular"},
    };
    for (const auto &c : releaseLists)
        EXPECT_EQ(shown(DebianSecuritySupport::fromReleaseList(c.list, QString::fromLatin1(c.source))), c.support)
            << c.list;

    EXPECT_EQ(shown(DebianSecuritySupport::fromLimitedAndEnded("qt6-webengine\n", std::nullopt,
                                                               QStringLiteral("qt6-webengine"))),
              "limited: ");
    EXPECT_EQ(shown(DebianSecuritySupport::fromLimitedAndEnded(
                  "qt6-webengine  trusted content only\n", QByteArray("qt6-.*  6.4.2  2026-06-12  ended\n"),
                  QStringLiteral("qt6-webengine"))),
              "limited: trusted content only; ends 2026-06-12 after 6.4.2: ended");

    const std::pair<const char *, int> releases[] = {
        {"12.11\n", 12}, {"13.0", 13}, {"11.9\nsomething else\n", 11}, {"trixie/sid\n", 0}, {"", 0}, {"-3.1", 0},
        {"bookworm\n", 0},
    };
    for (const auto &[text, release] : releases)
        EXPECT_EQ(DebianSecuritySupport::releaseOf(text), release) << text;
}
