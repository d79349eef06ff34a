// A page view's commands on the HTML control's double, with the status bar
// that shows the shared zoom.
#include "browser/CKestrelOnlineBanking3Doc.h"
#include "browser/CKestrelOnlineBanking3View.h"
#include "browser/CustomZoomDialog.h"
#include "core/AppData.h"
#include "core/PageCatalog.h"
#include "frame/MainStatusBar.h"
#include "platform/dialogkit/MenuLoader.h"
#include "platform/testing/FakeHtmlControl.h"
#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"
#include "support/ViewHostSpy.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

const QString kBank = QStringLiteral("http://bank.test/page.html");

class ViewCommands : public ::testing::Test {
protected:
    // A view with its page loaded, its zoom shown on `statusBar`.
    CKestrelOnlineBanking3View &open(const QString &url = kBank)
    {
        app.currentPageUrl = url;
        app.currentPageName = QStringLiteral("开通网银");
        auto *document = new CKestrelOnlineBanking3Doc(app, QStringLiteral("登录网银"));
        auto *control = new platform::FakeHtmlControl;
        auto view = std::make_unique<CKestrelOnlineBanking3View>(app, ResourceTable::builtIn(), pages,
                                                                 host, control, document);
        document->setParent(view.get());
        QObject::connect(view.get(), &CKestrelOnlineBanking3View::zoomShown, &statusBar,
                         &MainStatusBar::setZoomPercent);
        view->OnInitialUpdate();
        control->calls.clear();
        controls.push_back(control);
        views.push_back(std::move(view));
        return *views.back();
    }

    platform::FakeHtmlControl &control(size_t i = 0) { return *controls.at(i); }
    QString zoomText() const { return statusBar.zoomButton()->text(); }

    // Runs the custom zoom command; `answer` fills in the dialog once it shows.
    void customZoom(CKestrelOnlineBanking3View &view, const std::function<void(CustomZoomDialog &)> &answer)
    {
        CustomZoomDialog *dialog = view.customZoomDialog();
        QTimer::singleShot(0, dialog, [dialog, answer] {
            ASSERT_TRUE(dialog->isVisible());
            answer(*dialog);
        });
        EXPECT_TRUE(view.onCommand(ids::cmd::ZoomCustom));
    }

    static QAction *entry(QMenu *menu, int id)
    {
        for (QAction *action : menu->actions()) {
            if (platform::MenuLoader::commandId(action) == id)
                return action;
            if (QMenu *sub = action->menu())
                if (QAction *found = entry(sub, id))
                    return found;
        }
        return nullptr;
    }

    AppData app;
    PageCatalog pages{ResourceTable::builtIn()};
    ViewHostSpy host; // no page window in front: nothing is filtered
    MainStatusBar statusBar{ResourceTable::builtIn()};
    std::vector<platform::FakeHtmlControl *> controls;
    std::vector<std::unique_ptr<CKestrelOnlineBanking3View>> views;
};

} // namespace

TEST_F(ViewCommands, ZoomStepsFromTheSharedZoomAndShowIt)
{
    CKestrelOnlineBanking3View &view = open();
    for (int i = 0; i < 3; ++i)
        view.onCommand(ids::cmd::ZoomIn);
    EXPECT_EQ(app.zoomPercent, 160);
    EXPECT_EQ(control().zoomPercent, 160);
    EXPECT_EQ(zoomText(), QStringLiteral("160%"));

    const struct {
        int from;
        int command;
        int percent;      // shared zoom afterwards
        QString text;     // the button's text afterwards
        int shown;        // what the page shows
    } cases[] = {
        {20, ids::cmd::ZoomOut, 0, QStringLiteral("0%"), 100},      // the control cannot show 0
        {0, ids::cmd::ZoomOut, 0, QStringLiteral("unchanged"), 100},
        {10, ids::cmd::ZoomOut, 10, QStringLiteral("unchanged"), 100},
        {500, ids::cmd::ZoomIn, 520, QStringLiteral("520%"), 100},
        {30, ids::cmd::Zoom125, 125, QStringLiteral("125%"), 125},
        {30, ids::cmd::Zoom50, 50, QStringLiteral("50%"), 50},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.command << " from " << c.from);
        app.zoomPercent = c.from;
        control().zoomPercent = 100;
        statusBar.zoomButton()->setText(QStringLiteral("unchanged"));
        EXPECT_TRUE(view.onCommand(c.command));
        EXPECT_EQ(app.zoomPercent, c.percent);
        EXPECT_EQ(zoomText(), c.text);
        EXPECT_EQ(control().zoomPercent, c.shown);
    }
}

