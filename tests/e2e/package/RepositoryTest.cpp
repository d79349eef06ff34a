// The bank's package repository, judged by what apt does with it. The
// publishing script fills a repository folder with throwaway keys and small
// packages named like the program's; apt runs on a configuration of its own
// (its own sources, lists, caches and a dpkg status with the program at 1.0),
// so nothing of this machine is read or changed. Only what the bank's key
// signed may reach the customer: another key's repository, an index changed
// after signing and a package whose bytes differ from the index are refused.
#include "ToolRun.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Keys from makeKey and packages from makePackage go through publish, which runs the real
// publishing script. The folder it fills is then inspected directly, checked with gpgv, or handed
// to ThrowawayApt as a file: address. Two tests look at what the script writes and refuses; the
// other two look from the customer's side, one altering the published folder, one using the entry
// and key the package carries. makeKey and makePackage return paths, not results, so a tool that
// fails inside them shows in a later assertion.
const QString kPublish = QStringLiteral(KV_SOURCE_DIR "/scripts/publish-repository");
// Where the entry expects the key once the package is installed; the last test checks that path,
// then exchanges it for the build's own copy.
const QString kInstalledKeyring = QStringLiteral("/usr/share/keyrings/kestrelview-archive-keyring.asc");

// A file that cannot be opened reads as empty, so callers check for expected content or size
// before relying on the bytes.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole file; a short or failed write gives false, because the count written (-1 on
// error) then differs from the size asked for.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A throwaway OpenPGP key, made in a keyring of its own: the secret half as
// the maintainer keeps it (armoured, the owner's only), the public half as
// the package ships it (armoured) and as gpgv reads it (binary).
struct SigningKey {
    QString secret;
    QString publicArmoured;
    QString publicBinary;
};

