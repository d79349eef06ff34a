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

using namespace Qt::StringLiterals;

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
                   [](NotesStore &s) { return s.WriteNote(u"20101105"_s, u"第一条消息"_s); }, "created.xml"},
        ChangeCase{"NewKeyIsAppended", "created.xml",
                   [](NotesStore &s) { return s.WriteNote(u"20101201"_s, u"十二月"_s); }, "two-notes.xml"},
        ChangeCase{"ReplaceKeepsThePlace", "two-notes.xml",
                   [](NotesStore &s) { return s.WriteNote(u"20101105"_s, u"改过的"_s); }, "replaced-first.xml"},
        ChangeCase{"DeleteRemovesTheElement", "two-notes.xml",
                   [](NotesStore &s) { return s.DeleteNote(u"20101105"_s); }, "deleted-first.xml"},
        ChangeCase{"DeleteWithoutNoteRewritesUnchanged", "two-notes.xml",
                   [](NotesStore &s) { return s.DeleteNote(u"20110101"_s); }, "two-notes.xml"},
        ChangeCase{"LineBreakBecomesTheToken", nullptr,
                   [](NotesStore &s) { return s.WriteNote(u"20101105"_s, u"第一行\r\n第二行"_s); }, "two-lines.xml"},
        ChangeCase{"LoneLineFeedBecomesTheToken", nullptr,
                   [](NotesStore &s) { return s.WriteNote(u"20101105"_s, u"第一行\n第二行"_s); }, "two-lines.xml"},
        ChangeCase{"LoneCarriageReturnBecomesTheToken", nullptr,
                   [](NotesStore &s) { return s.WriteNote(u"20101105"_s, u"第一行\r第二行"_s); }, "two-lines.xml"},
        ChangeCase{"MarkupCharactersAreEscaped", nullptr,
                   [](NotesStore &s) { return s.WriteNote(u"20101105"_s, u"a <b> & c"_s); }, "markup-characters.xml"},
        ChangeCase{"CharacterOutsideTheCodePageIsAReference", nullptr,
                   [](NotesStore &s) { return s.WriteNote(u"20101105"_s, QStringLiteral("笑\U0001F600€")); },
                   "outside-code-page.xml"},
        // The euro sign, the user-defined areas and 0xFF as Windows writes them.
        ChangeCase{"WindowsCodesSurviveAChangeOfAnotherNote", "windows-code-page.xml",
                   [](NotesStore &s) { return s.WriteNote(u"20101201"_s, u"十二月"_s); },
                   "windows-code-page-added.xml"},
        ChangeCase{"WindowsCodesAreWrittenAsWindowsWritesThem", nullptr,
                   [](NotesStore &s) {
                       return s.WriteNote(u"20101105"_s, u"窗口\u20AC\uE000\uE233\uE234\uE4C5\uE4C6\uE504\uE505\uE765\uF8F5"_s);
                   },
                   "windows-code-page.xml"},
        // A line break inside CDATA cannot become a reference there.
        ChangeCase{"LoneCarriageReturnInCdataStaysALineBreak", "cdata-lone-cr.xml",
                   [](NotesStore &s) { return s.WriteNote(u"20101201"_s, u"十二月"_s); },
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
        {u"第一行\r\n第二行"_s, u"第一行\r\n第二行"_s},
        {u"a\nb\rc"_s, u"a\r\nb\r\nc"_s},
        {u"含有\\kestrelonline的文字"_s, u"含有\r\n的文字"_s},
        {u"a <b> & c \"q\" 'a'"_s, u"a <b> & c \"q\" 'a'"_s},
        {QStringLiteral("笑\U0001F600€ \u00e9"), QStringLiteral("笑\U0001F600€ \u00e9")},
        {u"  前后有空格  "_s, u"  前后有空格  "_s},
        {u"   "_s, u"   "_s},
    };
    NotesStore store(path());
    for (const Case &c : cases) {
        ASSERT_EQ(store.WriteNote(u"20101105"_s, c.typed), Change::Done);
        const NotesStore::Note note = store.ReadNote(u"20101105"_s);
        EXPECT_TRUE(note.found);
        EXPECT_EQ(note.text, c.readBack) << c.typed.toStdString();
        EXPECT_EQ(fileBytes().count('\n') + fileBytes().count('\r'), 0) << "the document must stay on one line";
    }
    EXPECT_EQ(store.ReadNoteDates(), QStringList{u"20101105"_s});
}

