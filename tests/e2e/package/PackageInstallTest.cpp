// The Debian package as a user gets it. CPack makes it from this build; dpkg
// installs it into a private root (its own database, so the machine's is never
// touched); the installed program is started there against a server of the
// test's own; then dpkg removes it again.
#include "InstalledDependencies.h"
#include "ToolRun.h"
#include "support/ProgramUnderTest.h"
#include "support/RecordingHttpServer.h"
#include "support/VirtualDisplay.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kStartTimeoutMs = ProgramUnderTest::kStartTimeoutMs;
const QString kProgram = QStringLiteral("/opt/kestrelview/KestrelOnlineBanking3");
const QString kLoginTitle = QStringLiteral("Kestrelview - 登录网银");

using Result = ToolResult;

QStringList missingPackagingTools()
{
    QStringList missing = missingTools({"dpkg", "dpkg-deb", "dpkg-shlibdeps"});
    if (!QFileInfo(QStringLiteral(KV_CPACK)).isExecutable())
        missing.append(QStringLiteral("cpack"));
    return missing;
}

// The package is made once for the whole suite: CPack installs this build
// (stripped, stamped again) into its staging tree and asks dpkg-shlibdeps
// for the dependencies.
struct BuiltPackage {
    QTemporaryDir dir;
    QString deb;
    QString error;
};

const BuiltPackage &package()
{
    static const std::unique_ptr<BuiltPackage> built = [] {
        auto p = std::make_unique<BuiltPackage>();
        const Result cpack = runTool(QStringLiteral(KV_CPACK),
                                     {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"),
                                      p->dir.path(), QStringLiteral("--config"),
                                      QStringLiteral(KV_BUILD_DIR "/CPackConfig.cmake")});
        const QStringList debs = QDir(p->dir.path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
        if (cpack.status != 0 || debs.size() != 1)
            p->error = QStringLiteral("cpack failed:\n") + cpack.output;
        else
            p->deb = p->dir.filePath(debs.front());
        return p;
    }();
    return *built;
}

class Package : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QStringList missing = missingPackagingTools(); !missing.isEmpty())
            GTEST_SKIP() << "packaging tools missing: " << missing.join(u' ').toStdString()
                         << " (scripts/deps dpkg-dev installs them)";
        ASSERT_TRUE(package().error.isEmpty()) << package().error.toStdString();
    }

    const QString &deb() const { return package().deb; }
};

// A private root with an empty dpkg database, and dpkg pointed at it.
class InstallRoot {
public:
    InstallRoot()
    {
        QDir(root()).mkpath(QStringLiteral("var/lib/dpkg/updates"));
        QDir(root()).mkpath(QStringLiteral("var/lib/dpkg/info"));
        QFile status(root() + QStringLiteral("/var/lib/dpkg/status"));
        status.open(QIODevice::WriteOnly);
    }

    QString root() const { return m_dir.path(); }

    // The private root holds none of the libraries, so their dependencies
    // cannot be met inside it; the program still finds them on this machine.
    Result dpkg(const QStringList &action) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), env.value(QStringLiteral("PATH")) + QStringLiteral(":/usr/sbin:/sbin"));
        return runTool(QStringLiteral("dpkg"),
                       QStringList{QStringLiteral("--root=") + root(), QStringLiteral("--force-not-root"),
                                   QStringLiteral("--force-depends"), QStringLiteral("--force-script-chrootless")}
                           + action,
                       env);
    }

    // Every file and link below the root, outside dpkg's own database.
    QStringList entries() const
    {
        QStringList found;
        QDirIterator it(root(), QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = QDir(root()).relativeFilePath(it.next());
            if (!path.startsWith(QLatin1String("var/lib/dpkg/")))
                found.append(path);
        }
        found.sort();
        return found;
    }

private:
    QTemporaryDir m_dir;
};

