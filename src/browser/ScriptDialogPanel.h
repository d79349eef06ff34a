#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

// A page's dialog as the customer sees it: a box inside the page's own
// window, under the site that asks, holding the page's words as plain text
// (no markup, links or pictures). It blocks nothing but its own page: the
// other windows and the program's menus stay usable. Escape declines, Enter
// accepts.
class ScriptDialogPanel : public QDialog {
    Q_OBJECT
public:
    struct Texts {
        QString heading;      // who asks: "127.0.0.1:8731 上的网页显示："
        QString message;      // the page's words, or the program's own question
        QString accept;
        QString decline;      // empty: no decline button (an alert)
        QString stop;         // empty: no stop offered
        QString answerName;   // the input's accessible name; empty: no input
        QString answer;       // the input's initial text
        QString note;         // the program's word under the page's; empty: none
    };

    ScriptDialogPanel(const Texts &texts, QWidget *page);

    QString answer() const;
    bool stopAsked() const;

    // Shows the box over the top of its page and gives it the keyboard.
    void present();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QLineEdit *m_input = nullptr;
    QCheckBox *m_stop = nullptr;
    QPushButton *m_accept = nullptr;
};
