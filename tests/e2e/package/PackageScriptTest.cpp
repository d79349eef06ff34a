// The maintainer's packaging script refuses a wrong command line before it
// builds anything, in one line, and leaves no package of an earlier run.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One table drives scripts/package through eight wrong command lines, one process each, all in the
// same temporary folder. Before each run the build folder receives an empty .deb and a
// _CPack_Packages tree, and KESTREL_PACKAGE_BUILD_DIR points the script there. ScriptRun keeps the
// two streams apart because the checks want silence on one and a single line on the other.
struct ScriptRun {
    int status = -1;
    QByteArray output;
    QByteArray errors;
};

TEST(PackageScript, AWrongPathIsOneLineAndNoEarlierPackageOrCopySurvives)
{
    QTemporaryDir dir;
    const QString build = dir.filePath(QStringLiteral("build-package"));
    const QString site = dir.filePath(QStringLiteral("site"));
    ASSERT_TRUE(QDir().mkpath(site));
    {
        QFile links(site + QStringLiteral("/links.xml"));
        ASSERT_TRUE(links.open(QIODevice::WriteOnly));   // no whitelist.xml beside it
    }
    // An existing file, so the row that passes it as --signing-key cannot fail over a missing
    // path; the line must name the absent --publish.
    const QString aFile = site + QStringLiteral("/links.xml");
    // Neither typo nor the folder below it is ever created, so this one path serves as missing
    // site, missing key file and missing signing key.
    const QString missing = dir.filePath(QStringLiteral("typo/site"));

    const struct {
        const char *name;
        QStringList arguments;
        QString named;   // what the one line must name
    } cases[] = {
        {"missing site folder", {QStringLiteral("--site"), missing}, missing},
        {"site is a file", {QStringLiteral("--site"), aFile}, aFile},
        {"site without its whitelist", {QStringLiteral("--site"), site}, QStringLiteral("whitelist.xml")},
        {"missing key file", {QStringLiteral("--key-file"), missing}, missing},
        {"key file is a folder", {QStringLiteral("--key-file"), site}, site},
        {"publishing without the repository's key", {QStringLiteral("--publish"), dir.filePath(QStringLiteral("repo"))},
         QStringLiteral("--signing-key")},
        {"a signing key without publishing", {QStringLiteral("--signing-key"), aFile}, QStringLiteral("--publish")},
        {"a missing signing key", {QStringLiteral("--publish"), dir.filePath(QStringLiteral("repo")),
                                   QStringLiteral("--signing-key"), missing}, missing},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // What an earlier run left: its package and CPack's copy of the program.
        ASSERT_TRUE(QDir().mkpath(build + QStringLiteral("/_CPack_Packages/Linux/DEB")));
        // Made anew for each row, since the script is expected to delete it; otherwise later rows
        // would check the removal of nothing.
        QFile earlier(build + QStringLiteral("/kestrelview_1.0_amd64.deb"));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.close();

        QProcess script;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KESTREL_PACKAGE_BUILD_DIR"), build);
        script.setProcessEnvironment(env);
        script.start(QStringLiteral(KV_SOURCE_DIR "/scripts/package"), c.arguments);
        // False also when the script could not be started, hence errorString() in the message.
        ASSERT_TRUE(script.waitForFinished(60000)) << script.errorString().toStdString();
        const ScriptRun run{script.exitCode(), script.readAllStandardOutput(), script.readAllStandardError()};

        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.output.isEmpty()) << run.output.toStdString();
        // A second message or a usage text would count two or more, a line without its end none.
        EXPECT_EQ(run.errors.count('\n'), 1) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.startsWith("scripts/package: ")) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(c.named.toUtf8())) << run.errors.toStdString();
        EXPECT_FALSE(QFile::exists(earlier.fileName()));
        EXPECT_FALSE(QFile::exists(build + QStringLiteral("/_CPack_Packages")));
    }
}

} // namespace