// The value of `key` in the [Desktop Entry] group of a desktop entry file.
QString desktopEntryValue(const QString &file, const QString &key)
{
    QFile entry(file);
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    bool inGroup = false;
    while (!entry.atEnd()) {
        const QString line = QString::fromUtf8(entry.readLine()).trimmed();
        if (line.startsWith(u'['))
            inGroup = line == QLatin1String("[Desktop Entry]");
        else if (inGroup && line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    }
    return {};
}

} // namespace

TEST_F(Package, CarriesTheProgramItsLauncherAndTheDesktopIntegration)
{
    const Result contents = runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), deb()});
    ASSERT_EQ(contents.status, 0) << contents.output.toStdString();
    for (const char *entry : {
             "./opt/kestrelview/KestrelOnlineBanking3",
             "./usr/bin/kestrelview -> /opt/kestrelview/KestrelOnlineBanking3",
             "./usr/share/applications/example.kestrel.Kestrelview.desktop",
             "./usr/share/metainfo/example.kestrel.Kestrelview.metainfo.xml",
             "./usr/share/icons/hicolor/scalable/apps/example.kestrel.Kestrelview.svg",
             "./usr/share/icons/hicolor/16x16/apps/example.kestrel.Kestrelview.png",
             "./usr/share/icons/hicolor/48x48/apps/example.kestrel.Kestrelview.png",
             "./usr/share/icons/hicolor/256x256/apps/example.kestrel.Kestrelview.png",
             "./usr/share/doc/kestrelview/copyright",
             "./usr/share/man/man1/kestrelview.1.gz",
         })
        EXPECT_TRUE(contents.output.contains(QString::fromUtf8(entry))) << entry;
    // The bank's repository: the sources entry's copy and the key it names.
    for (const char *entry : {"./usr/share/kestrelview/apt/kestrelview.sources",
                              "./usr/share/keyrings/kestrelview-archive-keyring.asc"})
        EXPECT_EQ(contents.output.contains(QString::fromUtf8(entry)), bool(KV_HAS_REPOSITORY)) << entry;

    // The version names the release the package was built on, and so do the
    // file's name and the changelog entry it carries.
    const Result version = runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), deb(), QStringLiteral("Version")});
    EXPECT_EQ(version.output.trimmed(), QStringLiteral(KV_PACKAGE_VERSION));
    EXPECT_EQ(QFileInfo(deb()).fileName(), QStringLiteral("kestrelview_" KV_PACKAGE_VERSION "_amd64.deb"));

    // Computed from the binary, not written by hand.
    const Result depends = runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), deb(), QStringLiteral("Depends")});
    EXPECT_TRUE(depends.output.contains(QLatin1String("libqt6webenginecore6 ("))) << depends.output.toStdString();
    EXPECT_TRUE(depends.output.contains(QLatin1String("libc6 ("))) << depends.output.toStdString();
    // Debian's support lists, for the browser row, are recommended only: the
    // program runs without them.
    EXPECT_FALSE(depends.output.contains(QLatin1String("debian-security-support"))) << depends.output.toStdString();
    const Result recommends =
        runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), deb(), QStringLiteral("Recommends")});
    QStringList recommended;
    for (const QString &entry : recommends.output.split(u','))
        recommended.append(entry.trimmed());
    EXPECT_TRUE(recommended.contains(QStringLiteral("debian-security-support"))) << recommends.output.toStdString();

    // Stripping rewrote the program; its integrity stamp was renewed after.
    QTemporaryDir unpacked;
    ASSERT_EQ(runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb(), unpacked.path()}).status, 0);
    const Result stamp = runTool(QStringLiteral(KV_STAMP_TOOL), {QStringLiteral("--check"), unpacked.path() + kProgram});
    EXPECT_EQ(stamp.status, 0) << stamp.output.toStdString();
    const Result changelog = runTool(QStringLiteral("gzip"), {QStringLiteral("-dc"),
                                     unpacked.path() + QStringLiteral("/usr/share/doc/kestrelview/changelog.gz")});
    EXPECT_TRUE(changelog.output.startsWith(QStringLiteral("kestrelview (" KV_PACKAGE_VERSION ") " KV_DEBIAN_CODENAME ";")))
        << changelog.output.toStdString();

    const struct {
        const char *validator;
        QStringList arguments;
    } validations[] = {
        {"desktop-file-validate", {unpacked.path() + QStringLiteral("/usr/share/applications/example.kestrel.Kestrelview.desktop")}},
        {"appstreamcli", {QStringLiteral("validate"), QStringLiteral("--no-net"),
                          unpacked.path() + QStringLiteral("/usr/share/metainfo/example.kestrel.Kestrelview.metainfo.xml")}},
    };
    for (const auto &v : validations) {
        const QString tool = QStandardPaths::findExecutable(QString::fromLatin1(v.validator));
        if (tool.isEmpty()) {
            std::printf("[  NOTE    ] %s not installed; not validated\n", v.validator);
            continue;
        }
        const Result result = runTool(tool, v.arguments);
        EXPECT_EQ(result.status, 0) << v.validator << ":\n" << result.output.toStdString();
    }
}

