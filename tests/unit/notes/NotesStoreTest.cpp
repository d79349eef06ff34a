#include "notes/Cp936Codec.h"
#include "notes/NotesFileLock.h"
#include "notes/NotesStore.h"
#include "support/UnprivilegedRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using notes::Cp936Codec;
using notes::NotesFileLock;
using notes::NotesStore;
using Change = NotesStore::ChangeResult;
using State = NotesStore::FileState;

QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(KV_NOTES_FIXTURES "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing fixture " << name.toStdString();
    return file.readAll();
}

class NotesStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path() const { return dir.filePath(QStringLiteral("message.xml")); }
    void putFile(const QByteArray &bytes) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray fileBytes() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

TEST(NotesDateKey, YearAsIsMonthAndDayInTwoDigits)
{
    EXPECT_EQ(NotesStore::MakeDateKey(2010, 11, 5), QStringLiteral("20101105"));
    EXPECT_EQ(NotesStore::MakeDateKey(1970, 1, 1), QStringLiteral("19700101"));
    EXPECT_EQ(NotesStore::MakeDateKey(3000, 12, 31), QStringLiteral("30001231"));
}

// Each change starts from a file (or none) and must leave exactly the bytes
// of a golden file, written in code page 936.
struct ChangeCase {
    const char *name;
    const char *startFixture; // nullptr: no file
    std::function<Change(NotesStore &)> change;
    const char *golden;
};

void PrintTo(const ChangeCase &c, std::ostream *os) { *os << c.name; }

class NotesStoreChange : public NotesStoreTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(NotesStoreChange, WritesTheGoldenBytes)
{
    const ChangeCase &c = GetParam();
    if (c.startFixture)
        putFile(fixture(QString::fromLatin1(c.startFixture)));
    NotesStore store(path());
    EXPECT_EQ(c.change(store), Change::Done);
    EXPECT_EQ(fileBytes(), fixture(QString::fromLatin1(c.golden)));
}

INSTANTIATE_TEST_SUITE_P(
    Golden, NotesStoreChange,
    ::testing::Values(
        ChangeCase{"FirstNoteCreatesTheFile", nullptr,
                   [](NotesStore &s) { return s.WriteNote(u"20101105"_qs, u"第一条消息"_qs); }, "created.xml"},
        ChangeCase{"NewKeyIsAppended", "created.xml",
                   [](NotesStore &s) { return s.WriteNote(u"20101201"_qs, u"十二月"_qs); }, "two-notes.xml"},
        ChangeCase{"ReplaceKeepsThePlace", "two-notes.xml",
                   [](NotesStore &s) { return s.WriteNote(u"20101105"_qs, u"改过的"_qs); }, "replaced-first.xml"},
        ChangeCase{"DeleteRemovesTheElement", "two-notes.xml",
                   [](NotesStore &s) { return s.DeleteNote(u"20101105"_qs); }, "deleted-first.xml"},
        ChangeCase{"DeleteWithoutNoteRewritesUnchanged", "two-notes.xml",
                   [](NotesStore &s) { return s.DeleteNote(u"20110101"_qs); }, "two-notes.xml"},
        ChangeCase{"LineBreakBecomesTheToken", nullptr,
                   [](NotesStore &s) { return s.WriteNote(u"20101105"_qs, u"第一行\r\n第二行"_qs); }, "two-lines.xml"},
        ChangeCase{"LoneLineFeedBecomesTheToken", nullptr,
                   [](NotesStore &s) { return s.WriteNote(u"20101105"_qs, u"第一行\n第二行"_qs); }, "two-lines.xml"},
        ChangeCase{"LoneCarriageReturnBecomesTheToken", nullptr,
                   [](NotesStore &s) { return s.WriteNote(u"20101105"_qs, u"第一行\r第二行"_qs); }, "two-lines.xml"},
        ChangeCase{"MarkupCharactersAreEscaped", nullptr,
                   [](NotesStore &s) { return s.WriteNote(u"20101105"_qs, u"a <b> & c"_qs); }, "markup-characters.xml"},
        ChangeCase{"CharacterOutsideTheCodePageIsAReference", nullptr,
                   [](NotesStore &s) { return s.WriteNote(u"20101105"_qs, QStringLiteral("笑\U0001F600€")); },
                   "outside-code-page.xml"},
        // The euro sign, the user-defined areas and 0xFF as Windows writes them.
        ChangeCase{"WindowsCodesSurviveAChangeOfAnotherNote", "windows-code-page.xml",
                   [](NotesStore &s) { return s.WriteNote(u"20101201"_qs, u"十二月"_qs); },
                   "windows-code-page-added.xml"},
        ChangeCase{"WindowsCodesAreWrittenAsWindowsWritesThem", nullptr,
                   [](NotesStore &s) {
                       return s.WriteNote(u"20101105"_qs, u"窗口\u20AC\uE000\uE233\uE234\uE4C5\uE4C6\uE504\uE505\uE765\uF8F5"_qs);
                   },
                   "windows-code-page.xml"},
        // A line break inside CDATA cannot become a reference there.
        ChangeCase{"LoneCarriageReturnInCdataStaysALineBreak", "cdata-lone-cr.xml",
                   [](NotesStore &s) { return s.WriteNote(u"20101201"_qs, u"十二月"_qs); },
                   "cdata-lone-cr-added.xml"}),
    [](const ::testing::TestParamInfo<ChangeCase> &info) { return std::string(info.param.name); });

