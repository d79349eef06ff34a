#pragma once

#include <QIcon>
#include <QMdiSubWindow>

class CKestrelOnlineBanking3Doc;

// A page window: one tab of the main window, holding one document's view.
// Its title follows the document's title; closing asks the document first.
// Tab and Shift+Tab go on from the page to the main window's other controls
// (a sub-window would keep them going round inside the page); the HTML
// engine asks for this when the user tabs past the page's first or last
// field.
class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    CChildFrame(CKestrelOnlineBanking3Doc *document, QWidget *view, QWidget *parent = nullptr);

    CKestrelOnlineBanking3Doc *document() const { return m_document; }
    QWidget *view() const { return widget(); }

    // The protected window's mark: its tab shows `icon` and says `text` as
    // its tooltip (and so to screen readers). Unmarked windows show neither.
    void setProtectedMark(const QIcon &icon, const QString &text);
    bool isMarkedProtected() const { return !m_protectedText.isEmpty(); }
    QIcon protectedIcon() const { return m_protectedIcon; }
    QString protectedText() const { return m_protectedText; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    CKestrelOnlineBanking3Doc *m_document;
    QIcon m_protectedIcon;
    QString m_protectedText;
};