TEST_F(Package, InstalledItOpensTheLoginPageRefusesAForeignAddressHandsOverAndRemovesCleanly)
{
#if !KV_SITE_SERVED
    GTEST_SKIP() << "this build's site configuration is not the demo site's, which the test serves";
#endif
    // The bank, on the demo configuration's address; its login page sends
    // the login window to a foreign server at once.
    RecordingHttpServer foreign;
    ASSERT_TRUE(foreign.listen());
    const QString away = foreign.url(QStringLiteral("/away.html")).toString();
    RecordingHttpServer bank;
    ASSERT_TRUE(bank.listen(KV_DEMO_PORT))
        << "port " << KV_DEMO_PORT << " of 127.0.0.1, the demo configuration's, is taken: "
        << "stop what serves it (scripts/run's demo site?) and run the test again";
    bank.page(QStringLiteral("/login.html"),
              QStringLiteral("<html><head><title>登录</title><meta http-equiv=\"refresh\" content=\"0; url=%1\">"
                             "</head><body>登录</body></html>").arg(away).toUtf8());

    // A machine with apt, whose sources the package adds the bank's to.
    InstallRoot root;
    const QString sources = root.root() + QStringLiteral("/etc/apt/sources.list.d");
    ASSERT_TRUE(QDir().mkpath(sources));
    const QString entry = sources + QStringLiteral("/kestrelview.sources");
    const QString keyring = root.root() + QStringLiteral("/usr/share/keyrings/kestrelview-archive-keyring.asc");
    const Result install = root.dpkg({QStringLiteral("--install"), deb()});
    ASSERT_EQ(install.status, 0) << install.output.toStdString();
    const QFileInfo launcher(root.root() + QStringLiteral("/usr/bin/kestrelview"));
    ASSERT_TRUE(launcher.isSymLink());
    ASSERT_EQ(launcher.symLinkTarget(), kProgram);
    EXPECT_EQ(QFileInfo::exists(entry), bool(KV_HAS_REPOSITORY));
    EXPECT_EQ(QFileInfo::exists(keyring), bool(KV_HAS_REPOSITORY));
    if (KV_HAS_REPOSITORY) {
        QFile written(entry);
        QFile carried(root.root() + QStringLiteral("/usr/share/kestrelview/apt/kestrelview.sources"));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly) && carried.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), carried.readAll());
        EXPECT_EQ(written.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther), 0);
    }

    {
        QProcessEnvironment logRefusals;
        logRefusals.insert(QStringLiteral("KESTREL_LOG_REFUSALS"), QStringLiteral("1"));
        ProgramUnderTest program(root.root() + kProgram, logRefusals);
        QProcess &first = program.start();
        EXPECT_TRUE(program.waitForTitle(kLoginTitle));
        EXPECT_TRUE(QTest::qWaitFor([&] { return bank.requestsFor(QStringLiteral("/login.html")) > 0; },
                                    kStartTimeoutMs));
        const QString refusal = QStringLiteral(" refused \"登录网银\" ") + away;
        EXPECT_TRUE(QTest::qWaitFor([&] { return program.standardError().contains(refusal); }, kStartTimeoutMs))
            << program.standardError().toStdString();
        EXPECT_TRUE(foreign.requests().isEmpty()) << foreign.requests().join(u'\n').toStdString();

        QProcess &second = program.start();
        ASSERT_TRUE(second.waitForFinished(kStartTimeoutMs));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(first.state(), QProcess::Running);
        EXPECT_EQ(program.runningInstances(), 1);
    }

    // Removing the package takes the bank's repository away with the key
    // its entry names; an entry naming a missing key would trouble every
    // apt run after. The program wrote nothing into the installed tree (its
    // notes go to the user's data folder), so purging leaves nothing behind.
    const Result remove = root.dpkg({QStringLiteral("--remove"), QStringLiteral("kestrelview")});
    ASSERT_EQ(remove.status, 0) << remove.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(entry));
    EXPECT_FALSE(QFileInfo::exists(keyring));
    EXPECT_FALSE(QFileInfo::exists(root.root() + kProgram));
    const Result purge = root.dpkg({QStringLiteral("--purge"), QStringLiteral("kestrelview")});
    ASSERT_EQ(purge.status, 0) << purge.output.toStdString();
    EXPECT_EQ(root.entries(), QStringList{});
    EXPECT_FALSE(QFileInfo::exists(root.root() + QStringLiteral("/usr")));
    EXPECT_FALSE(QFileInfo::exists(root.root() + QStringLiteral("/opt")));
}

