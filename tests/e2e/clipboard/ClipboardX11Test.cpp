// What the clipboard forgets at the program's end, on a real X display: a
// page's copy made through the real engine is cleared, however the program
// is asked to end; text another program copied is left alone; and what
// another program is offered of a page's copy carries the mark that
// clipboard history managers honour. The test runs itself again on a
// virtual display of its own (the suite runs on Qt's offscreen platform,
// which has no clipboard owners), and once more as the other programs.
#include "platform/system/ClipboardGuard.h"
#include "platform/system/EndingSignals.h"
#include "platform/htmlcontrol/HtmlControl.h"
#include "platform/system/SystemClipboard.h"
#include "platform/webengine/EngineStart.h"
#include "platform/webengine/EngineProfiles.h"
#include "platform/webengine/WebEngineHtmlControl.h"
#include "support/VirtualDisplay.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <string>

#include <signal.h>

namespace {

constexpr int kTimeoutMs = 60000;
const char kOnDisplay[] = "KV_CLIPBOARD_TEST_ON_DISPLAY";   // set in the run on the virtual display
const char kOtherProgram[] = "KV_CLIPBOARD_TEST_COPY";       // set in the other program: what it copies
const char kReader[] = "KV_CLIPBOARD_TEST_READ";             // set in the reader: prints what it is offered
const char kEnding[] = "KV_CLIPBOARD_TEST_END";              // set in the ending program: "quick" or "held"

const QString kPageText = QStringLiteral("6222 0201 3344");

// The engine's profiles, made in main() once the engine has started.
platform::EngineProfiles *profiles = nullptr;
const QString kOtherText = QStringLiteral("另一个程序复制的文字");

QClipboard *systemClipboard()
{
    return QGuiApplication::clipboard();
}

// This executable, on `display`, with `extra` set in its environment.
void startSelf(QProcess &process, const QString &display, const char *variable, const QString &value,
               const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QString::fromLatin1(variable), value);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationFilePath(), arguments);
}

// This executable as another X client on the same display, in the part
// `role` names (given `value`); ended when it goes out of scope.
class ChildProgram {
public:
    ChildProgram(const char *role, const QString &value)
    {
        startSelf(m_process, qEnvironmentVariable("DISPLAY"), role, value, {});
    }
    ~ChildProgram()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
    }

    // Whether it wrote `line` and still runs.
    bool waitForLine(const QByteArray &line)
    {
        return QTest::qWaitFor(
            [&] {
                while (m_process.canReadLine())
                    if (m_process.readLine().trimmed() == line)
                        return true;
                return m_process.state() == QProcess::NotRunning;
            },
            kTimeoutMs)
            && m_process.state() == QProcess::Running;
    }
    void send(int signalNumber) { ::kill(pid_t(m_process.processId()), signalNumber); }
    bool waitForEnd() { return QTest::qWaitFor([&] { return m_process.state() == QProcess::NotRunning; }, kTimeoutMs); }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
};

// The page's window, its control showing kPageText, focused and active.
class PageWindow {
public:
    bool open()
    {
        m_control = new platform::WebEngineHtmlControl(*profiles);
        auto *layout = new QVBoxLayout(&m_window);
        layout->addWidget(m_control);
        m_window.resize(480, 320);
        m_window.show();
        if (!QTest::qWaitForWindowExposed(&m_window))
            return false;
        m_window.activateWindow();
        if (!QTest::qWaitForWindowActive(&m_window))
            return false;
        int loaded = 0;
        QObject::connect(m_control, &platform::HtmlControl::DocumentComplete, &m_window, [&] { ++loaded; });
        m_control->Navigate2(QStringLiteral("data:text/html;charset=utf-8,<p>%1</p>").arg(kPageText));
        if (!QTest::qWaitFor([&] { return loaded > 0; }, kTimeoutMs))
            return false;
        m_control->setFocus();
        return QTest::qWaitFor(&platform::HtmlControl::pageHasFocus, kTimeoutMs);
    }

    bool copy()
    {
        m_control->ExecSelectAll();
        m_control->Copy();
        return QTest::qWaitFor(
            [&] { return systemClipboard()->ownsClipboard() && systemClipboard()->text().trimmed() == kPageText; },
            kTimeoutMs);
    }

private:
    QWidget m_window;
    platform::WebEngineHtmlControl *m_control = nullptr;
};

// What another X client is offered: "format=data" lines for the text and the mark.
QString offeredToAnotherProgram()
{
    // This process owns the content and must answer while the reader asks:
    // the wait serves its events.
    ChildProgram reader(kReader, QStringLiteral("1"));
    if (!reader.waitForEnd())
        return QStringLiteral("reader did not finish");
    return QString::fromUtf8(reader.process().readAll());
}

bool onVirtualDisplay()
{
    return qEnvironmentVariableIsSet(kOnDisplay);
}

// The tests below, run again on a display of their own.
TEST(ClipboardOnX11Run, OnAVirtualDisplay)
{
    if (onVirtualDisplay())
        GTEST_SKIP() << "this is the run on the virtual display";
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        GTEST_SKIP() << "Xvfb missing (scripts/deps installs xvfb)";
    VirtualDisplay display(QSize(1024, 768), kTimeoutMs);
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb did not start";
    QProcess run;
    startSelf(run, display.name(), kOnDisplay, QStringLiteral("1"), {QStringLiteral("--gtest_filter=ClipboardOnX11.*")});
    ASSERT_TRUE(run.waitForFinished(kTimeoutMs * 8));
    const QString output = QString::fromUtf8(run.readAll());
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 3 tests"))) << output.toStdString();
}