// The zoom is shared: a second window starts from the first one's.
TEST_F(ViewCommands, ZoomInAnotherWindowStartsFromTheLastOneChosen)
{
    open().onCommand(ids::cmd::Zoom125);
    open().onCommand(ids::cmd::ZoomIn);
    EXPECT_EQ(control(0).zoomPercent, 125);
    EXPECT_EQ(control(1).zoomPercent, 145);
    EXPECT_EQ(zoomText(), QStringLiteral("145%"));
}

TEST_F(ViewCommands, CustomZoomDialog)
{
    CKestrelOnlineBanking3View &view = open();
    const struct {
        const char *text;   // nullptr: Cancel
        int percent;
    } cases[] = {{"250", 250}, {"", 0}, {"abc", 0}, {nullptr, 0}, {"80", 80}, {nullptr, 80}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text ? c.text : "Cancel");
        const int before = app.zoomPercent;
        control().calls.clear();
        customZoom(view, [&](CustomZoomDialog &dialog) {
            auto *edit = dialog.control<QLineEdit>(ids::ctl::zoom::Percent);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->text(), QString::number(before));
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("自定义缩放"));
            EXPECT_EQ(dialog.control<QLabel>(ids::ctl::zoom::Label)->text(), QStringLiteral("缩放百分比"));
            EXPECT_EQ(dialog.control<QPushButton>(ids::ctl::Ok)->text(), QStringLiteral("确认"));
            EXPECT_EQ(dialog.control<QPushButton>(ids::ctl::Cancel)->text(), QStringLiteral("取消"));
            if (c.text) {
                edit->setText(QString::fromUtf8(c.text));
                dialog.control<QPushButton>(ids::ctl::Ok)->click();
            } else {
                dialog.control<QPushButton>(ids::ctl::Cancel)->click();
            }
        });
        EXPECT_EQ(app.zoomPercent, c.percent);
        EXPECT_EQ(zoomText(), QStringLiteral("%1%").arg(c.percent));
        // Whatever the outcome, the zoom as it then stands goes to the page.
        EXPECT_EQ(control().calls, QStringList{QStringLiteral("ExecOpticalZoom %1").arg(c.percent)});
    }
}

TEST_F(ViewCommands, CtrlWheelGoesThroughTheZoomCommands)
{
    open();
    control().raiseZoomRequested(true);
    control().raiseZoomRequested(true);
    EXPECT_EQ(app.zoomPercent, 140);
    control().raiseZoomRequested(false);
    EXPECT_EQ(app.zoomPercent, 120);
    EXPECT_EQ(control().zoomPercent, 120);
    EXPECT_EQ(zoomText(), QStringLiteral("120%"));
}

TEST_F(ViewCommands, PageCommandsActOnTheirOwnView)
{
    CKestrelOnlineBanking3View &view = open();
    open();
    const struct {
        int command;
        const char *call;
    } cases[] = {
        {ids::cmd::Print, "ExecPrint"},  {ids::cmd::SelectAll, "ExecSelectAll"},
        {ids::cmd::PageCopy, "Copy"},    {ids::cmd::PagePaste, "Paste"},
        {ids::cmd::Forward, "GoForward"}, {ids::cmd::Back, "GoBack"},
        {ids::cmd::Refresh, "Refresh"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.call);
        control(0).calls.clear();
        EXPECT_TRUE(view.onCommand(c.command));
        EXPECT_EQ(control(0).calls, QStringList{QString::fromLatin1(c.call)});
        EXPECT_TRUE(control(1).calls.isEmpty());
    }
    EXPECT_FALSE(view.onCommand(ids::cmd::About)) << "the application's";
    EXPECT_FALSE(view.onCommand(ids::cmd::PageAbout));
    EXPECT_FALSE(view.onCommand(ids::cmd::OpenAccount));
}

