#include "HealthFixtures.h"

#include "healthcheck/probes/LinuxAddedRoots.h"
#include "platform/testing/ScriptedCommandRunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <filesystem>

#include <gtest/gtest.h>

namespace {

using UserStore = AddedRootsProbe::UserStore;

enum class Certutil { Lists, Missing, Fails, Killed };

// A system root and a home folder of the test's own.
struct Trees {
    QTemporaryDir root;
    QTemporaryDir home;

    // A certificate file; files with the same `content` hold one certificate.
    void file(const QString &systemPath, QByteArray content = {})
    {
        const QString path = root.filePath(systemPath.mid(1));
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("-----BEGIN CERTIFICATE-----\n" + (content.isEmpty() ? systemPath.toUtf8() : content) + '\n');
    }
    // A link at `systemPath` with `target` written as given: absolute targets
    // name paths of the system under `root`, as they would on a real one.
    void link(const QString &systemPath, const QString &target)
    {
        const QString path = root.filePath(systemPath.mid(1));
        QDir().mkpath(QFileInfo(path).path());
        std::filesystem::create_symlink(target.toStdString(), QFile::encodeName(path).toStdString());
    }
    QString userStore() const { return home.filePath(QStringLiteral(".pki/nssdb")); }
    void makeUserStore(bool withDatabase)
    {
        QDir().mkpath(userStore());
        if (withDatabase) {
            QFile db(QDir(userStore()).filePath(QStringLiteral("cert9.db")));
            ASSERT_TRUE(db.open(QIODevice::WriteOnly));
        }
    }
};

} // namespace

// Only authorities trusted for servers count ("C" in the first field); the
// nickname may hold blanks, run past its column or be Chinese.
TEST(AddedRootsTest, CertutilListingYieldsTheAuthoritiesTrustedForServers)
{
    QFile listing(healthFixture("certutil/list.txt"));
    ASSERT_TRUE(listing.open(QIODevice::ReadOnly));
    EXPECT_EQ(LinuxAddedRoots::trustedServerAuthorities(listing.readAll()),
              (QStringList{QStringLiteral("Acme Inspection CA - Corp"), QStringLiteral("代理根证书"),
                           QStringLiteral("Example Antivirus Web Shield Root Certificate Authority 2024"),
                           QStringLiteral("Old Corp Root CA that nobody remembers adding in the first place")}));
    EXPECT_TRUE(LinuxAddedRoots::trustedServerAuthorities({}).isEmpty());
}

TEST(AddedRootsTest, UserStoreIsAskedThroughCertutilOnlyWhenItHoldsADatabase)
{
    const struct {
        const char *name;
        bool folder;
        bool database;
        Certutil certutil;
        UserStore expected;
        int roots;
        bool asked;
    } cases[] = {
        {"no store", false, false, Certutil::Lists, UserStore::Absent, 0, false},
        {"a folder without a database holds nothing", true, false, Certutil::Missing,
         UserStore::Read, 0, false},
        {"listed", true, true, Certutil::Lists, UserStore::Read, 4, true},
        {"certutil not installed", true, true, Certutil::Missing, UserStore::NoReader, 0, true},
        {"certutil fails", true, true, Certutil::Fails, UserStore::ReadFailed, 0, true},
        {"certutil killed or out of time", true, true, Certutil::Killed, UserStore::ReadFailed, 0, true},
    };
    for (const auto &c : cases) {
        Trees trees;
        if (c.folder)
            trees.makeUserStore(c.database);
        platform::ScriptedCommandRunner commands;
        switch (c.certutil) {
        case Certutil::Lists:
            commands.answerFromFile(QStringLiteral("certutil"), 0, healthFixture("certutil/list.txt"));
            break;
        case Certutil::Missing:
            break;
        case Certutil::Fails:
            commands.answer(QStringLiteral("certutil"), 255, {},
                            "certutil: function failed: SEC_ERROR_BAD_DATABASE: security library: bad database.");
            break;
        case Certutil::Killed:
            commands.crash(QStringLiteral("certutil"));
            break;
        }
        LinuxAddedRoots probe(commands, trees.home.path(), trees.root.path());
        const AddedRootsProbe::Found found = probe.find();
        EXPECT_EQ(found.userStore, c.expected) << c.name;
        EXPECT_EQ(found.userRoots.size(), c.roots) << c.name;
        EXPECT_EQ(found.userStorePath, c.folder ? trees.userStore() : QString()) << c.name;
        EXPECT_TRUE(found.machineRoots.isEmpty()) << c.name;
        // One argument for the database, never a command line for a shell.
        EXPECT_EQ(commands.calls(),
                  c.asked ? QStringList{QStringLiteral("certutil -L -d sql:") + trees.userStore()} : QStringList())
            << c.name;
    }
}