// On a desktop's display the installed program loads plugins that no
// linker-based tool sees (display platform, image formats, icon engines);
// every library it and the engine's processes map must come with the
// package's dependencies, as on a machine that has nothing else. Its window
// is named after its desktop entry, so the desktop matches the two.
TEST_F(Package, OnADisplayItLoadsOnlyWhatItsDependenciesBringAndItsWindowMatchesItsEntry)
{
    if (const QStringList missing = missingTools({"Xvfb", "xwininfo", "dpkg-query"}); !missing.isEmpty())
        GTEST_SKIP() << missing.join(u' ').toStdString() << " missing (scripts/deps installs xvfb and x11-utils)";
    const packagecheck::InstalledPackages installed = packagecheck::InstalledPackages::read();
    ASSERT_TRUE(installed.error.isEmpty()) << installed.error.toStdString();

    InstallRoot root;
    const Result install = root.dpkg({QStringLiteral("--install"), deb()});
    ASSERT_EQ(install.status, 0) << install.output.toStdString();
    VirtualDisplay display(QSize(1280, 800), kStartTimeoutMs);
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb did not start";

    RecordingHttpServer bank;
#if KV_SITE_SERVED
    ASSERT_TRUE(bank.listen(KV_DEMO_PORT)) << "port " << KV_DEMO_PORT << " of 127.0.0.1 is taken";
    bank.page(QStringLiteral("/login.html"),
              QStringLiteral("<html><head><title>登录</title></head><body>登录</body></html>").toUtf8());
#endif

    QProcessEnvironment desktop;
    desktop.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    desktop.insert(QStringLiteral("DISPLAY"), display.name());
    // Plugins a desktop session adds of its own (themes, input methods) are
    // the desktop's, not the package's.
    for (const char *variable : {"QT_QPA_PLATFORMTHEME", "QT_IM_MODULE", "XDG_CURRENT_DESKTOP", "QT_STYLE_OVERRIDE"})
        desktop.insert(QString::fromLatin1(variable), QString());
    ProgramUnderTest program(root.root() + kProgram, desktop);
    QProcess &running = program.start();
    ASSERT_TRUE(program.waitForTitle(kLoginTitle)) << program.standardError().toStdString();
    // The page is drawn by the engine's own processes; their libraries count
    // too (a sandboxed one's only where the test runs as root, as in CI).
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !packagecheck::commandLines(running.processId()).filter(QStringLiteral("QtWebEngineProcess")).isEmpty(); },
        kStartTimeoutMs))
        << "no engine process started:\n" << program.standardError().toStdString();
    const QStringList libraries = packagecheck::mappedLibraries(running.processId(), root.root());
    EXPECT_FALSE(libraries.filter(QRegularExpression(QStringLiteral("/libqsvg(icon)?\\.so$"))).isEmpty())
        << "the program's pictures are SVG, yet no SVG plugin is loaded:\n" << libraries.join(u'\n').toStdString();

    const packagecheck::Owners owners = packagecheck::owningPackages(libraries);
    ASSERT_TRUE(owners.error.isEmpty()) << owners.error.toStdString();
    EXPECT_TRUE(owners.unowned.isEmpty()) << "loaded, but from no package: " << owners.unowned.join(u' ').toStdString();
    QStringList roots;
    for (const char *field : {"Depends", "Pre-Depends"})
        roots += packagecheck::namesInField(
            runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), deb(), QString::fromLatin1(field)}).output);
    const QSet<QString> reachable = installed.reachableFrom(roots);
    // Qt tries every installed image-format plugin on a picture whose format
    // it has to guess. The program's own pictures are SVG (checked above), so
    // another such plugin is mapped only because this machine has it (a
    // Debian 13 build machine has the PDF one), and so is what it links.
    QStringList machinesPlugins;
    for (auto it = owners.packageOf.cbegin(); it != owners.packageOf.cend(); ++it) {
        if (it.key().contains(QLatin1String("/qt6/plugins/imageformats/"))
            && !it.key().endsWith(QLatin1String("/libqsvg.so")))
            machinesPlugins.append(it.value());
    }
    const QSet<QString> machines = installed.reachableFrom(machinesPlugins);
    QMap<QString, QString> unreachable;   // package -> a library of it
    for (auto it = owners.packageOf.cbegin(); it != owners.packageOf.cend(); ++it) {
        if (!reachable.contains(it.value()) && !machines.contains(it.value()))
            unreachable.insert(it.value(), it.key());
    }
    QStringList named;
    for (auto it = unreachable.cbegin(); it != unreachable.cend(); ++it)
        named.append(it.key() + QStringLiteral(" (for ") + it.value() + u')');
    const QStringList packages = owners.packageOf.values();
    std::printf("[  NOTE    ] %lld libraries mapped, from %lld packages\n", static_cast<long long>(libraries.size()),
                static_cast<long long>(QSet<QString>(packages.begin(), packages.end()).size()));
    EXPECT_TRUE(named.isEmpty()) << "loaded from packages the package's Depends and Pre-Depends do not lead to: "
                                 << named.join(QStringLiteral(", ")).toStdString();

    // The window class (the app id on Wayland) is the desktop entry's name,
    // and the entry says so.
    const QString entryName = QStringLiteral("example.kestrel.Kestrelview");
    const QString entry = root.root() + QStringLiteral("/usr/share/applications/") + entryName + QStringLiteral(".desktop");
    ASSERT_TRUE(QFileInfo::exists(entry));
    EXPECT_EQ(desktopEntryValue(entry, QStringLiteral("StartupWMClass")), entryName);
    QProcessEnvironment onDisplay = QProcessEnvironment::systemEnvironment();
    onDisplay.insert(QStringLiteral("DISPLAY"), display.name());
    const Result tree = runTool(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")}, onDisplay);
    ASSERT_EQ(tree.status, 0) << tree.output.toStdString();
    QSet<QString> classes;
    static const QRegularExpression wmClass(QStringLiteral(R"re(\("[^"]*" "([^"]*)"\))re"));
    for (auto match = wmClass.globalMatch(tree.output); match.hasNext();)
        classes.insert(match.next().captured(1));
    EXPECT_EQ(classes, QSet<QString>{entryName}) << tree.output.toStdString();
}