// What the files read back as: the text exactly as written, line breaks as CR LF.
TEST_F(NotesStoreTest, ReadsBackWhatWasWritten)
{
    struct Case {
        QString typed;
        QString readBack;
    };
    const Case cases[] = {
        {u"第一行\r\n第二行"_qs, u"第一行\r\n第二行"_qs},
        {u"a\nb\rc"_qs, u"a\r\nb\r\nc"_qs},
        {u"含有\\kestrelonline的文字"_qs, u"含有\r\n的文字"_qs},
        {u"a <b> & c \"q\" 'a'"_qs, u"a <b> & c \"q\" 'a'"_qs},
        {QStringLiteral("笑\U0001F600€ \u00e9"), QStringLiteral("笑\U0001F600€ \u00e9")},
        {u"  前后有空格  "_qs, u"  前后有空格  "_qs},
        {u"   "_qs, u"   "_qs},
    };
    NotesStore store(path());
    for (const Case &c : cases) {
        ASSERT_EQ(store.WriteNote(u"20101105"_qs, c.typed), Change::Done);
        const NotesStore::Note note = store.ReadNote(u"20101105"_qs);
        EXPECT_TRUE(note.found);
        EXPECT_EQ(note.text, c.readBack) << c.typed.toStdString();
        EXPECT_EQ(fileBytes().count('\n') + fileBytes().count('\r'), 0) << "the document must stay on one line";
    }
    EXPECT_EQ(store.ReadNoteDates(), QStringList{u"20101105"_qs});
}

TEST_F(NotesStoreTest, FilesFromWindowsReadWithTheirOwnCharacters)
{
    const struct {
        const char *fixture;
        QString text;
    } cases[] = {
        {"windows-code-page.xml", u"窗口\u20AC\uE000\uE233\uE234\uE4C5\uE4C6\uE504\uE505\uE765\uF8F5"_qs},
        {"cdata-lone-cr-added.xml", u"第一行\r<第二行>"_qs},
        {"cdata-lone-cr.xml", u"第一行\r<第二行>"_qs},
    };
    for (const auto &c : cases) {
        putFile(fixture(QString::fromLatin1(c.fixture)));
        NotesStore store(path());
        EXPECT_EQ(store.readNoteDates().state, State::Loaded) << c.fixture;
        EXPECT_EQ(store.ReadNote(u"20101105"_qs).text, c.text) << c.fixture;
    }
}

TEST_F(NotesStoreTest, NoFileMeansNoNotes)
{
    NotesStore store(path());
    EXPECT_FALSE(store.ReadNote(u"20101105"_qs).found);
    const NotesStore::Dates dates = store.readNoteDates();
    EXPECT_EQ(dates.state, State::Absent);
    EXPECT_TRUE(dates.dates.isEmpty());
}

TEST_F(NotesStoreTest, DuplicateDateReadsTheLaterAndLaterLinesAreIgnored)
{
    putFile(fixture(u"duplicate-date.xml"_qs));
    NotesStore store(path());
    EXPECT_EQ(store.ReadNote(u"20101105"_qs).text, u"晚的"_qs);
    EXPECT_FALSE(store.ReadNote(u"20991231"_qs).found);
    EXPECT_EQ(store.ReadNoteDates(), (QStringList{u"20101105"_qs, u"20101105"_qs}));
}

