#pragma once

#include "frame/AltTap.h"

#include <QObject>
#include <QPointer>

class QWidget;

// Keys that Qt's widgets do not give by themselves, watched for the whole
// application while the main window lives:
// - Shift+F10 opens the focused widget's context menu, as the Menu key does;
// - Alt pressed and released alone, in the main window, asks for the
//   toolbar (altTapped).
// The HTML engine's widgets handle both keys themselves and are left alone.
class KeyboardAccess : public QObject {
    Q_OBJECT
public:
    // `window`: the window whose Alt taps count.
    explicit KeyboardAccess(QWidget *window);
    ~KeyboardAccess() override;

    // Sends `target` the context-menu request of a keyboard, at the text
    // cursor or current item where the widget has one, else at its middle.
    // True when the widget took it.
    static bool openContextMenu(QWidget *target);

signals:
    void altTapped();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static bool isEngineWidget(const QWidget *widget);

    QPointer<QWidget> m_window;
    AltTap m_altTap;
};