class ClipboardOnX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!onVirtualDisplay())
            GTEST_SKIP() << "runs on the virtual display of ClipboardOnX11Run";
    }
};

TEST_F(ClipboardOnX11, APagesCopyIsClearedAtTheEndAndAnotherProgramsTextIsNot)
{
    PageWindow page;
    ASSERT_TRUE(page.open());
    platform::SystemClipboard clipboard;
    platform::ClipboardGuard guard(clipboard, &platform::HtmlControl::pageHasFocus);

    // The page's copy is there until the end, offered as a secret, then gone.
    ASSERT_TRUE(page.copy()) << systemClipboard()->text().toStdString();
    EXPECT_TRUE(guard.holdsPageCopy(platform::Clipboard::Mode::Clipboard));
    const QString offered = offeredToAnotherProgram();
    EXPECT_TRUE(offered.contains(QStringLiteral("text/plain=") + kPageText)) << offered.toStdString();
    EXPECT_TRUE(offered.contains(QStringLiteral("x-kde-passwordManagerHint=secret"))) << offered.toStdString();
    guard.forgetPageCopies();
    EXPECT_FALSE(systemClipboard()->ownsClipboard());
    EXPECT_TRUE(systemClipboard()->text().isEmpty()) << systemClipboard()->text().toStdString();

    // Copied again, then another program copies: its text stays, unmarked.
    ASSERT_TRUE(page.copy());
    // The other program copies its text and keeps it until it is ended.
    ChildProgram other(kOtherProgram, kOtherText);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !systemClipboard()->ownsClipboard() && systemClipboard()->text() == kOtherText; }, kTimeoutMs));
    EXPECT_FALSE(guard.holdsPageCopy(platform::Clipboard::Mode::Clipboard));
    guard.forgetPageCopies();
    EXPECT_EQ(systemClipboard()->text(), kOtherText);
    EXPECT_FALSE(offeredToAnotherProgram().contains(QStringLiteral("passwordManagerHint")));
}

TEST_F(ClipboardOnX11, EverySignalThatEndsTheProgramClearsThePagesCopy)
{
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signalNumber));
        // The ending program, once it has copied from its page.
        ChildProgram program(kEnding, QStringLiteral("quick"));
        ASSERT_TRUE(program.waitForLine("copied")) << program.process().readAll().toStdString();
        ASSERT_EQ(systemClipboard()->text().trimmed(), kPageText);
        program.send(signalNumber);
        ASSERT_TRUE(program.waitForEnd());
        EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.process().exitCode(), 0);
        EXPECT_TRUE(systemClipboard()->text().isEmpty()) << systemClipboard()->text().toStdString();
    }
}

TEST_F(ClipboardOnX11, ASecondSignalWhileEndingEndsAtOnce)
{
    ChildProgram program(kEnding, QStringLiteral("held"));
    ASSERT_TRUE(program.waitForLine("copied"));
    program.send(SIGTERM);
    ASSERT_TRUE(program.waitForLine("ending"));
    program.send(SIGINT);
    ASSERT_TRUE(program.waitForEnd());
    EXPECT_EQ(program.process().exitStatus(), QProcess::CrashExit) << "ended by the signal itself";
}

// The ending program: copies from its page, then waits to be asked to end,
// which it does as the program does. "held" stops in its close path until
// its input ends, so that a second signal arrives while it is ending.
int runEndingProgram(const QString &mode)
{
    PageWindow page;
    platform::SystemClipboard clipboard;
    platform::ClipboardGuard guard(clipboard, &platform::HtmlControl::pageHasFocus);
    if (!page.open() || !page.copy())
        return 3;
    platform::EndingSignals endingSignals;
    if (!endingSignals.isWatching())
        return 4;
    QObject::connect(&endingSignals, &platform::EndingSignals::endRequested, qApp, &QCoreApplication::quit);
    std::cout << "copied" << std::endl;
    const int status = QApplication::exec();
    if (mode == QStringLiteral("held")) {
        std::cout << "ending" << std::endl;
        std::string line;
        std::getline(std::cin, line);
    }
    guard.forgetPageCopies();
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    platform::EngineStart::prepare();
    QApplication app(argc, argv);
    // The other program copies its text and holds it until it is ended.
    if (const QString text = qEnvironmentVariable(kOtherProgram); !text.isEmpty()) {
        systemClipboard()->setText(text);
        return QApplication::exec();
    }
    // The reader prints each format it is offered, with its data.
    if (qEnvironmentVariableIsSet(kReader)) {
        const QMimeData *data = systemClipboard()->mimeData();
        for (const QString &format : data ? data->formats() : QStringList())
            std::cout << format.toStdString() << '=' << data->data(format).toStdString() << std::endl;
        return 0;
    }
    platform::EngineStart::start();
    platform::EngineProfiles engineProfiles;
    engineProfiles.setGates(platform::RequestGates::admittingAll());
    profiles = &engineProfiles;
    if (const QString mode = qEnvironmentVariable(kEnding); !mode.isEmpty())
        return runEndingProgram(mode);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