// A file edited by hand may hold a day more than once. The note shown is the
// last; a save puts the new text in its place and drops the day's others, a
// delete drops them all, and nothing else in the file moves.
TEST_F(NotesStoreTest, DuplicateDaysAreReadWrittenAndDeletedAsOne)
{
    // Other days and an unrelated element between the duplicates, and a
    // second line that only the reader's first-line rule leaves out.
    const char *const kSpread = "<Messages><Message Date=\"20101105\">早的</Message>"
                                "<Message Date=\"20101201\">十二月</Message><Other>o</Other>"
                                "<Message Date=\"20101105\">晚的</Message><Message Date=\"20101231\">年末</Message>"
                                "</Messages>\r\n<Messages><Message Date=\"20101105\">第二行</Message></Messages>\r\n";
    // The day under another element and attribute name, and elements that
    // are not the day's note for the reader: Date not first, and nested.
    const char *const kMixed = "<Messages><Note Day=\"20101105\">a</Note><Message Id=\"1\" Date=\"20101105\">id</Message>"
                               "<Group><Message Date=\"20101105\">nested</Message></Group>"
                               "<Message Date=\"20101105\">b</Message><Message Date=\"20101105\">c</Message></Messages>";
    const auto write = [](NotesStore &s) { return std::optional(s.WriteNote(u"20101105"_qs, u"新的"_qs)); };
    const auto remove = [](NotesStore &s) { return std::optional(s.DeleteNote(u"20101105"_qs)); };
    const auto read = [](NotesStore &) { return std::optional<Change>(); };
    struct Case {
        const char *name;
        const char *start;
        std::function<std::optional<Change>(NotesStore &)> change; // none: only read
        const char *after;                                         // the file's first line afterwards
        const char *shown;                                         // nullptr: the day has no note
    };
    const Case cases[] = {
        {"read spread", kSpread, read, nullptr, "晚的"},
        {"write spread", kSpread, write,
         "<Messages><Message Date=\"20101201\">十二月</Message><Other>o</Other>"
         "<Message Date=\"20101105\">新的</Message><Message Date=\"20101231\">年末</Message></Messages>",
         "新的"},
        {"delete spread", kSpread, remove,
         "<Messages><Message Date=\"20101201\">十二月</Message><Other>o</Other>"
         "<Message Date=\"20101231\">年末</Message></Messages>",
         nullptr},
        {"read mixed", kMixed, read, nullptr, "c"},
        {"write mixed", kMixed, write,
         "<Messages><Message Id=\"1\" Date=\"20101105\">id</Message>"
         "<Group><Message Date=\"20101105\">nested</Message></Group><Message Date=\"20101105\">新的</Message></Messages>",
         "新的"},
        {"delete mixed", kMixed, remove,
         "<Messages><Message Id=\"1\" Date=\"20101105\">id</Message>"
         "<Group><Message Date=\"20101105\">nested</Message></Group></Messages>",
         nullptr},
    };
    const auto cp936 = [](const char *utf8) { return Cp936Codec::encodeXmlUtf8(QByteArrayView(utf8)).value(); };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray start = cp936(c.start);
        putFile(start);
        NotesStore store(path());
        if (const std::optional<Change> result = c.change(store)) {
            EXPECT_EQ(*result, Change::Done);
            EXPECT_EQ(fileBytes(), cp936(c.after));
        } else {
            EXPECT_EQ(fileBytes(), start);
        }
        const NotesStore::Note note = store.ReadNote(u"20101105"_qs);
        EXPECT_EQ(note.found, c.shown != nullptr);
        EXPECT_EQ(note.text, c.shown ? QString::fromUtf8(c.shown) : QString());
    }
}

TEST_F(NotesStoreTest, ReadingTakesTheFirstAttributeOfAnyChild)
{
    // Another hand may name things differently; the reader only looks at
    // the root's element children and their first attribute.
    putFile(QByteArray("<Notes> <Note Day=\"20101105\" Date=\"x\">a<b>b</b></Note><Bare>none</Bare>"
                       "<Message Date=\"2010113\">short</Message></Notes>"));
    NotesStore store(path());
    EXPECT_EQ(store.ReadNote(u"20101105"_qs).text, u"ab"_qs);
    EXPECT_EQ(store.ReadNoteDates(), (QStringList{u"20101105"_qs, u"2010113"_qs}));
}

