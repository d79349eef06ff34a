#pragma once

#include <QToolBar>

#include <functional>

struct ToolbarResource;
class ResourceTable;

// The service toolbar, built from a toolbar resource. Each button shows its
// image and its label (both from the resource); its tooltip is the tooltip
// half of its command string.
// The trailing customize button offers only the quick list that shows or
// hides individual buttons.
//
// By keyboard: focusFirstButton() puts the focus on the first button shown;
// there the arrow keys move between the buttons (Home and End to the ends),
// Enter and Space press the button, and Escape gives the focus back
// (leaveRequested).
class MainToolBar : public QToolBar {
    Q_OBJECT
public:
    MainToolBar(const ResourceTable &resources, QWidget *parent = nullptr);

    // False when the resource has no buttons to show.
    bool load(const ToolbarResource &toolbar);

    QAction *actionAt(int index) const;   // nullptr for separators and bad indexes
    QAction *customizeAction() const { return m_customize; }

    // The buttons the keyboard moves through, left to right: those shown and
    // enabled, the customize and overflow buttons included.
    QList<QWidget *> keyboardButtons() const;
    bool focusFirstButton();
    bool containsFocus() const;

signals:
    void commandRequested(int id);
    void leaveRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void actionEvent(QActionEvent *event) override;

private:
    void addCustomizeButton();
    void fillCustomizeMenu(QMenu *menu);
    void watchButtons();

    const ResourceTable &m_resources;
    QList<QAction *> m_positions;         // one per resource position; nullptr for separators
    QAction *m_customize = nullptr;
};
