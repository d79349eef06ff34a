#pragma once

#include <QDialog>

class QListWidget;
class QMdiArea;
class ResourceTable;

// Lists the open page windows and lets the user activate or close them.
class WindowManagerDialog : public QDialog {
    Q_OBJECT
public:
    WindowManagerDialog(QMdiArea *area, const ResourceTable &resources, QWidget *parent = nullptr);

private:
    void fill();
    void activateSelected();
    void closeSelected();

    QMdiArea *m_area;
    QListWidget *m_list;
};
