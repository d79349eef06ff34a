#pragma once

#include "browser/ScriptDialogFlood.h"
#include "browser/ScriptDialogPanel.h"

#include <QObject>
#include <QPointer>

#include <functional>

class ResourceTable;
class QWidget;
namespace platform {
struct ScriptDialog;
}

// The script dialogs of one page window. Each is asked inside the window
// (ScriptDialogPanel), names the site that asks as the address display shows
// it, and is shown only while the window is in front: a dialog of a window
// behind waits there until the customer brings it forward. The page waits
// for the answer; the rest of the program goes on meanwhile.
class PageDialogs : public QObject {
    Q_OBJECT
public:
    using Clock = ScriptDialogFlood::Clock;

    PageDialogs(const ResourceTable &resources, QWidget *page, std::function<Clock::time_point()> now,
                QObject *parent = nullptr);
    ~PageDialogs() override;

    // Asks the customer and returns with the answer filled in.
    void ask(platform::ScriptDialog &dialog);

    bool asking() const { return !m_panel.isNull(); }
    ScriptDialogPanel *panel() const { return m_panel; }

    void setInFront(bool inFront);
    // Declines the open question (the window is closing).
    void decline();
    // The customer navigated the window: stopped sites may ask again.
    void customerNavigated() { m_flood.reset(); }

signals:
    // A dialog is on screen (its window came forward), for tests and
    // assistive technology.
    void presented(ScriptDialogPanel *panel);

private:
    QString heading(const platform::ScriptDialog &dialog) const;
    void present();

    const ResourceTable &m_resources;
    QWidget *m_page;
    std::function<Clock::time_point()> m_now;
    ScriptDialogFlood m_flood;
    QPointer<ScriptDialogPanel> m_panel;
    bool m_inFront = false;
};
