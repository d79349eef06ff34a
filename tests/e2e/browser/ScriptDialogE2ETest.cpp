// A page's script dialogs on the real engine: asked inside the page's own
// window under the site that asks, as plain text; never over another window,
// never holding the program or another window's page; stoppable when they
// come one after another.
#include "app/CKestrelOnlineBanking3App.h"
#include "browser/CChildFrame.h"
#include "browser/CKestrelOnlineBanking3View.h"
#include "browser/PageDialogs.h"
#include "browser/ScriptDialogPanel.h"
#include "frame/CMainFrame.h"
#include "resources/ResourceIds.h"
#include "platform/webengine/WebEngineHtmlControl.h"
#include "support/Isolates.h"
#include "BrowserE2EFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

namespace {

// While a page waits for its answer, the program serves events from inside
// the dialog's wait, below any wait of the test's own; so the test acts from
// a timer there, one step after another, each step done when it says so.
class Steps : public QObject {
public:
    explicit Steps(std::vector<std::function<bool()>> steps) : m_steps(std::move(steps))
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            if (m_next < m_steps.size() && m_steps[m_next]())
                ++m_next;
        });
        m_timer.start();
    }
    bool done() const { return m_next == m_steps.size(); }

private:
    std::vector<std::function<bool()>> m_steps;
    size_t m_next = 0;
    QTimer m_timer;
};

class ScriptDialogE2E : public BrowserE2E {
protected:
    CKestrelOnlineBanking3View *viewOf(platform::WebEngineHtmlControl *control) const
    {
        CChildFrame *frame = childOf(control);
        return frame ? qobject_cast<CKestrelOnlineBanking3View *>(frame->widget()) : nullptr;
    }

    ScriptDialogPanel *panelOf(platform::WebEngineHtmlControl *control) const
    {
        CKestrelOnlineBanking3View *view = viewOf(control);
        return view ? view->dialogs()->panel() : nullptr;
    }

    bool panelShown(platform::WebEngineHtmlControl *control) const
    {
        return panelOf(control) && panelOf(control)->isVisible();
    }

    QString site() const
    {
        return QStringLiteral("127.0.0.1:%1").arg(bank.url(QStringLiteral("/")).port());
    }

    platform::WebEngineHtmlControl *openSecondWindow()
    {
        app->mainFrame()->dispatchCommand(ids::cmd::RenewCertificate);
        if (!waitFor([&] { return controls.size() == 2; }))
            return nullptr;
        platform::WebEngineHtmlControl *other = controls.at(1);
        return waitForLocation(other, bankUrl(QStringLiteral("/CHANGECER.html"))) ? other : nullptr;
    }
};

QStringList labelTexts(const QWidget *panel)
{
    QStringList texts;
    for (const QLabel *label : panel->findChildren<QLabel *>())
        texts.append(withoutIsolates(label->text()));
    return texts;
}

TEST_F(ScriptDialogE2E, AnAlertShowsThePagesWordsAsTextUnderTheSiteThatAsks)
{
    start({bankPattern()});
    const QString words = QStringLiteral("<h2 style=color:red>请输入密码</h2><a id=x href=\"%1\">详情</a><img src=\"%1\">")
                              .arg(foreignUrl(QStringLiteral("/x")));
    const QString heading = site() + QStringLiteral(" 上的网页显示：");
    Steps steps({[&] {
        if (!panelShown(login()))
            return false;
        ScriptDialogPanel *panel = panelOf(login());
        EXPECT_EQ(labelTexts(panel), (QStringList{heading, words}));
        for (const QLabel *label : panel->findChildren<QLabel *>())
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_EQ(withoutIsolates(panel->accessibleName()), heading) << "a screen reader hears who asks";
        EXPECT_EQ(panel->accessibleDescription(), words);
        EXPECT_TRUE(childOf(login())->isAncestorOf(panel)) << "inside the page's own window";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the program is not blocked";
        EXPECT_TRUE(app->mainFrame()->isEnabled());
        EXPECT_EQ(panel->findChildren<QPushButton *>().size(), 1) << "an alert has one answer";
        EXPECT_TRUE(panel->isAncestorOf(QApplication::focusWidget())) << "the keyboard is in the dialog";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        return true;
    }});
    run(login(), QStringLiteral("alert('%1'); document.title = 'answered';").arg(words));
    ASSERT_TRUE(waitFor([&] { return steps.done() && login()->page()->title() == QStringLiteral("answered"); }));
    EXPECT_EQ(panelOf(login()), nullptr);
    EXPECT_TRUE(foreign.requests().isEmpty()) << "nothing in the words was fetched or followed";
}