// A file the store cannot make sense of holds notes we cannot see: it reads
// as empty and every change is refused, leaving it byte for byte as it was.
TEST_F(NotesStoreTest, MalformedFilesAreNeverOverwritten)
{
    const QByteArray cases[] = {
        fixture(u"malformed.xml"_qs),
        QByteArray(),                            // empty file
        QByteArray("\r\n<Messages></Messages>"), // the document is not on the first line
        QByteArray("just text"),
        QByteArray("<Messages>\x81\x7f</Messages>"), // not code page 936: 0x7F is never a trail byte
        QByteArray("<Messages>\xa2\xab</Messages>"), // a cell the code page leaves empty
    };
    for (const QByteArray &bytes : cases) {
        putFile(bytes);
        NotesStore store(path());
        EXPECT_EQ(store.readNoteDates().state, State::Malformed) << bytes.toStdString();
        EXPECT_FALSE(store.ReadNote(u"20101105"_qs).found);
        EXPECT_EQ(store.WriteNote(u"20101105"_qs, u"x"_qs), Change::RefusedMalformed);
        EXPECT_EQ(store.DeleteNote(u"20101105"_qs), Change::RefusedMalformed);
        EXPECT_EQ(fileBytes(), bytes);
    }
}

TEST_F(NotesStoreTest, UnreadableFileRefusesChanges)
{
    // A directory in the file's place cannot be read by anyone, root included.
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"message.xml"_qs));
    NotesStore store(path());
    EXPECT_EQ(store.readNoteDates().state, State::Unreadable);
    EXPECT_EQ(store.WriteNote(u"20101105"_qs, u"x"_qs), Change::RefusedUnreadable);
    EXPECT_EQ(store.DeleteNote(u"20101105"_qs), Change::RefusedUnreadable);
}

// The superuser can read any file, so as root this runs again as "nobody".
TEST_F(NotesStoreTest, UnreadableByPermissionRefusesChanges)
{
    if (testsupport::ranAsUnprivilegedUser())
        return;
    NotesStore store(path());
    ASSERT_EQ(store.WriteNote(u"20101105"_qs, u"第一条消息"_qs), Change::Done);
    const QByteArray before = fileBytes();
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::WriteOwner));
    EXPECT_EQ(store.readNoteDates().state, State::Unreadable);
    EXPECT_EQ(store.WriteNote(u"20101105"_qs, u"x"_qs), Change::RefusedUnreadable);
    EXPECT_EQ(store.DeleteNote(u"20101105"_qs), Change::RefusedUnreadable);
    QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(NotesStoreTest, UnwritableLocationReportsTheFailure)
{
    // The file's folder would have to be inside a plain file.
    QFile blocker(dir.filePath(u"not-a-folder"_qs));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    NotesStore store(dir.filePath(u"not-a-folder/message.xml"_qs));
    EXPECT_EQ(store.WriteNote(u"20101105"_qs, u"x"_qs), Change::WriteFailed);
    EXPECT_EQ(store.DeleteNote(u"20101105"_qs), Change::WriteFailed);
}

// Another run in the middle of a save (here: this process on a descriptor
// of its own) holds the lock beyond the wait: the change gives up with Busy,
// having neither read nor written the file, and works once the lock is free.
TEST_F(NotesStoreTest, ChangeWhileAnotherRunHoldsTheLockIsBusy)
{
    putFile(fixture(u"two-notes.xml"_qs));
    std::optional<NotesFileLock> other(std::in_place, path());
    ASSERT_TRUE(other->isHeld());
    NotesStore store(path());
    int pauses = 0;
    store.setLockWait({std::chrono::milliseconds(200), std::chrono::milliseconds(50),
                       [&](std::chrono::milliseconds) { ++pauses; }});
    EXPECT_EQ(store.WriteNote(u"20101105"_qs, u"x"_qs), Change::Busy);
    EXPECT_EQ(store.DeleteNote(u"20101105"_qs), Change::Busy);
    EXPECT_EQ(pauses, 2 * 4);
    EXPECT_EQ(fileBytes(), fixture(u"two-notes.xml"_qs));
    EXPECT_TRUE(QFile::exists(NotesFileLock::lockFilePath(path()))) << "a waiter must not remove the holder's file";

    other.reset();
    EXPECT_EQ(store.WriteNote(u"20101105"_qs, u"x"_qs), Change::Done);
    EXPECT_EQ(store.ReadNote(u"20101105"_qs).text, u"x"_qs);
}