TEST_F(NotesStoreTest, FilesFromWindowsReadWithTheirOwnCharacters)
{
    const struct {
        const char *fixture;
        QString text;
    } cases[] = {
        {"windows-code-page.xml", u"窗口\u20AC\uE000\uE233\uE234\uE4C5\uE4C6\uE504\uE505\uE765\uF8F5"_s},
        {"cdata-lone-cr-added.xml", u"第一行\r<第二行>"_s},
        {"cdata-lone-cr.xml", u"第一行\r<第二行>"_s},
    };
    for (const auto &c : cases) {
        putFile(fixture(QString::fromLatin1(c.fixture)));
        NotesStore store(path());
        EXPECT_EQ(store.readNoteDates().state, State::Loaded) << c.fixture;
        EXPECT_EQ(store.ReadNote(u"20101105"_s).text, c.text) << c.fixture;
    }
}

TEST_F(NotesStoreTest, NoFileMeansNoNotes)
{
    NotesStore store(path());
    EXPECT_FALSE(store.ReadNote(u"20101105"_s).found);
    const NotesStore::Dates dates = store.readNoteDates();
    EXPECT_EQ(dates.state, State::Absent);
    EXPECT_TRUE(dates.dates.isEmpty());
}

TEST_F(NotesStoreTest, DuplicateDateReadsTheLaterAndLaterLinesAreIgnored)
{
    putFile(fixture(u"duplicate-date.xml"_s));
    NotesStore store(path());
    EXPECT_EQ(store.ReadNote(u"20101105"_s).text, u"晚的"_s);
    EXPECT_FALSE(store.ReadNote(u"20991231"_s).found);
    EXPECT_EQ(store.ReadNoteDates(), (QStringList{u"20101105"_s, u"20101105"_s}));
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
    const auto write = [](NotesStore &s) { return std::optional(s.WriteNote(u"20101105"_s, u"新的"_s)); };
    const auto remove = [](NotesStore &s) { return std::optional(s.DeleteNote(u"20101105"_s)); };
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
        const NotesStore::Note note = store.ReadNote(u"20101105"_s);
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
    EXPECT_EQ(store.ReadNote(u"20101105"_s).text, u"ab"_s);
    EXPECT_EQ(store.ReadNoteDates(), (QStringList{u"20101105"_s, u"2010113"_s}));
}

// A file the store cannot make sense of holds notes we cannot see: it reads
// as empty and every change is refused, leaving it byte for byte as it was.
TEST_F(NotesStoreTest, MalformedFilesAreNeverOverwritten)
{
    const QByteArray cases[] = {
        fixture(u"malformed.xml"_s),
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
        EXPECT_FALSE(store.ReadNote(u"20101105"_s).found);
        EXPECT_EQ(store.WriteNote(u"20101105"_s, u"x"_s), Change::RefusedMalformed);
        EXPECT_EQ(store.DeleteNote(u"20101105"_s), Change::RefusedMalformed);
        EXPECT_EQ(fileBytes(), bytes);
    }
}

TEST_F(NotesStoreTest, UnreadableFileRefusesChanges)
{
    // A directory in the file's place cannot be read by anyone, root included.
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"message.xml"_s));
    NotesStore store(path());
    EXPECT_EQ(store.readNoteDates().state, State::Unreadable);
    EXPECT_EQ(store.WriteNote(u"20101105"_s, u"x"_s), Change::RefusedUnreadable);
    EXPECT_EQ(store.DeleteNote(u"20101105"_s), Change::RefusedUnreadable);
}

