/*
 * Checks the settings store kept in files and the one kept in memory. The first writes below a
 * base folder given to it, or below the user's configuration folder, and its tests look at the
 * files as well as the values read back. deleteTree() is the risky call: it has to remove all
 * settings of the organisation, yet leave neighbours and the targets of links alone. The second
 * store also logs its calls, from which it can tell whether the deletion came before the first
 * read.
 */
#include "platform/testing/MemorySettingsStore.h"
#include "platform/system/QSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kWorkspace = QStringLiteral("Workspace");
const QString kLook = QStringLiteral("ApplicationLook");

void writeFile(const QString &path)
{
    // Sections 0 to -2 are the path without its last part: "/t/Kestrel2/OtherTool.conf" gives
    // "/t/Kestrel2". The folder has to exist, because opening a file for writing does not create
    // it.
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[General]\nkept=1\n");
}

class QSettingsStoreTest : public ::testing::Test {
protected:
    QTemporaryDir base;
    platform::QSettingsStore store{base.path()};
};

TEST_F(QSettingsStoreTest, ValuesOutliveTheStoreObjectAndMissingOnesReadAsDefault)
{
    EXPECT_EQ(store.readInt(kWorkspace, kLook, 210), 210);
    store.writeInt(kWorkspace, kLook, 215);

    // A second object on the same folder plays the next run of the program. It has to see 215, not
    // the 210 passed as default.
    platform::QSettingsStore nextRun(base.path());
    EXPECT_EQ(nextRun.readInt(kWorkspace, kLook, 210), 215);
    EXPECT_EQ(nextRun.readInt(kWorkspace, QStringLiteral("OutlookAnimation"), 1), 1);
    EXPECT_EQ(store.applicationFile(), base.path() + QStringLiteral("/Kestrel2/KestrelOnlineBanking3.conf"));
    EXPECT_TRUE(QFile::exists(store.applicationFile()));
}

TEST_F(QSettingsStoreTest, DeleteTreeWipesTheWholeOrganisationAndNothingElse)
{
    store.writeInt(kWorkspace, kLook, 215);
    writeFile(base.path() + QStringLiteral("/Kestrel2/OtherTool.conf"));
    // Lies beside the organisation's folder, not in it, so removing the folder alone would leave
    // it. QSettings keeps values shared by all programs of an organisation in such a file.
    writeFile(base.path() + QStringLiteral("/Kestrel2.conf"));
    writeFile(base.path() + QStringLiteral("/Neighbour/Tool.conf"));

    store.deleteTree();

    // Read back in this process too: a cached copy of the old file must not
    // bring the value back.
    EXPECT_EQ(store.readInt(kWorkspace, kLook, 210), 210);
    EXPECT_EQ(platform::QSettingsStore(base.path()).readInt(kWorkspace, kLook, 210), 210);
    EXPECT_FALSE(QFile::exists(base.path() + QStringLiteral("/Kestrel2/OtherTool.conf")));
    EXPECT_FALSE(QFile::exists(base.path() + QStringLiteral("/Kestrel2.conf")));
    EXPECT_TRUE(QFile::exists(base.path() + QStringLiteral("/Neighbour/Tool.conf")));
}

TEST_F(QSettingsStoreTest, DeleteTreeRemovesALinkedFolderButNotWhatItPointsTo)
{
    QTemporaryDir elsewhere;
    writeFile(elsewhere.path() + QStringLiteral("/precious.conf"));
    // The organisation's folder is itself a link here. A recursive delete that followed it would
    // empty a folder that lies elsewhere.
    ASSERT_TRUE(QFile::link(elsewhere.path(), store.organisationDirectory()));

    store.deleteTree();

    EXPECT_FALSE(QFileInfo(store.organisationDirectory()).isSymLink());
    EXPECT_TRUE(QFile::exists(elsewhere.path() + QStringLiteral("/precious.conf")));
}

TEST(QSettingsStoreLocation, FollowsTheUsersConfigurationFolder)
{
    QTemporaryDir config;
    // qgetenv() returns an empty array both for an unset and for an empty variable, so this flag
    // is needed to restore the right one of the two.
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    // Has to be built while the variable points to the temporary folder. The path is checked after
    // the variable is restored, so the store must have settled it when it was built.
    const platform::QSettingsStore store;
    if (wasSet)
        qputenv("XDG_CONFIG_HOME", saved);
    else
        qunsetenv("XDG_CONFIG_HOME");

    EXPECT_EQ(store.organisationDirectory(), config.path() + QStringLiteral("/Kestrel2"));
}

TEST(MemorySettingsStore, TellsWhetherTheStoreWasDeletedBeforeAnythingReadIt)
{
    using Store = platform::MemorySettingsStore;
    struct Case {
        const char *name;
        void (*run)(Store &);
        bool deletedFirst;
    };
    // True needs a deletion with no read before it. A write does not count as a read, so write,
    // delete, read still gives true, while read then delete gives false.
    const Case cases[] = {
        {"nothing", [](Store &) {}, false},
        {"read only", [](Store &s) { s.readInt(kWorkspace, kLook, 210); }, false},
        {"delete then read",
         [](Store &s) { s.deleteTree(); s.readInt(kWorkspace, kLook, 210); }, true},
        {"read then delete",
         [](Store &s) { s.readInt(kWorkspace, kLook, 210); s.deleteTree(); }, false},
        {"write, delete, read",
         [](Store &s) { s.writeInt(kWorkspace, kLook, 1); s.deleteTree(); s.readInt(kWorkspace, kLook, 0); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Store store;
        c.run(store);
        EXPECT_EQ(store.deletedBeforeAnyRead(), c.deletedFirst);
    }
}

TEST(MemorySettingsStore, DeleteTreeDropsWhatAnEarlierRunLeft)
{
    platform::MemorySettingsStore store;
    // Puts the value in place as if an earlier run had written it; the call log checked below has
    // no entry for it.
    store.seed(kWorkspace, kLook, 215);
    EXPECT_EQ(store.readInt(kWorkspace, kLook, 210), 215);

    store.deleteTree();

    EXPECT_EQ(store.readInt(kWorkspace, kLook, 210), 210);
    EXPECT_EQ(store.calls(), (QStringList{QStringLiteral("read Workspace/ApplicationLook"), QStringLiteral("deleteTree"),
                                          QStringLiteral("read Workspace/ApplicationLook")}));
}

} // namespace
