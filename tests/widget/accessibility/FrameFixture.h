/*
 * Gives each test a shown, active main window and drops it afterwards. SetUp installs the
 * interface language, builds the frame on the doubles from FrameDoubles, loads it, opens the page
 * and waits until the window is active. Tests then work through frame and page.
 */
#pragma once
// A main frame with one page window whose page is a text field, and a spy in
// place of the application.

#include "browser/CChildFrame.h"
#include "browser/CKestrelOnlineBanking3Doc.h"
#include "frame/CMainFrame.h"
#include "browser/CMultiDocTemplate.h"
#include "platform/dialogkit/UiLanguage.h"
#include "support/FrameDoubles.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class FrameFixture : public ::testing::Test, protected FrameDoubles {
protected:
    void SetUp() override
    {
        platform::UiLanguage::install(*qApp);
        app.currentPageName = QStringLiteral("登录网银");
        frame = std::make_unique<CMainFrame>(
            app, spy,
            frameServices([this] { openPage(); }));
        // A failed assertion here ends SetUp, and googletest then skips the test body, so tests
        // use frame without checking it.
        ASSERT_TRUE(frame->LoadFrame(128));
        // Wide enough for every toolbar button, whatever the test screen.
        frame->resize(1366, 740);
        openPage();
        frame->show();
        // Only an active window has a focus widget, which the keyboard tests send their keys to.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    }

    void TearDown() override { frame.reset(); }

    void openPage()
    {
        CChildFrame *child = docTemplate.OpenNewDocument(*frame);
        // A view of another type would leave page null.
        if (child)
            page = qobject_cast<QLineEdit *>(child->view());
    }

    // Declared before frame, so it is destroyed after it.
    CMultiDocTemplate docTemplate{128, app,
                                  [](AppData &data, CKestrelOnlineBanking3Doc *document) -> QWidget * {
                                      document->SetTitle(data.currentPageName);
                                      auto *field = new QLineEdit;
                                      field->setAccessibleName(QStringLiteral("用户名"));
                                      return field;
                                  },
                                  QStringLiteral("登录网银")};
    std::unique_ptr<CMainFrame> frame;
    QLineEdit *page = nullptr;
};
