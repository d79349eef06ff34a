// This test program is stamped after linking, like the real executable, so it
// checks a real built binary: itself and damaged copies of itself.
#include "healthcheck/probes/IntegrityField.h"
#include "healthcheck/probes/StampedExecutableIntegrity.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Result = IntegrityProbe::Result;

namespace {

// An unreadable file and an empty one both give an empty array, so callers have to treat empty as
// a failure, as SetUp does.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Gives the offset of the marker's first byte, or -1 when findField reports no field, so that
// SetUp can check it with a plain comparison.
qsizetype fieldOffset(const QByteArray &bytes)
{
    unsigned char marker[integrity::kMarkerSize];
    integrity::reservedMarker(marker);
    const auto at = integrity::findField(reinterpret_cast<const unsigned char *>(bytes.constData()),
                                         std::size_t(bytes.size()), marker);
    return at ? qsizetype(*at) : -1;
}

} // namespace

// Each test starts with the bytes of the running executable and the place of its field. Only
// copies in the temporary directory are damaged, never the executable itself.
class IntegrityTest : public testing::Test {
protected:
    // The field is searched in the bytes read just before. A fatal failure here keeps the test
    // body from running, so no test computes with an offset of -1.
    void SetUp() override
    {
        self = StampedExecutableIntegrity::runningExecutable();
        original = readAll(self);
        ASSERT_FALSE(original.isEmpty());
        field = fieldOffset(original);
        ASSERT_GE(field, 0) << "the reserved field is in the executable exactly once";
        ASSERT_TRUE(dir.isValid());
    }

    // A copy of this executable with `change` applied.
    QString copyWith(const std::function<void(QByteArray &)> &change)
    {
        QByteArray bytes = original;
        change(bytes);
        // The counter gives each copy its own file, so one test can make several without
        // overwriting an earlier one.
        const QString path = dir.filePath(QStringLiteral("copy-%1").arg(++copies));
        writeAll(path, bytes);
        return path;
    }

    QString self;
    QByteArray original;
    qsizetype field = -1;
    // Removed with the fixture, together with the copies in it.
    QTemporaryDir dir;
    int copies = 0;
};

TEST_F(IntegrityTest, StampedExecutableIsIntactAndAnUnchangedCopyToo)
{
    EXPECT_EQ(StampedExecutableIntegrity().check(), Result::Intact);
    EXPECT_EQ(StampedExecutableIntegrity::check(copyWith([](QByteArray &) {})), Result::Intact);
}

TEST_F(IntegrityTest, AnyChangeOrZeroStampIsAChangeAndAnUnreadableFileUnknown)
{
    // The checksum follows the marker directly and takes 8 bytes, as the zeroing case below fills
    // them.
    const qsizetype checksumAt = field + qsizetype(integrity::kMarkerSize);
    // The flips use XOR with a mask that is not zero, which changes the byte whatever it held;
    // writing a fixed value might happen to change nothing. A damaged marker has to give Changed
    // too, not Unreadable, since the file itself could be read.
    const struct {
        const char *name;
        std::function<void(QByteArray &)> change;
    } cases[] = {
        {"one byte flipped in the middle", [](QByteArray &b) { b[b.size() / 2] = char(b[b.size() / 2] ^ 0x01); }},
        {"first byte flipped", [](QByteArray &b) { b[0] = char(b[0] ^ 0x80); }},
        {"last byte flipped", [](QByteArray &b) { b[b.size() - 1] = char(b[b.size() - 1] ^ 0x10); }},
        {"stamp changed", [&](QByteArray &b) { b[checksumAt] = char(b[checksumAt] ^ 0x01); }},
        {"stamp zeroed", [&](QByteArray &b) { std::fill(b.begin() + checksumAt, b.begin() + checksumAt + 8, 0); }},
        {"a byte appended", [](QByteArray &b) { b.append('\0'); }},
        {"marker damaged", [&](QByteArray &b) { b[field] = char(b[field] ^ 0x01); }},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StampedExecutableIntegrity::check(copyWith(c.change)), Result::Changed) << c.name;
    // Nothing read, nothing known: the row warns instead of failing.
    EXPECT_EQ(StampedExecutableIntegrity::check(dir.filePath(QStringLiteral("missing"))), Result::Unreadable);
    // A directory exists but cannot be read as a file, so it counts like the missing one.
    EXPECT_EQ(StampedExecutableIntegrity::check(dir.path()), Result::Unreadable);
    EXPECT_EQ(StampedExecutableIntegrity::check(QString()), Result::Unreadable);
}

TEST_F(IntegrityTest, StampingToolRestampsAChangedCopy)
{
    // Needs KESTREL_BINARY_DIR in the environment. If the tool cannot be started, execute()
    // returns a negative value and the exit code checks fail.
    const QString tool = qEnvironmentVariable("KESTREL_BINARY_DIR") + QStringLiteral("/tools/kestrel-stamp/kestrel-stamp");
    const QString copy = copyWith([](QByteArray &b) { b[b.size() / 3] = char(b[b.size() / 3] ^ 0x04); });
    ASSERT_EQ(StampedExecutableIntegrity::check(copy), Result::Changed);
    // With --check the tool only reports: 2 for a stamp that does not match, 0 further down for
    // one that does. The copy has to stay wrong for the next step.
    EXPECT_EQ(QProcess::execute(tool, {QStringLiteral("--check"), copy}), 2);
    ASSERT_EQ(QProcess::execute(tool, {copy}), 0);
    // The flipped byte is still there; the new stamp simply fits the changed content.
    EXPECT_EQ(StampedExecutableIntegrity::check(copy), Result::Intact);
    EXPECT_EQ(QProcess::execute(tool, {QStringLiteral("--check"), copy}), 0);

    // A file without the field is refused, not silently "stamped".
    const QString plain = dir.filePath(QStringLiteral("plain"));
    writeAll(plain, QByteArray(4096, 'x'));
    EXPECT_EQ(QProcess::execute(tool, {plain}), 1);
}
