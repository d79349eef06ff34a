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
// (ScriptDialogPanel) and names the site that asks as the address display
// shows it. While a page waits for its answer, the engine does no other
// page's work (its dialog calls return only with the answer), so a question
// is asked only while its window is in front and the customer can answer it:
// a question raised in a window behind is declined at once and its words wait
// there, shown when the customer brings the window forward; a question left
// open when the customer turns to another window is declined then. The
// program's windows and menus are served throughout.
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
    // The words of a question declined while the window was behind, shown
    // once it comes forward; null when there are none.
    ScriptDialogPanel *missed() const { return m_missed; }

    void setInFront(bool inFront);
    bool inFront() const { return m_inFront; }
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
    void keepForLater(const platform::ScriptDialog &dialog);
    void dismissMissed();
    void present(ScriptDialogPanel *panel);

    const ResourceTable &m_resources;
    QWidget *m_page;
    std::function<Clock::time_point()> m_now;
    ScriptDialogFlood m_flood;
    QPointer<ScriptDialogPanel> m_panel;
    QPointer<ScriptDialogPanel> m_missed;
    bool m_inFront = false;
};
