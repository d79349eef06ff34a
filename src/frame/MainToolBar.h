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
class MainToolBar : public QToolBar {
    Q_OBJECT
public:
    MainToolBar(const ResourceTable &resources, QWidget *parent = nullptr);

    // False when the resource has no buttons to show.
    bool load(const ToolbarResource &toolbar);

    QAction *actionAt(int index) const;   // nullptr for separators and bad indexes
    QAction *customizeAction() const { return m_customize; }

signals:
    void commandRequested(int id);

private:
    void addCustomizeButton();

    const ResourceTable &m_resources;
    QList<QAction *> m_positions;         // one per resource position; nullptr for separators
    QAction *m_customize = nullptr;
};