// The superuser can read any file, so as root this runs again as "nobody".
TEST_F(NotesStoreTest, UnreadableByPermissionRefusesChanges)
{
    if (testsupport::ranAsUnprivilegedUser())
        return;
    NotesStore store(path());
    ASSERT_EQ(store.WriteNote(u"20101105"_s, u"第一条消息"_s), Change::Done);
    const QByteArray before = fileBytes();
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::WriteOwner));
    EXPECT_EQ(store.readNoteDates().state, State::Unreadable);
    EXPECT_EQ(store.WriteNote(u"20101105"_s, u"x"_s), Change::RefusedUnreadable);
    EXPECT_EQ(store.DeleteNote(u"20101105"_s), Change::RefusedUnreadable);
    QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(NotesStoreTest, UnwritableLocationReportsTheFailure)
{
    // The file's folder would have to be inside a plain file.
    QFile blocker(dir.filePath(u"not-a-folder"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    NotesStore store(dir.filePath(u"not-a-folder/message.xml"_s));
    EXPECT_EQ(store.WriteNote(u"20101105"_s, u"x"_s), Change::WriteFailed);
    EXPECT_EQ(store.DeleteNote(u"20101105"_s), Change::WriteFailed);
}

// Another run in the middle of a save (here: this process on a descriptor
// of its own) holds the lock beyond the wait: the change gives up with Busy,
// having neither read nor written the file, and works once the lock is free.
TEST_F(NotesStoreTest, ChangeWhileAnotherRunHoldsTheLockIsBusy)
{
    putFile(fixture(u"two-notes.xml"_s));
    std::optional<NotesFileLock> other(std::in_place, path());
    ASSERT_TRUE(other->isHeld());
    NotesStore store(path());
    int pauses = 0;
    store.setLockWait({std::chrono::milliseconds(200), std::chrono::milliseconds(50),
                       [&](std::chrono::milliseconds) { ++pauses; }});
    EXPECT_EQ(store.WriteNote(u"20101105"_s, u"x"_s), Change::Busy);
    EXPECT_EQ(store.DeleteNote(u"20101105"_s), Change::Busy);
    EXPECT_EQ(pauses, 2 * 4);
    EXPECT_EQ(fileBytes(), fixture(u"two-notes.xml"_s));
    EXPECT_TRUE(QFile::exists(NotesFileLock::lockFilePath(path()))) << "a waiter must not remove the holder's file";

    other.reset();
    EXPECT_EQ(store.WriteNote(u"20101105"_s, u"x"_s), Change::Done);
    EXPECT_EQ(store.ReadNote(u"20101105"_s).text, u"x"_s);
}

// A file that nobody may write is read-only for the superuser too; as root
// this runs once as root and once more as "nobody".
TEST_F(NotesStoreTest, ReadOnlyFileIsLeftAlone)
{
    NotesStore store(path());
    ASSERT_EQ(store.WriteNote(u"20101105"_s, u"第一条消息"_s), Change::Done);
    const QByteArray before = fileBytes();
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    EXPECT_EQ(store.ReadNote(u"20101105"_s).text, u"第一条消息"_s);
    EXPECT_EQ(store.WriteNote(u"20101105"_s, u"x"_s), Change::WriteFailed);
    EXPECT_EQ(store.DeleteNote(u"20101105"_s), Change::WriteFailed);
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"message.xml"_s});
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
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"message.xml"_s})
        << "the lock leaves nothing behind";
}

TEST_F(NotesStoreTest, InterruptedSaveLeavesTheOldFileWhole)
{
    putFile(fixture(u"two-notes.xml"_s));
    NotesStore store(path());
    bool reached = false;
    store.setBeforeReplace([&] {
        reached = true;
        EXPECT_EQ(fileBytes(), fixture(u"two-notes.xml"_s));
        return false;
    });
    EXPECT_EQ(store.WriteNote(u"20101105"_s, u"x"_s), Change::WriteFailed);
    EXPECT_TRUE(reached);
    EXPECT_EQ(fileBytes(), fixture(u"two-notes.xml"_s));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"message.xml"_s})
        << "no half-written file may be left behind";
}

TEST_F(NotesStoreTest, CreatesTheFolderOfTheFileWhenMissing)
{
    NotesStore store(dir.filePath(u"KestrelOnlineBanking3/message.xml"_s));
    ASSERT_EQ(store.WriteNote(u"20101105"_s, u"第一条消息"_s), Change::Done);
    EXPECT_EQ(store.ReadNote(u"20101105"_s).text, u"第一条消息"_s);
}

} // namespace
