// Saving a download: never half a file where the user asked for it, never an
// existing file replaced without the user's word, and a window that tells
// how it went.
#include "browser/DownloadDialog.h"
#include "browser/DownloadTask.h"
#include "platform/testing/FakeDownload.h"
#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::Download;
using Outcome = DownloadTask::Outcome;

// Gives "<missing>" when the file cannot be opened, so a table row can state absence and content
// in the same field and one comparison covers both. An existing but empty file gives an empty
// array instead.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void write(const QString &path, const QByteArray &bytes)
{
    // The file closes when this object goes out of scope, so the bytes are on disk before the
    // caller builds its task.
    QFile file(path);
    // ASSERT_TRUE returns from this helper only, which is why the helper must return void; the
    // calling test carries on with the failure recorded.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(DownloadTask, EndsAsTheDownloadDoesAndLeavesNoPartialFile)
{
    // Each row runs in its own temporary folder. In the third row setup.exe already holds "old"
    // and may not be replaced, so the new bytes end up in "setup (2).exe", the old file stays as
    // it was, and the folder holds 2 files.
    const struct {
        const char *what;
        bool existing;      // a file is already where the user chose
        bool mayReplace;
        Download::State end;
        Outcome outcome;
        const char *savedAs;      // file name afterwards, nullptr: none
        QByteArray chosenAfter;   // what the chosen path holds afterwards
        int filesAfter;           // in the folder, hidden ones included
    } cases[] = {
        {"completed", false, false, Download::State::Completed, Outcome::Done, "setup.exe", "new bytes", 1},
        {"completed over a file the user agreed to replace", true, true, Download::State::Completed,
         Outcome::Done, "setup.exe", "new bytes", 1},
        {"completed beside a file that appeared meanwhile", true, false, Download::State::Completed,
         Outcome::Done, "setup (2).exe", "old", 2},
        {"cancelled", false, false, Download::State::Cancelled, Outcome::Cancelled, nullptr, "<missing>", 0},
        {"broken off", true, true, Download::State::Interrupted, Outcome::Failed, nullptr, "old", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const QString chosen = folder.filePath(QStringLiteral("setup.exe"));
        // The older file has to be there before the task is built, because the task starts writing
        // through the accepted path from then on.
        if (c.existing)
            write(chosen, "old");
        platform::FakeDownload download(QStringLiteral("setup.exe"));
        DownloadTask task(download, chosen, c.mayReplace);
        EXPECT_EQ(download.acceptedPath, DownloadTask::partialPathFor(chosen));
        // The body comes in two parts, 4 and then 5 of 9 bytes, so there is a moment in between at
        // which the chosen path can be checked while the download is still incomplete.
        download.receive("new ", 9);
        EXPECT_EQ(contents(chosen), c.existing ? QByteArray("old") : QByteArray("<missing>"))
            << "nothing where the user looks until it is whole";
        download.receive("bytes", 9);
        // The reason is passed for every ending, but only the failed row compares it with
        // failure().
        download.end(c.end, QStringLiteral("网络连接中断"));

        EXPECT_EQ(task.outcome(), c.outcome);
        EXPECT_FALSE(QFile::exists(download.acceptedPath)) << "no partial file is left";
        EXPECT_EQ(contents(chosen), c.chosenAfter);
        // A null savedAs marks the rows that save nothing; finalPath() is not examined for them.
        if (c.savedAs) {
            EXPECT_EQ(task.finalPath(), folder.filePath(QString::fromUtf8(c.savedAs)));
            EXPECT_EQ(contents(task.finalPath()), QByteArray("new bytes"));
        }
        if (c.outcome == Outcome::Failed) {
            EXPECT_EQ(task.failure(), QStringLiteral("网络连接中断"));
        }
        // Counting hidden files too catches a leftover under any name, which the check on
        // acceptedPath alone would miss.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), c.filesAfter);
    }
}

TEST(DownloadTask, ClosingTheProgramDuringADownloadCancelsItAndLeavesNothing)
{
    QTemporaryDir folder;
    platform::FakeDownload download(QStringLiteral("a.zip"));
    QString partial;
    {
        // The inner block ends the task's life while the download lives on, so the cancelled state
        // can still be read afterwards.
        DownloadTask task(download, folder.filePath(QStringLiteral("a.zip")), false);
        download.receive("part", 100);
        partial = download.acceptedPath;
        // Without this check the last expectation would also pass if no partial file had ever been
        // written.
        ASSERT_TRUE(QFile::exists(partial));
    }
    EXPECT_EQ(download.state(), Download::State::Cancelled);
    EXPECT_FALSE(QFile::exists(partial));
}

TEST(DownloadDialog, ShowsProgressLetsTheUserCancelAndOffersTheFolderWhenDone)
{
    QTemporaryDir folder;
    const QString chosen = folder.filePath(QStringLiteral("setup.exe"));
    platform::FakeDownload download(QStringLiteral("setup.exe"));
    QStringList shown;
    // The download and the list are declared before the dialog and so outlive it, as the task and
    // the callback refer to them. The callback only records the path, so nothing opens on the
    // desktop.
    DownloadDialog dialog(ResourceTable::builtIn(), new DownloadTask(download, chosen, false),
                          [&](const QString &folderPath) { shown.append(folderPath); });
    auto *state = dialog.control<QLabel>(ids::ctl::download::State);
    auto *cancel = dialog.control<QPushButton>(ids::ctl::Cancel);
    auto *showFolder = dialog.control<QPushButton>(ids::ctl::download::ShowFolder);
    // Stops here if a control is missing, since the lines below dereference all three.
    ASSERT_TRUE(state && cancel && showFolder);
    EXPECT_TRUE(state->text().startsWith(QStringLiteral("正在下载"))) << state->text().toStdString();
    EXPECT_TRUE(cancel->isEnabled());
    EXPECT_FALSE(showFolder->isEnabled());

    download.receive("12345", 5);
    download.end(Download::State::Completed);
    EXPECT_TRUE(state->text().startsWith(QStringLiteral("下载完成"))) << state->text().toStdString();
    EXPECT_FALSE(cancel->isEnabled());
    showFolder->click();
    EXPECT_EQ(shown, QStringList{QFileInfo(chosen).absolutePath()}) << "the folder, never the file";

    platform::FakeDownload second(QStringLiteral("b.zip"));
    // Needs a fresh download and dialog, because the first one has already completed. The folder
    // callback is left empty, as this part never asks for the folder.
    DownloadDialog cancelled(ResourceTable::builtIn(), new DownloadTask(second, folder.filePath(QStringLiteral("b.zip")), false),
                             {});
    cancelled.control<QPushButton>(ids::ctl::Cancel)->click();
    EXPECT_EQ(cancelled.task()->outcome(), Outcome::Cancelled);
    EXPECT_EQ(cancelled.control<QLabel>(ids::ctl::download::State)->text(),
              QStringLiteral("下载已取消，未保存任何文件。"));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("b.zip"))));
}

} // namespace