// A prompt from a window behind holds nothing: the engine would do no other
// page's work while it waited, so the page gets no answer at once, nothing
// shows over the login window, and its words wait in their own window until
// the customer brings it forward.
TEST_F(ScriptDialogE2E, APromptFromAWindowBehindHoldsNothingAndItsWordsWaitInItsWindow)
{
    start({bankPattern()});
    platform::WebEngineHtmlControl *other = openSecondWindow();
    ASSERT_NE(other, nullptr);
    tabs()->setActiveSubWindow(childOf(login()));
    // The windows learn which one is in front once the area has settled.
    ASSERT_TRUE(waitFor([&] {
        return viewOf(login())->dialogs()->inFront() && !viewOf(other)->dialogs()->inFront()
               && panelOf(login()) == nullptr && !viewOf(other)->dialogs()->asking();
    }));

    const QString words = QStringLiteral("请重新输入网银登录密码");
    run(other, QStringLiteral("document.title = 'got ' + prompt('%1', '');").arg(words));
    ASSERT_TRUE(waitFor([&] { return other->page()->title() == QStringLiteral("got null"); }));
    run(login(), QStringLiteral("document.title = 'still here';"));
    ASSERT_TRUE(waitFor([&] { return login()->page()->title() == QStringLiteral("still here"); }))
        << "the login page runs on";
    EXPECT_EQ(panelOf(login()), nullptr);
    EXPECT_EQ(tabs()->activeSubWindow(), childOf(login()));
    ScriptDialogPanel *missed = viewOf(other)->dialogs()->missed();
    ASSERT_NE(missed, nullptr);
    EXPECT_FALSE(missed->isVisible()) << "not over the login window";

    tabs()->setActiveSubWindow(childOf(other));
    ASSERT_TRUE(waitFor([&] { return missed->isVisible(); }));
    const QStringList texts = labelTexts(missed);
    EXPECT_EQ(texts.value(0), site() + QStringLiteral(" 上的网页显示："));
    EXPECT_EQ(texts.value(1), words);
    EXPECT_EQ(texts.value(2), QStringLiteral("此窗口在后面时，网页显示了这段话；网页没有等待您的回答。"));
    EXPECT_EQ(missed->findChild<QLineEdit *>(), nullptr) << "nothing to answer any more";
    EXPECT_TRUE(missed->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return viewOf(other)->dialogs()->missed() == nullptr; }));
}

// A prompt in front gets the customer's answer, and only its page does; one
// left open when the customer turns to another window is declined then, so
// that the window turned to runs.
TEST_F(ScriptDialogE2E, APromptInFrontIsAnsweredAndOneLeftOpenIsDeclined)
{
    start({bankPattern()});
    platform::WebEngineHtmlControl *other = openSecondWindow();
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(waitFor([&] { return tabs()->activeSubWindow() == childOf(other); }));

    Steps answer({[&] {
        if (!panelShown(other))
            return false;
        auto *input = panelOf(other)->findChild<QLineEdit *>();
        EXPECT_NE(input, nullptr);
        if (!input)
            return true;
        EXPECT_EQ(QApplication::focusWidget(), input);
        EXPECT_FALSE(input->accessibleName().isEmpty());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the program's menus stay usable";
        QTest::keyClicks(input, QStringLiteral("4321"));
        QTest::keyClick(input, Qt::Key_Return);
        return true;
    }});
    run(other, QStringLiteral("document.title = 'got ' + prompt('请输入', '');"));
    ASSERT_TRUE(waitFor([&] { return answer.done() && other->page()->title() == QStringLiteral("got 4321"); }));
    EXPECT_NE(login()->page()->title(), QStringLiteral("got 4321"));

    Steps turnAway({[&] {
        if (!panelShown(other))
            return false;
        tabs()->setActiveSubWindow(childOf(login()));
        return true;
    }});
    run(other, QStringLiteral("document.title = 'then ' + prompt('请输入', '');"));
    ASSERT_TRUE(waitFor([&] { return turnAway.done() && other->page()->title() == QStringLiteral("then null"); }));
    EXPECT_EQ(viewOf(other)->dialogs()->missed(), nullptr) << "the customer saw it";
}

// Dialogs one after another: from the second on, the customer may stop
// them, and the page then runs on without asking.
TEST_F(ScriptDialogE2E, AFloodOfDialogsCanBeStopped)
{
    start({bankPattern()});
    int presented = 0;
    QObject::connect(viewOf(login())->dialogs(), &PageDialogs::presented, login(), [&] { ++presented; });
    Steps steps({
        [&] {
            if (!panelShown(login()))
                return false;
            EXPECT_EQ(panelOf(login())->findChild<QCheckBox *>(), nullptr) << "the first dialog offers no stop";
            panelOf(login())->accept();
            return true;
        },
        [&] {
            if (presented < 2 || !panelShown(login()))
                return false;
            auto *stop = panelOf(login())->findChild<QCheckBox *>();
            EXPECT_NE(stop, nullptr);
            if (stop) {
                EXPECT_EQ(stop->text(), QStringLiteral("禁止此页再显示对话框"));
                stop->setChecked(true);
            }
            panelOf(login())->accept();
            return true;
        },
    });
    run(login(), QStringLiteral("for (var i = 0; i < 100; i++) alert('又一个 ' + i); document.title = 'done';"));
    ASSERT_TRUE(waitFor([&] { return steps.done() && login()->page()->title() == QStringLiteral("done"); }));
    EXPECT_EQ(presented, 2);
}

// Closing a window while its page waits for an answer declines it and closes
// the window once the engine is done with the page.
TEST_F(ScriptDialogE2E, AWindowWaitingForAnAnswerClosesCleanly)
{
    start({bankPattern()});
    platform::WebEngineHtmlControl *other = openSecondWindow();
    ASSERT_NE(other, nullptr);
    QPointer<CChildFrame> frame = childOf(other);
    Steps steps({[&] {
        if (!panelShown(other))
            return false;
        EXPECT_FALSE(frame->close()) << "held until the page has its answer";
        return true;
    }});
    run(other, QStringLiteral("confirm('关闭前确认?');"));
    ASSERT_TRUE(waitFor([&] { return steps.done() && frame.isNull(); }));
    EXPECT_EQ(tabs()->subWindowList().size(), 1);
    EXPECT_EQ(app->openPages, QStringList{kLogin});
}

} // namespace
