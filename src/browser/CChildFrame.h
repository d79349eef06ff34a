#pragma once

#include <QMdiSubWindow>

class CKestrelOnlineBanking3Doc;

// A page window: one tab of the main window, holding one document's view.
// Its title follows the document's title; closing asks the document first.
class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    CChildFrame(CKestrelOnlineBanking3Doc *document, QWidget *view, QWidget *parent = nullptr);

    CKestrelOnlineBanking3Doc *document() const { return m_document; }
    QWidget *view() const { return widget(); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    CKestrelOnlineBanking3Doc *m_document;
};
