/*
 * Runs the query for missing security updates against scripted apt-get output and small directory
 * trees that stand for the file system root. Each test scripts an answer, lets query() run it with
 * standard output captured, and checks the count, the records and the printed error line. A query
 * that failed outright and one that found nothing both return 0, so the printed line is what tells
 * them apart. The last test changes a package state of its own to see when an earlier answer is
 * used again.
 */
#include "HealthFixtures.h"

#include "healthcheck/probes/CHotfixesInfoWUA.h"
#include "platform/testing/ScriptedCommandRunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct QueryRun {
    int count;
    std::string printed;
};

// Ends the capture in the same call that began it; Google Test allows only one capture of standard
// output at a time.
QueryRun query(CHotfixesInfoWUA &patches)
{
    testing::internal::CaptureStdout();
    const int count = patches.QueryMissingSecurityUpdates();
    return {count, testing::internal::GetCapturedStdout()};
}

} // namespace

TEST(PatchQueryTest, OnlyInstalledPackagesWithASecurityOriginInOutputOrder)
{
    platform::ScriptedCommandRunner apt;
    apt.answerFromFile(QStringLiteral("apt-get"), 0, healthFixture("apt/security.txt"));
    CHotfixesInfoWUA patches(apt, healthFixture("without-clamav"));
    const QueryRun run = query(patches);
    EXPECT_EQ(run.count, 3);
    EXPECT_EQ(run.printed, "");
    // Offline and read-only: a simulation, never a real upgrade or download.
    ASSERT_EQ(apt.calls().size(), 1);
    // The space after -s makes sure that it is an argument of its own and the first one.
    EXPECT_TRUE(apt.calls()[0].startsWith(QStringLiteral("apt-get -s "))) << apt.calls()[0].toStdString();
    EXPECT_FALSE(apt.calls()[0].contains(QStringLiteral("update")));

    // For the first record the version ending in u3 gives way to the one ending in u4: title and
    // bulletinNumber carry the new version, kbNumber the old one. The address names the source
    // package, so bsdutils leads to util-linux and libssl3 to openssl.
    const auto &r = patches.records();
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].bulletinNumber, QStringLiteral("oldstable-security 1:2.38.1-5+deb12u4"));
    EXPECT_EQ(r[0].title, QStringLiteral("bsdutils 1:2.38.1-5+deb12u4"));
    EXPECT_EQ(r[0].description, QStringLiteral("basic utilities from 4.4BSD-Lite"));
    EXPECT_EQ(r[0].kbNumber, QStringLiteral("1:2.38.1-5+deb12u3"));
    EXPECT_EQ(r[0].infoAddress,
              QStringLiteral("https://security-tracker.debian.org/tracker/source-package/util-linux"));
    EXPECT_EQ(r[1].title, QStringLiteral("libssl3 3.0.17-1~deb12u3"));
    EXPECT_EQ(r[1].infoAddress, QStringLiteral("https://security-tracker.debian.org/tracker/source-package/openssl"));
    EXPECT_EQ(r[2].title, QStringLiteral("libgcrypt20 1.10.1-3+deb12u1")); // security among several origins

    // A second query replaces the records.
    EXPECT_EQ(query(patches).count, 3);
    // Still 3 and not 6: records are not added to those of the query before.
    EXPECT_EQ(patches.records().size(), 3);
}

