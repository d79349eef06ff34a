#pragma once

#include <QStatusBar>

class QLabel;
class ResourceTable;
class QMenu;
class QToolButton;

// The status bar: the load state pane on the left and the zoom button on the
// right. Each element carries a label, which the bar's context menu lists so
// the user can show or hide it. Left of the zoom button, the protected
// window's field (a lock and its words) shows while the login window is in
// front; it is not the user's to hide, so the menu does not list it.
class MainStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit MainStatusBar(const ResourceTable &resources, QWidget *parent = nullptr);

    // Shows the page zoom on the button's face.
    void setZoomPercent(int percent);

    // The button's arrow opens `menu`; a click on its face sends `command`.
    void setZoomMenu(QMenu *menu);

    QLabel *loadStatePane() const { return m_loadState; }
    QToolButton *zoomButton() const { return m_zoom; }
    QWidget *protectedWindowField() const { return m_protected; }
    void setProtectedWindowShown(bool shown);
    // A warning that stays until the program ends, left of the protected
    // field: the program must be updated (its copy of the bank's keys is
    // past its date). Not the user's to hide.
    QLabel *updateWarningField() const { return m_updateWarning; }
    void showUpdateWarning(const QString &text);
    // The same kind of field, beside it: the pages run without the
    // engine's sandbox (the program runs as root).
    QLabel *sandboxWarningField() const { return m_sandboxWarning; }
    void showSandboxWarning(const QString &text);

    QMenu *createConfigurationMenu(QWidget *parent) const;

signals:
    void commandRequested(int id);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    const ResourceTable &m_resources;
    QLabel *m_loadState;
    QToolButton *m_zoom;
    QWidget *m_protected;
    QLabel *m_updateWarning;
    QLabel *m_sandboxWarning;
};