// For the name bank, the files are bank-secret.asc, bank.asc and bank.gpg in dir, and the keyring
// is bank-gnupg beside them. Each name having its own GNUPGHOME keeps two keys of one test apart
// and leaves the user's keyring alone.
SigningKey makeKey(const QString &dir, const QString &name)
{
    const QString home = dir + QLatin1Char('/') + name + QStringLiteral("-gnupg");
    QDir().mkpath(home);
    // gpg complains about a home folder that group or others can enter.
    QFile::setPermissions(home, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("GNUPGHOME"), home);
    const QString gpg = QStringLiteral("gpg");
    // With --batch gpg asks no questions, which nobody would be there to answer.
    const QStringList batch{QStringLiteral("--batch"), QStringLiteral("--quiet")};
    SigningKey key{dir + QLatin1Char('/') + name + QStringLiteral("-secret.asc"),
                   dir + QLatin1Char('/') + name + QStringLiteral(".asc"),
                   dir + QLatin1Char('/') + name + QStringLiteral(".gpg")};
    // Valid for one year from now; every test makes its own keys, so none can expire between runs.
    runTool(gpg, batch + QStringList{QStringLiteral("--passphrase"), QString(), QStringLiteral("--quick-gen-key"),
                                     name + QStringLiteral(" <") + name + QStringLiteral("@kestrel.test>"),
                                     QStringLiteral("ed25519"), QStringLiteral("sign"), QStringLiteral("1y")},
            env);
    // No key is named, so gpg exports every secret key of this keyring, which holds just the one
    // made above. The armoured form is plain ASCII and survives the way through a QString and
    // back.
    writeAll(key.secret, runTool(gpg, batch + QStringList{QStringLiteral("--armor"),
                                                          QStringLiteral("--export-secret-keys")}, env)
                             .output.toUtf8());
    // The publishing script refuses a secret key that others may read; with the permissions a
    // common umask leaves, publishing would be refused for that reason.
    QFile::setPermissions(key.secret, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    writeAll(key.publicArmoured,
             runTool(gpg, batch + QStringList{QStringLiteral("--armor"), QStringLiteral("--export")}, env).output.toUtf8());
    // gpg writes this file itself: binary data would not survive being captured as text.
    runTool(gpg, batch + QStringList{QStringLiteral("--output"), key.publicBinary, QStringLiteral("--export")}, env);
    // gpg starts an agent for each home folder; it is stopped here so that it does not outlive the
    // temporary folder. env tells gpgconf which agent is meant.
    runTool(QStringLiteral("gpgconf"), {QStringLiteral("--kill"), QStringLiteral("all")}, env);
    return key;
}

// A package named like the program's, holding nothing but its control file
// and, given a suite, a sources entry naming it where the program's carries
// its own.
QString makePackage(const QString &dir, const QString &version, const QString &entrySuite = QString())
{
    const QString tree = dir + QStringLiteral("/kestrelview-") + version;
    QDir().mkpath(tree + QStringLiteral("/DEBIAN"));
    if (!entrySuite.isEmpty()) {
        QDir().mkpath(tree + QStringLiteral("/usr/share/kestrelview/apt"));
        writeAll(tree + QStringLiteral("/usr/share/kestrelview/apt/kestrelview.sources"),
                 QStringLiteral("Types: deb\nURIs: https://download.kestrel.example/apt/\nSuites: %1\n"
                                "Components: main\nSigned-By: %2\n")
                     .arg(entrySuite, kInstalledKeyring)
                     .toUtf8());
    }
    writeAll(tree + QStringLiteral("/DEBIAN/control"),
             QStringLiteral("Package: kestrelview\nVersion: %1\nArchitecture: amd64\nSection: web\n"
                            "Priority: optional\nMaintainer: Kestrel Bank <kestrelview@kestrel.example>\n"
                            "Description: bank's own browser for online banking\n")
                 .arg(version)
                 .toUtf8());
    const QString deb = tree + QStringLiteral(".deb");
    runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--build"), QStringLiteral("--root-owner-group"), tree, deb});
    return deb;
}

ToolResult publish(const QString &deb, const QString &repo, const QString &secretKey,
                   const QStringList &more = QStringList())
{
    return runTool(kPublish, QStringList{QStringLiteral("--deb"), deb, QStringLiteral("--repo"), repo,
                                         QStringLiteral("--signing-key"), secretKey}
                                 + more);
}

QString sourcesEntry(const QString &uri, const QString &keyring, const QString &suite = QStringLiteral("bookworm"))
{
    return QStringLiteral("Types: deb\nURIs: %1\nSuites: %2\nComponents: main\nSigned-By: %3\n")
        .arg(uri, suite, keyring);
}

// apt on a configuration of its own, in a folder of its own: the one sources
// entry it is given, and the program's package installed at 1.0.
class ThrowawayApt {
public:
    explicit ThrowawayApt(const QString &entry)
    {
        // The empty trusted.gpg.d, preferences.d and apt.conf.d stand in place of the machine's,
        // so no key, pin or setting of its own can sway a result.
        for (const char *dir : {"etc/apt.conf.d", "etc/sources.list.d", "etc/trusted.gpg.d", "etc/preferences.d",
                                "state/lists/partial", "cache/archives/partial", "log", "downloads"})
            QDir(m_dir.path()).mkpath(QString::fromLatin1(dir));
        // The blank line at the end closes the record in dpkg's status format.
        writeAll(path("status"), "Package: kestrelview\nStatus: install ok installed\nVersion: 1.0\n"
                                 "Architecture: amd64\nMaintainer: Kestrel Bank <kestrelview@kestrel.example>\n"
                                 "Description: bank's own browser for online banking\n\n");
        writeAll(path("etc/sources.list.d/kestrelview.sources"), entry.toUtf8());
        // Every %1 becomes the temporary folder. The sources list is /dev/null, which leaves the
        // entry above as the single source. Sandbox user root keeps apt from switching to its own
        // unprivileged user, who could not enter a temporary folder open to its owner alone. The
        // architecture is fixed to that of the test packages, whatever machine runs the test.
        writeAll(path("apt.conf"),
                 QStringLiteral("Dir::State \"%1/state\";\nDir::State::status \"%1/status\";\n"
                                "Dir::Cache \"%1/cache\";\nDir::Etc \"%1/etc\";\nDir::Etc::sourcelist \"/dev/null\";\n"
                                "Dir::Log \"%1/log\";\nDebug::NoLocking \"true\";\nAPT::Sandbox::User \"root\";\n"
                                "APT::Architecture \"amd64\";\nAPT::Architectures { \"amd64\"; };\n")
                     .arg(m_dir.path())
                     .toUtf8());
    }

    // apt reads the APT_CONFIG file before its other configuration, so the Dir settings in it
    // already redirect the rest. The C locale keeps the words that candidate() searches for in
    // English. apt-get download saves into the folder it runs in, hence the downloads folder.
    ToolResult run(const QString &tool, const QStringList &arguments) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("APT_CONFIG"), path("apt.conf"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        return runTool(tool, arguments, env, path("downloads"));
    }

    // Must run before candidate() and download() can see the repository, because the lists folder
    // starts empty.
    ToolResult update() const { return run(QStringLiteral("apt-get"), {QStringLiteral("update")}); }

    // The version apt would install: 1.0, the installed one, unless a
    // repository it trusts offers another.
    QString candidate() const
    {
        // From "Candidate: 1.1" this takes 1.1. Without a match the result is empty, which equals
        // none of the expected versions.
        const ToolResult policy = run(QStringLiteral("apt-cache"), {QStringLiteral("policy"), QStringLiteral("kestrelview")});
        return QRegularExpression(QStringLiteral("Candidate: (\\S+)")).match(policy.output).captured(1);
    }

    // Fetches the candidate and checks it against the hash in the index. When the candidate is
    // just the installed 1.0, no source offers it and the download fails.
    ToolResult download() const { return run(QStringLiteral("apt-get"), {QStringLiteral("download"), QStringLiteral("kestrelview")}); }

    // Every version of the program its sources offer.
    QStringList offered() const
    {
        QStringList versions;
        const ToolResult madison = run(QStringLiteral("apt-cache"), {QStringLiteral("madison"), QStringLiteral("kestrelview")});
        for (const QString &line : madison.output.split(u'\n', Qt::SkipEmptyParts))
            versions.append(line.section(u'|', 1, 1).trimmed());
        versions.sort();
        return versions;
    }

private:
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_dir;
};

class Repository : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QStringList missing
            = missingTools({"reprepro", "gpg", "gpgconf", "gpgv", "apt-get", "apt-cache", "dpkg-deb"});
            !missing.isEmpty())
            GTEST_SKIP() << "missing: " << missing.join(u' ').toStdString()
                         << " (scripts/deps reprepro gnupg apt dpkg-dev installs them)";
    }

    // Only builds the path; nothing is created.
    QString file(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

TEST_F(Repository, PublishingSignsTheIndexAndKeepsEarlierPackagesForMachinesThatReadTheOldOne)
{
    const SigningKey bank = makeKey(m_dir.path(), QStringLiteral("bank"));
    const SigningKey other = makeKey(m_dir.path(), QStringLiteral("other"));
    const QString repo = file(QStringLiteral("repo"));
    for (const char *version : {"1.0~deb12", "1.1~deb12"}) {
        const ToolResult published = publish(makePackage(m_dir.path(), QString::fromLatin1(version)), repo, bank.secret);
        ASSERT_EQ(published.status, 0) << published.output.toStdString();
        // The secret key is read, never shown.
        const QList<QByteArray> secretLines = readAll(bank.secret).split('\n');
        ASSERT_GT(secretLines.size(), 4);
        EXPECT_FALSE(published.output.contains(QString::fromLatin1(secretLines.at(3))));
        EXPECT_FALSE(published.output.contains(QLatin1String("PRIVATE KEY")));
    }
    for (const char *path : {"dists/bookworm/InRelease", "dists/bookworm/Release", "dists/bookworm/Release.gpg",
                             "dists/bookworm/main/binary-amd64/Packages",
                             "pool/main/k/kestrelview/kestrelview_1.0~deb12_amd64.deb",
                             "pool/main/k/kestrelview/kestrelview_1.1~deb12_amd64.deb"})
        EXPECT_TRUE(QFileInfo::exists(repo + QLatin1Char('/') + QString::fromLatin1(path))) << path;
    EXPECT_TRUE(readAll(repo + QStringLiteral("/dists/bookworm/main/binary-amd64/Packages")).contains("Version: 1.1~deb12\n"));
    EXPECT_FALSE(QFileInfo::exists(repo + QStringLiteral("/db"))) << "reprepro's records stay out of what is served";

    const QString inRelease = repo + QStringLiteral("/dists/bookworm/InRelease");
    const QStringList detached{repo + QStringLiteral("/dists/bookworm/Release.gpg"), repo + QStringLiteral("/dists/bookworm/Release")};
    const auto verify = [](const SigningKey &key, const QStringList &signedFiles) {
        return runTool(QStringLiteral("gpgv"), QStringList{QStringLiteral("--keyring"), key.publicBinary} + signedFiles).status;
    };
    EXPECT_EQ(verify(bank, {inRelease}), 0);
    EXPECT_EQ(verify(bank, detached), 0);
    EXPECT_NE(verify(other, {inRelease}), 0);

    // A changed package needs a new version; the repository stays as it was.
    const QByteArray before = readAll(inRelease);
    const ToolResult again = publish(makePackage(file(QStringLiteral("again")), QStringLiteral("1.1~deb12")), repo, bank.secret);
    EXPECT_EQ(again.status, 1);
    EXPECT_TRUE(again.output.contains(QLatin1String("kestrelview 1.1~deb12 is in"))) << again.output.toStdString();
    EXPECT_EQ(readAll(inRelease), before);
}

TEST_F(Repository, TheScriptRefusesAKeyOthersMayReadAndAFileWithoutASecretKey)
{
    const SigningKey bank = makeKey(m_dir.path(), QStringLiteral("bank"));
    const QString readable = file(QStringLiteral("readable.asc"));
    ASSERT_TRUE(QFile::copy(bank.secret, readable));
    QFile::setPermissions(readable, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                        | QFileDevice::ReadOther);
    const QString publicOnly = file(QStringLiteral("public-only.asc"));
    ASSERT_TRUE(QFile::copy(bank.publicArmoured, publicOnly));
    QFile::setPermissions(publicOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString deb = makePackage(m_dir.path(), QStringLiteral("1.0~deb12"));

    const struct {
        const char *name;
        QString key;
        const char *said;
    } cases[] = {
        {"readable by others", readable, "readable by others"},
        {"a public key", publicOnly, "holds no secret key"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString repo = file(QStringLiteral("repo-") + QString::fromLatin1(c.name).replace(u' ', u'-'));
        const ToolResult refused = publish(deb, repo, c.key);
        EXPECT_EQ(refused.status, 1);
        EXPECT_TRUE(refused.output.contains(QString::fromLatin1(c.said))) << refused.output.toStdString();
        EXPECT_FALSE(QFileInfo::exists(repo + QStringLiteral("/dists"))) << "nothing is published";
    }
}

// A package goes only into the suite of the release it was made for, read
// from the package; one the script cannot place is refused, and nothing is
// published.
TEST_F(Repository, TheScriptRefusesAPackageItCannotPlaceInItsReleasesSuite)
{
    const SigningKey bank = makeKey(m_dir.path(), QStringLiteral("bank"));
    const struct {
        const char *name;
        QString deb;
        QStringList more;
        const char *said;
    } cases[] = {
        {"a version naming no release", makePackage(file(QStringLiteral("plain")), QStringLiteral("1.1")), {},
         "kestrelview 1.1: the version names no Debian release"},
        {"a release without a suite", makePackage(file(QStringLiteral("deb14")), QStringLiteral("1.1~deb14")), {},
         "made for Debian 14, which has no suite here"},
        {"an entry naming another release's suite",
         makePackage(file(QStringLiteral("mixed")), QStringLiteral("1.1~deb12"), QStringLiteral("trixie")), {},
         "its sources entry names the suite \"trixie\", but its version says bookworm"},
        {"a suite chosen by hand", makePackage(file(QStringLiteral("hand")), QStringLiteral("1.1~deb12")),
         {QStringLiteral("--suite"), QStringLiteral("trixie")}, "--suite: a package goes into the suite of its own release"},
        {"an old suite that is a release's", makePackage(file(QStringLiteral("old")), QStringLiteral("1.1~deb12")),
         {QStringLiteral("--old-suite"), QStringLiteral("trixie")}, "--old-suite trixie: that is a release's own suite"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString repo = file(QStringLiteral("repo-") + QString::fromLatin1(c.name).replace(u' ', u'-'));
        const ToolResult refused = publish(c.deb, repo, bank.secret, c.more);
        EXPECT_EQ(refused.status, 1);
        EXPECT_TRUE(refused.output.contains(QString::fromLatin1(c.said))) << refused.output.toStdString();
        EXPECT_FALSE(refused.output.contains(QLatin1String("Published"))) << refused.output.toStdString();
        EXPECT_FALSE(QFileInfo::exists(repo + QStringLiteral("/dists"))) << "nothing is published";
    }
}

// One repository, signed as a whole, carries a suite for each release: apt
// on each sees its own release's newest package alone, whichever release
// was published last, and the machines installed before there was a suite
// per release (their entries name the site's old suite) see the Debian 12
// package.
TEST_F(Repository, EachReleasesAptSeesOnlyThePackageMadeForItsRelease)
{
    const SigningKey bank = makeKey(m_dir.path(), QStringLiteral("bank"));
    const QString repo = file(QStringLiteral("repo"));
    const QStringList oldSuite{QStringLiteral("--old-suite"), QStringLiteral("stable")};
    const struct {
        const char *version;
        const char *said;
    } published[] = {
        {"1.1~deb12", "suite bookworm (and in the old suite stable, for the machines installed before)"},
        {"1.1~deb13", "suite trixie, signed by"},
        {"1.2~deb13", "suite trixie, signed by"},
    };
    for (const auto &p : published) {
        const ToolResult result = publish(makePackage(m_dir.path(), QString::fromLatin1(p.version)), repo, bank.secret, oldSuite);
        ASSERT_EQ(result.status, 0) << result.output.toStdString();
        EXPECT_TRUE(result.output.contains(QLatin1String("Published kestrelview ") + QLatin1String(p.version)))
            << result.output.toStdString();
        EXPECT_TRUE(result.output.contains(QString::fromLatin1(p.said))) << result.output.toStdString();
    }

    const struct {
        const char *suite;
        const char *offered;   // the one version its index names
    } suites[] = {
        {"bookworm", "1.1~deb12"},
        {"trixie", "1.2~deb13"},
        {"stable", "1.1~deb12"},
    };
    for (const auto &c : suites) {
        SCOPED_TRACE(c.suite);
        const QString release = repo + QStringLiteral("/dists/") + QString::fromLatin1(c.suite) + QStringLiteral("/InRelease");
        EXPECT_EQ(runTool(QStringLiteral("gpgv"), {QStringLiteral("--keyring"), bank.publicBinary, release}).status, 0);
        EXPECT_TRUE(readAll(release).contains("\nCodename: " + QByteArray(c.suite) + '\n'));
        const ThrowawayApt apt(sourcesEntry(QUrl::fromLocalFile(repo).toString() + QLatin1Char('/'), bank.publicArmoured,
                                            QString::fromLatin1(c.suite)));
        const ToolResult update = apt.update();
        ASSERT_EQ(update.status, 0) << update.output.toStdString();
        EXPECT_FALSE(update.output.contains(QLatin1String("\nE: "))) << update.output.toStdString();
        EXPECT_EQ(apt.offered().join(u' '), QString::fromLatin1(c.offered));
        EXPECT_EQ(apt.candidate(), QString::fromLatin1(c.offered));
    }
}

// What was signed reaches apt whole, or apt takes nothing: with the bank's
// key named by the sources entry, a repository signed by another key and an
// index changed after signing give no update, a package whose bytes differ
// from the index is not taken. The first row shows the same path open.
TEST_F(Repository, AptTakesAnUpdateOnlyAsTheBanksKeySignedIt)
{
    const SigningKey bank = makeKey(m_dir.path(), QStringLiteral("bank"));
    const SigningKey other = makeKey(m_dir.path(), QStringLiteral("other"));
    const QString older = makePackage(m_dir.path(), QStringLiteral("1.0~deb12"));
    const QString newer = makePackage(m_dir.path(), QStringLiteral("1.1~deb12"));

    enum class Tamper { Nothing, SignedByAnotherKey, IndexChangedAfterSigning, PackageBytesDiffer };
    const struct {
        const char *name;
        Tamper tamper;
        bool updated;        // apt-get update succeeds
        const char *candidate;
        bool downloaded;     // apt-get download of the candidate succeeds
    } cases[] = {
        {"as published", Tamper::Nothing, true, "1.1~deb12", true},
        {"signed by another key", Tamper::SignedByAnotherKey, false, "1.0", false},
        {"index changed after signing", Tamper::IndexChangedAfterSigning, false, "1.0", false},
        {"package bytes differ", Tamper::PackageBytesDiffer, true, "1.1~deb12", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString repo = file(QStringLiteral("repo-%1").arg(int(c.tamper)));
        const QString &signer = c.tamper == Tamper::SignedByAnotherKey ? other.secret : bank.secret;
        ASSERT_EQ(publish(older, repo, signer).status, 0);
        ASSERT_EQ(publish(newer, repo, signer).status, 0);
        if (c.tamper == Tamper::IndexChangedAfterSigning) {
            // A mirror that swaps the index for one of its own choosing.
            for (const char *name : {"InRelease", "Release"}) {
                const QString path = repo + QStringLiteral("/dists/bookworm/") + QString::fromLatin1(name);
                QByteArray text = readAll(path);
                ASSERT_TRUE(text.contains("Label: Kestrelview"));
                ASSERT_TRUE(writeAll(path, text.replace("Label: Kestrelview", "Label: Kestrelvieu")));
            }
        }
        if (c.tamper == Tamper::PackageBytesDiffer) {
            const QString path = repo + QStringLiteral("/pool/main/k/kestrelview/kestrelview_1.1~deb12_amd64.deb");
            QByteArray bytes = readAll(path);
            ASSERT_GT(bytes.size(), 100);
            bytes[bytes.size() - 20] = char(bytes[bytes.size() - 20] ^ 0x5a);
            ASSERT_TRUE(writeAll(path, bytes));
        }

        const ThrowawayApt apt(sourcesEntry(QUrl::fromLocalFile(repo).toString() + QLatin1Char('/'), bank.publicArmoured));
        const ToolResult update = apt.update();
        EXPECT_EQ(update.status == 0 && !update.output.contains(QLatin1String("\nE: ")), c.updated)
            << update.output.toStdString();
        EXPECT_EQ(apt.candidate(), QString::fromLatin1(c.candidate));
        const ToolResult download = apt.download();
        EXPECT_EQ(download.status == 0, c.downloaded) << download.output.toStdString();
    }
}

// The entry the package puts among apt's sources names the site's
// repository, the suite of the release the package was built for and the
// key the package carries; apt reads it as written, and that key accepts
// what the demo site's signing key signed into that suite.
TEST_F(Repository, ThePackagesEntryNamesTheSitesRepositoryAndItsKeyAcceptsTheSiteKeysSignature)
{
    const QString aptDir = QStringLiteral(KV_REPOSITORY_APT_DIR);
    if (aptDir.isEmpty())
        GTEST_SKIP() << "this build's package carries no repository (its site folder names none)";
    const QString entry = QString::fromUtf8(readAll(aptDir + QStringLiteral("/kestrelview.sources")));
    QStringList fields;
    for (const QString &line : entry.split(u'\n', Qt::SkipEmptyParts))
        if (!line.startsWith(u'#'))
            fields.append(line);
    ASSERT_EQ(fields.size(), 5) << entry.toStdString();
    EXPECT_EQ(fields.at(0), QStringLiteral("Types: deb"));
    EXPECT_TRUE(fields.at(1).startsWith(QLatin1String("URIs: http"))) << fields.at(1).toStdString();
    EXPECT_EQ(fields.at(2), QStringLiteral("Suites: " KV_DEBIAN_CODENAME));
    EXPECT_EQ(fields.at(3), QStringLiteral("Components: main"));
    EXPECT_EQ(fields.at(4), QStringLiteral("Signed-By: ") + kInstalledKeyring);
    const QByteArray keyring = readAll(aptDir + QStringLiteral("/kestrelview-archive-keyring.asc"));
    EXPECT_TRUE(keyring.contains("-----BEGIN PGP PUBLIC KEY BLOCK-----"));
    EXPECT_FALSE(keyring.contains("PRIVATE"));
#if !KV_SITE_SERVED
    GTEST_SKIP() << "the rest needs the demo site's signing key, which this build has not";
#else
    EXPECT_EQ(fields.at(1), QStringLiteral("URIs: http://127.0.0.1:%1/apt/").arg(KV_DEMO_PORT));
    const QString repo = file(QStringLiteral("repo"));
    const QString version = QStringLiteral("1.1" KV_DEBIAN_VERSION_SUFFIX);
    const ToolResult published = publish(makePackage(m_dir.path(), version), repo, QStringLiteral(KV_DEMO_SIGNING_KEY));
    ASSERT_EQ(published.status, 0) << published.output.toStdString();
    QString local = entry;
    local.replace(QRegularExpression(QStringLiteral("URIs: \\S+")),
                  QStringLiteral("URIs: ") + QUrl::fromLocalFile(repo).toString() + QLatin1Char('/'));
    local.replace(kInstalledKeyring, aptDir + QStringLiteral("/kestrelview-archive-keyring.asc"));
    const ThrowawayApt apt(local);
    const ToolResult update = apt.update();
    EXPECT_EQ(update.status, 0) << update.output.toStdString();
    EXPECT_EQ(apt.candidate(), version) << update.output.toStdString();
#endif
}

} // namespace
