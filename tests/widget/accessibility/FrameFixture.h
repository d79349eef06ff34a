#pragma once
// A main frame with one page window whose page is a text field, and a spy in
// place of the application.

#include "browser/CChildFrame.h"
#include "browser/CKestrelOnlineBanking3Doc.h"
#include "core/AppData.h"
#include "core/PageCatalog.h"
#include "frame/CMainFrame.h"
#include "frame/CMultiDocTemplate.h"
#include "notes/NotesStore.h"
#include "platform/UiLanguage.h"
#include "platform/testing/FakeProgramLauncher.h"
#include "platform/testing/MemorySettingsStore.h"
#include "platform/testing/RecordingUserMessages.h"
#include "resources/ResourceTable.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

struct CommandSpy : CommandTarget {
    QList<int> received;
    bool onCommand(int id) override
    {
        received.append(id);
        return true;
    }
};

class FrameFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::UiLanguage::install(*qApp);
        savedStyle = QApplication::style()->name();
        savedPalette = QApplication::palette();
        app.currentPageName = QStringLiteral("登录网银");
        frame = std::make_unique<CMainFrame>(
            app, spy,
            MainFrameServices{settings, ResourceTable::builtIn(), pages, notesStore, launcher, messages,
                              [this] { openPage(); }});
        ASSERT_TRUE(frame->LoadFrame(128));
        // Wide enough for every toolbar button, whatever the test screen.
        frame->resize(1366, 740);
        openPage();
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    }

    void TearDown() override
    {
        frame.reset();
        if (QApplication::style()->name() != savedStyle)
            QApplication::setStyle(QStyleFactory::create(savedStyle));
        QApplication::setPalette(savedPalette);
    }

    void openPage()
    {
        CChildFrame *child = docTemplate.OpenNewDocument(*frame);
        if (child)
            page = qobject_cast<QLineEdit *>(child->view());
    }

    QString savedStyle;
    QPalette savedPalette;
    AppData app;
    PageCatalog pages{ResourceTable::builtIn()};
    CommandSpy spy;
    platform::MemorySettingsStore settings;
    QTemporaryDir notesDir;
    notes::NotesStore notesStore{notesDir.filePath(QStringLiteral("message.xml"))};
    platform::FakeProgramLauncher launcher;
    platform::RecordingUserMessages messages;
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
