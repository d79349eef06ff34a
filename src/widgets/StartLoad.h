#pragma once

#include "platform/dialogkit/TemplateDialog.h"

#include <QImage>

class QLabel;
class ResourceTable;

// The progress window of the health check: a borderless picture with one
// line of text at its lower left naming the step that runs. It takes no
// input: neither Escape nor the window manager's close button dismisses it.
// Its owner shows it, changes the text per step and closes it; a program
// that quits may close it too.
class StartLoad : public platform::TemplateDialog {
    Q_OBJECT

public:
    explicit StartLoad(const ResourceTable &resources, QWidget *parent = nullptr);

    // Shows the window (again) over the middle of the screen.
    void create();
    void showText(const QString &text);
    QString text() const;
    // Hides the window; the object stays for the next showing.
    void destroy();

    void reject() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Decoded once: every text change repaints the window.
    const QImage m_picture;
    QImage m_shown;   // at the window's size and pixel density
    const ResourceTable &m_resources;
    QLabel *m_text = nullptr;
};
