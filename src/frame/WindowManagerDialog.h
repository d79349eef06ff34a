#pragma once

#include <QDialog>

class QListWidget;
class QMdiArea;

// Lists the open page windows and lets the user activate or close them.
class WindowManagerDialog : public QDialog {
    Q_OBJECT
public:
    WindowManagerDialog(QMdiArea *area, QWidget *parent = nullptr);

private:
    void fill();
    void activateSelected();
    void closeSelected();

    QMdiArea *m_area;
    QListWidget *m_list;
};