TEST(PatchQueryTest, NoneOrdinaryOnlyAndFailures)
{
    struct Case {
        const char *name;
        const char *output;     // fixture, nullptr: apt-get not installed
        int exitCode;
        // Fixture directory used as the file system root; the package database is looked for below
        // it.
        const char *root;
        int count;
        std::string printed;
    };
    // The ret value of the failed simulation is the exit code in hexadecimal: 100 is printed as
    // 64. A malformed line ends the reading with an error, but the one record read before it is
    // kept and counted.
    const Case cases[] = {
        {"nothing pending", "apt/none.txt", 0, "without-clamav", 0, ""},
        {"ordinary updates only", "apt/ordinary-only.txt", 0, "without-clamav", 0, ""},
        {"simulation fails", "apt/failure.txt", 100, "without-clamav", 0, "Error:-4, ret = 64\n"},
        {"no package manager", nullptr, 0, "without-clamav", 0, "Error:-1, ret = 0\n"},
        {"no package database", "apt/security.txt", 0, "no-such-root", 0, "Error:-2, ret = 0\n"},
        {"bad line keeps the records before it", "apt/malformed.txt", 0, "without-clamav", 1, "Error:-6, ret = 3\n"},
    };
    for (const Case &c : cases) {
        platform::ScriptedCommandRunner apt;
        // With no answer scripted, the runner behaves as if the command were not installed.
        if (c.output)
            apt.answerFromFile(QStringLiteral("apt-get"), c.exitCode, healthFixture(c.output));
        CHotfixesInfoWUA patches(apt, healthFixture(c.root));
        const QueryRun run = query(patches);
        EXPECT_EQ(run.count, c.count) << c.name;
        // The returned count and the number of records have to agree, also after an error.
        EXPECT_EQ(patches.records().size(), c.count) << c.name;
        EXPECT_EQ(run.printed, c.printed) << c.name;
    }
}

TEST(PatchQueryTest, InformationAddressOnlyForPlainPackageNames)
{
    // The origin decides the site and the package name becomes part of the path, so a name with
    // slashes or a question mark gives no address at all. An origin that is not known gives none
    // either.
    EXPECT_EQ(CHotfixesInfoWUA::infoAddress(QStringLiteral("Debian-Security"), QStringLiteral("glibc")),
              QStringLiteral("https://security-tracker.debian.org/tracker/source-package/glibc"));
    EXPECT_EQ(CHotfixesInfoWUA::infoAddress(QStringLiteral("Ubuntu"), QStringLiteral("openssl")),
              QStringLiteral("https://launchpad.net/ubuntu/+source/openssl/+changelog"));
    EXPECT_EQ(CHotfixesInfoWUA::infoAddress(QStringLiteral("Elsewhere"), QStringLiteral("openssl")), QString());
    EXPECT_EQ(CHotfixesInfoWUA::infoAddress(QStringLiteral("Debian"), QStringLiteral("x/../../evil?a=b")), QString());
    EXPECT_EQ(CHotfixesInfoWUA::infoAddress(QStringLiteral("Debian"), QString()), QString());
}

TEST(PatchQueryTest, AsksAgainOnlyWhenThePackageStateChanged)
{
    // A root of its own, because the test changes the package state and must leave the shared
    // fixtures alone.
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("var/lib/dpkg")));
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("var/lib/apt/lists")));
    const QString status = root.filePath(QStringLiteral("var/lib/dpkg/status"));
    ASSERT_TRUE(QFile::copy(healthFixture("without-clamav/var/lib/dpkg/status"), status));
    platform::ScriptedCommandRunner apt;
    apt.answerFromFile(QStringLiteral("apt-get"), 100, healthFixture("apt/failure.txt"));
    CHotfixesInfoWUA patches(apt, root.path());

    EXPECT_EQ(query(patches).count, 0);
    // The package state is the same as before, so only the failure of the first answer can cause
    // this second call.
    apt.answerFromFile(QStringLiteral("apt-get"), 0, healthFixture("apt/security.txt"));
    EXPECT_EQ(query(patches).count, 3) << "a failed answer is never reused";
    EXPECT_EQ(query(patches).count, 3);
    // Three queries but two calls: the failed one and the successful one, whose result also served
    // the third query.
    EXPECT_EQ(apt.calls().size(), 2) << "unchanged state: the last answer stands";

    QFile list(root.filePath(QStringLiteral("var/lib/apt/lists/security_Packages")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("Package: x\n");
    // Closing writes the buffered text out, so the new file is complete before the next query
    // looks at the lists.
    list.close();
    // A different answer from before, so a result wrongly used again would show up as 3 instead of
    // 0.
    apt.answerFromFile(QStringLiteral("apt-get"), 0, healthFixture("apt/none.txt"));
    EXPECT_EQ(query(patches).count, 0) << "new package lists: asked again";
    EXPECT_EQ(apt.calls().size(), 3);
}