// A file that nobody may write is read-only for the superuser too; as root
// this runs once as root and once more as "nobody".
TEST_F(NotesStoreTest, ReadOnlyFileIsLeftAlone)
{
    NotesStore store(path());
    ASSERT_EQ(store.WriteNote(u"20101105"_qs, u"第一条消息"_qs), Change::Done);
    const QByteArray before = fileBytes();
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    EXPECT_EQ(store.ReadNote(u"20101105"_qs).text, u"第一条消息"_qs);
    EXPECT_EQ(store.WriteNote(u"20101105"_qs, u"x"_qs), Change::WriteFailed);
    EXPECT_EQ(store.DeleteNote(u"20101105"_qs), Change::WriteFailed);
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"message.xml"_qs});
    QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    testsupport::ranAsUnprivilegedUser();
}

// Two runs of the program on one file, each saving its own notes as fast as
// it can: every note of both must be there at the end, and each run's dated
// days must show the other's notes without being told.
TEST_F(NotesStoreTest, SavesOfTwoProcessesNeverDropANote)
{
    constexpr int kNotesEach = 120;
    const auto key = [](int run, int i) { return NotesStore::MakeDateKey(2010 + run, 1 + i / 28, 1 + i % 28); };
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    const int run = child == 0 ? 1 : 0;
    if (child == 0) {
        // Waits for the parent, so that both save at the same time.
        char go = 0;
        ::close(start[1]);
        const bool started = ::read(start[0], &go, 1) == 1;
        NotesStore store(path());
        int failures = started ? 0 : 1;
        for (int i = 0; i < kNotesEach; ++i) {
            if (store.WriteNote(key(run, i), QStringLiteral("子进程 %1").arg(i)) != Change::Done)
                ++failures;
        }
        ::_exit(failures == 0 ? 0 : 1);
    }
    ::close(start[0]);
    NotesStore store(path());
    ASSERT_EQ(::write(start[1], "g", 1), 1);
    ::close(start[1]);
    for (int i = 0; i < kNotesEach; ++i) {
        EXPECT_EQ(store.WriteNote(key(run, i), QStringLiteral("父进程 %1").arg(i)), Change::Done);
        EXPECT_TRUE(store.ReadNoteDates().contains(key(run, i))) << i;
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process's saves failed";

    const QStringList dates = store.ReadNoteDates();
    EXPECT_EQ(dates.size(), 2 * kNotesEach);
    for (int i = 0; i < kNotesEach; ++i) {
        EXPECT_TRUE(dates.contains(key(0, i)) && dates.contains(key(1, i))) << i;
        EXPECT_EQ(store.ReadNote(key(0, i)).text, QStringLiteral("父进程 %1").arg(i));
        EXPECT_EQ(store.ReadNote(key(1, i)).text, QStringLiteral("子进程 %1").arg(i));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"message.xml"_qs})
        << "the lock leaves nothing behind";
}

TEST_F(NotesStoreTest, InterruptedSaveLeavesTheOldFileWhole)
{
    putFile(fixture(u"two-notes.xml"_qs));
    NotesStore store(path());
    bool reached = false;
    store.setBeforeReplace([&] {
        reached = true;
        EXPECT_EQ(fileBytes(), fixture(u"two-notes.xml"_qs));
        return false;
    });
    EXPECT_EQ(store.WriteNote(u"20101105"_qs, u"x"_qs), Change::WriteFailed);
    EXPECT_TRUE(reached);
    EXPECT_EQ(fileBytes(), fixture(u"two-notes.xml"_qs));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"message.xml"_qs})
        << "no half-written file may be left behind";
}

TEST_F(NotesStoreTest, CreatesTheFolderOfTheFileWhenMissing)
{
    NotesStore store(dir.filePath(u"KestrelOnlineBanking3/message.xml"_qs));
    ASSERT_EQ(store.WriteNote(u"20101105"_qs, u"第一条消息"_qs), Change::Done);
    EXPECT_EQ(store.ReadNote(u"20101105"_qs).text, u"第一条消息"_qs);
}

} // namespace