// The distribution's roots live in /usr/share/ca-certificates and are linked
// from /etc/ssl/certs (by name and by hash); what else is there, or under
// /usr/local/share/ca-certificates, was added.
TEST(AddedRootsTest, MachineAdditionsAreWhatLeadsOutsideTheDistributionsRoots)
{
    Trees t;
    const QString certs = QStringLiteral("/etc/ssl/certs/");
    t.file(QStringLiteral("/usr/share/ca-certificates/mozilla/Good_Root.crt"));
    t.link(certs + QStringLiteral("Good_Root.pem"), QStringLiteral("/usr/share/ca-certificates/mozilla/Good_Root.crt"));
    t.link(certs + QStringLiteral("5ad8a5d6.0"), QStringLiteral("Good_Root.pem"));
    // A dangling link to where the distribution's roots were is none either.
    t.link(certs + QStringLiteral("Gone_Root.pem"), QStringLiteral("/usr/share/ca-certificates/mozilla/Gone.crt"));
    t.file(certs + QStringLiteral("ca-certificates.crt"));
    t.link(certs + QStringLiteral("ca-bundle.crt"), QStringLiteral("ca-certificates.crt"));
    QDir().mkpath(t.root.filePath(QStringLiteral("etc/ssl/certs/java")));

    // Added the documented way: the file, its link and its hash link.
    t.file(QStringLiteral("/usr/local/share/ca-certificates/corp/proxy.crt"));
    t.file(QStringLiteral("/usr/local/share/ca-certificates/README.txt"));
    t.link(certs + QStringLiteral("proxy.pem"), QStringLiteral("/usr/local/share/ca-certificates/corp/proxy.crt"));
    t.link(certs + QStringLiteral("a1b2c3d4.0"), QStringLiteral("proxy.pem"));
    // Added the documented way and copied beside its hash link as well.
    t.file(QStringLiteral("/usr/local/share/ca-certificates/egress.crt"), "egress");
    t.file(certs + QStringLiteral("egress.pem"), "egress");
    t.link(certs + QStringLiteral("6f7d0a94.0"), QStringLiteral("egress.pem"));
    // Linked in by hand from elsewhere, through a relative path.
    t.file(QStringLiteral("/opt/scanner/root.pem"));
    t.link(certs + QStringLiteral("f00dcafe.0"), QStringLiteral("../../../opt/scanner/root.pem"));
    // Nothing behind them.
    t.link(certs + QStringLiteral("dangling.pem"), QStringLiteral("/opt/removed.pem"));
    t.link(certs + QStringLiteral("loop.pem"), QStringLiteral("loop.pem"));

    EXPECT_EQ(LinuxAddedRoots::machineAdditions(t.root.path()),
              (QStringList{QStringLiteral("/opt/scanner/root.pem"),
                           QStringLiteral("/usr/local/share/ca-certificates/corp/proxy.crt"),
                           QStringLiteral("/usr/local/share/ca-certificates/egress.crt")}));

    Trees clean;
    clean.file(QStringLiteral("/usr/share/ca-certificates/mozilla/Good_Root.crt"));
    clean.link(certs + QStringLiteral("Good_Root.pem"), QStringLiteral("/usr/share/ca-certificates/mozilla/Good_Root.crt"));
    clean.file(certs + QStringLiteral("ca-certificates.crt"));
    EXPECT_TRUE(LinuxAddedRoots::machineAdditions(clean.root.path()).isEmpty());
    EXPECT_TRUE(LinuxAddedRoots::machineAdditions(healthFixture("no-such-root")).isEmpty());

    platform::ScriptedCommandRunner commands;
    const AddedRootsProbe::Found found = LinuxAddedRoots(commands, t.home.path(), t.root.path()).find();
    EXPECT_EQ(found.machineRoots.size(), 3);
    EXPECT_EQ(found.userStore, UserStore::Absent);
}
