#pragma once
// What a main frame needs besides itself, as test doubles: the shared state,
// the page table, a spy in the application's place, a settings store, a
// notes file of the test's own, a launcher and message boxes. The frame's
// visual styles change the whole application's look, so the look is put back
// when the doubles go, whether the test passed or not; a fixture that holds
// its frame after them (or derives from them) has the frame gone by then.

#include "core/AppData.h"
#include "core/PageCatalog.h"
#include "frame/CMainFrame.h"
#include "notes/NotesStore.h"
#include "platform/testing/FakeProgramLauncher.h"
#include "platform/testing/MemorySettingsStore.h"
#include "platform/testing/RecordingUserMessages.h"
#include "resources/ResourceTable.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <functional>

struct CommandSpy : CommandTarget {
    QList<int> received;
    bool onCommand(int id) override
    {
        received.append(id);
        return true;
    }
};

struct FrameDoubles {
    FrameDoubles() : savedStyle(QApplication::style()->name()), savedPalette(QApplication::palette()) {}

    ~FrameDoubles()
    {
        if (QApplication::style()->name() != savedStyle)
            QApplication::setStyle(QStyleFactory::create(savedStyle));
        QApplication::setPalette(savedPalette);
    }

    FrameDoubles(const FrameDoubles &) = delete;
    FrameDoubles &operator=(const FrameDoubles &) = delete;

    MainFrameServices frameServices(std::function<void()> newDocument = [] {})
    {
        return MainFrameServices{settings, ResourceTable::builtIn(), pages, notesStore, launcher, messages,
                                 std::move(newDocument)};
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
};
