// What the clipboard forgets at the program's end, on a real X display: a
// page's copy made through the real engine is cleared; text another program
// copied is left alone. The test runs itself again on a virtual display of
// its own (the suite runs on Qt's offscreen platform, which has no
// clipboard owners), and once more as the other program.
#include "platform/ClipboardGuard.h"
#include "platform/EngineEnvironment.h"
#include "platform/HtmlControl.h"
#include "platform/SystemClipboard.h"
#include "platform/webengine/EngineLanguage.h"
#include "platform/webengine/ResourceSchemeHandler.h"
#include "platform/webengine/WebEngineHtmlControl.h"
#include "support/VirtualDisplay.h"

#include <QApplication>
#include <QClipboard>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>


namespace {

constexpr int kTimeoutMs = 60000;
const char kOnDisplay[] = "KV_CLIPBOARD_TEST_ON_DISPLAY";   // set in the run on the virtual display
const char kOtherProgram[] = "KV_CLIPBOARD_TEST_COPY";       // set in the other program: what it copies

const QString kPageText = QStringLiteral("6222 0201 3344");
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

// The other program: copies its text and keeps it until it is ended.
class OtherProgram {
public:
    explicit OtherProgram(const QString &text)
    {
        startSelf(m_process, qEnvironmentVariable("DISPLAY"), kOtherProgram, text, {});
    }
    ~OtherProgram()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
    }

private:
    QProcess m_process;
};

TEST(ClipboardOnX11, APagesCopyIsClearedAtTheEndAndAnotherProgramsTextIsNot)
{
    if (!qEnvironmentVariableIsSet(kOnDisplay)) {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            GTEST_SKIP() << "Xvfb missing (scripts/deps installs xvfb)";
        VirtualDisplay display(QSize(1024, 768), kTimeoutMs);
        ASSERT_FALSE(display.name().isEmpty()) << "Xvfb did not start";
        QProcess run;
        startSelf(run, display.name(), kOnDisplay, QStringLiteral("1"),
                  {QStringLiteral("--gtest_filter=ClipboardOnX11.*")});
        ASSERT_TRUE(run.waitForFinished(kTimeoutMs * 4));
        const QString output = QString::fromUtf8(run.readAll());
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << output.toStdString();
        EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
        return;
    }

    QWidget window;
    auto *control = new platform::WebEngineHtmlControl;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(control);
    window.resize(480, 320);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    int loaded = 0;
    QObject::connect(control, &platform::HtmlControl::DocumentComplete, &window, [&] { ++loaded; });
    control->Navigate2(QStringLiteral("data:text/html;charset=utf-8,<p>%1</p>").arg(kPageText));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded > 0; }, kTimeoutMs));
    control->setFocus();
    ASSERT_TRUE(QTest::qWaitFor(&platform::HtmlControl::pageHasFocus, kTimeoutMs));

    platform::SystemClipboard clipboard;
    platform::ClipboardGuard guard(clipboard, &platform::HtmlControl::pageHasFocus);
    const auto copyFromPage = [&] {
        control->ExecSelectAll();
        control->Copy();
        return QTest::qWaitFor(
            [&] { return systemClipboard()->ownsClipboard() && systemClipboard()->text().trimmed() == kPageText; },
            kTimeoutMs);
    };

    // The page's copy is there until the end, then gone.
    ASSERT_TRUE(copyFromPage()) << systemClipboard()->text().toStdString();
    EXPECT_TRUE(guard.holdsPageCopy(platform::Clipboard::Mode::Clipboard));
    guard.forgetPageCopies();
    EXPECT_FALSE(systemClipboard()->ownsClipboard());
    EXPECT_TRUE(systemClipboard()->text().isEmpty()) << systemClipboard()->text().toStdString();

    // Copied again, then another program copies: its text stays.
    ASSERT_TRUE(copyFromPage());
    OtherProgram other(kOtherText);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !systemClipboard()->ownsClipboard() && systemClipboard()->text() == kOtherText; }, kTimeoutMs));
    EXPECT_FALSE(guard.holdsPageCopy(platform::Clipboard::Mode::Clipboard));
    guard.forgetPageCopies();
    EXPECT_EQ(systemClipboard()->text(), kOtherText);
}

} // namespace

int main(int argc, char **argv)
{
    platform::prepareEngineEnvironment();
    platform::ResourceSchemeHandler::registerScheme();
    QApplication app(argc, argv);
    // The other program copies its text and holds it until it is ended.
    if (const QString text = qEnvironmentVariable(kOtherProgram); !text.isEmpty()) {
        systemClipboard()->setText(text);
        return QApplication::exec();
    }
    platform::EngineLanguage::applyToDefaultProfile();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
