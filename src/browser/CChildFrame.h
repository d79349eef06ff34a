#pragma once

#include "frame/PageWindow.h"

class CKestrelOnlineBanking3Doc;
class CKestrelOnlineBanking3View;

// A page window: one tab of the main window, holding one document's view.
// Its title follows the document's title; closing asks the view (a page's
// dialog may hold it) and then the document. What the main frame needs of
// it, it asks through PageWindow.
class CChildFrame : public PageWindow {
    Q_OBJECT
public:
    CChildFrame(CKestrelOnlineBanking3Doc *document, QWidget *view, QWidget *parent = nullptr);

    CKestrelOnlineBanking3Doc *document() const { return m_document; }

    // The protected windows are those the view checks as the login
    // window's family.
    bool isProtected() const override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    CKestrelOnlineBanking3View *pageView() const;

    CKestrelOnlineBanking3Doc *m_document;
};