// The print dialog is modal and the program's only one: while any window's
// is open, no command or page of any window opens another; once it is
// answered, the next may.
TEST_F(ViewCommands, OnePrintDialogAtATimeInTheWholeProgram)
{
    CKestrelOnlineBanking3View &first = open();
    CKestrelOnlineBanking3View &second = open();
    first.setInFront(true);
    second.setInFront(true);   // as if each were in front in turn
    control(0).whilePrintDialogOpen = [&] {
        control(0).raisePrintRequest(true);
        control(1).raisePrintRequest(true);
        EXPECT_TRUE(second.onCommand(ids::cmd::Print));
        EXPECT_TRUE(first.onCommand(ids::cmd::Print));
    };
    EXPECT_TRUE(first.onCommand(ids::cmd::Print));
    EXPECT_EQ(control(0).calls, QStringList{QStringLiteral("ExecPrint")});
    EXPECT_TRUE(control(1).calls.isEmpty());
    EXPECT_FALSE(host.prints.dialogOpen());

    control(1).raisePrintRequest(true);
    EXPECT_EQ(control(1).calls, QStringList{QStringLiteral("ExecPrint")}) << "answered, the next may open";
}

TEST_F(ViewCommands, EncodingMovesTheMarkAndRedecodesExceptAtTheLoginAddresses)
{
    app.siteLinks[SiteLinks::ISLOGIN] = QStringLiteral("http://bank.test/islogin");
    app.siteLinks[SiteLinks::ISLOGIN1] = QStringLiteral("http://bank.test/islogin1");
    const struct {
        QString location;
        int command;
        int choice;
        QStringList calls;
    } cases[] = {
        {kBank, ids::cmd::EncodingGb2312, 2, {QStringLiteral("put_charset gb2312"), QStringLiteral("Refresh2 1")}},
        {kBank, ids::cmd::EncodingUtf8, 1, {QStringLiteral("put_charset UTF-8"), QStringLiteral("Refresh2 1")}},
        {kBank, ids::cmd::EncodingAuto, 0, {QStringLiteral("put_charset autodetect"), QStringLiteral("Refresh2 1")}},
        {QStringLiteral("http://bank.test/islogin"), ids::cmd::EncodingUtf8, 1, {}},
        {QStringLiteral("http://bank.test/islogin1"), ids::cmd::EncodingGb2312, 2, {}},
        {QString(), ids::cmd::EncodingGb2312, 2, {}},   // nothing loaded yet
    };
    CKestrelOnlineBanking3View &view = open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        control().location = c.location;
        control().calls.clear();
        EXPECT_TRUE(view.onCommand(c.command));
        EXPECT_EQ(app.encodingChoice, c.choice);
        EXPECT_EQ(control().calls, c.calls);
    }
}

// The page menu opens where it is asked for, with the shared encoding
// checked in every window; its About goes on to the application.
TEST_F(ViewCommands, PageMenuShowsTheSharedEncodingInEveryWindow)
{
    CKestrelOnlineBanking3View &first = open();
    CKestrelOnlineBanking3View &second = open();
    first.onCommand(ids::cmd::EncodingGb2312);

    control(1).raiseContextMenu(QPoint(300, 200));
    QMenu *menu = second.contextMenuPopup();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
    EXPECT_EQ(menu->actions().size(), 12);
    QAction *encoding = menu->actions().at(9);
    ASSERT_NE(encoding->menu(), nullptr);
    EXPECT_EQ(encoding->text(), QStringLiteral("编码"));
    encoding->menu()->popup(QPoint(0, 0));   // its marks are set as it opens
    const struct {
        int id;
        bool checked;
    } marks[] = {{ids::cmd::EncodingGb2312, true}, {ids::cmd::EncodingUtf8, false}, {ids::cmd::EncodingAuto, false}};
    for (const auto &m : marks) {
        SCOPED_TRACE(m.id);
        EXPECT_EQ(entry(menu, m.id)->isChecked(), m.checked);
    }
    encoding->menu()->hide();

    QSignalSpy passedOn(&second, &CKestrelOnlineBanking3View::commandRequested);
    entry(menu, ids::cmd::PageAbout)->trigger();
    EXPECT_EQ(passedOn.size(), 1);
    EXPECT_EQ(passedOn.value(0).value(0).toInt(), ids::cmd::About);

    entry(menu, ids::cmd::SelectAll)->trigger();
    EXPECT_EQ(control(1).calls.last(), QStringLiteral("ExecSelectAll"));
    EXPECT_FALSE(control(0).calls.contains(QStringLiteral("ExecSelectAll")));
    menu->hide();
}
