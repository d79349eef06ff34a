#pragma once

#include "platform/webengine/DesktopPrintDialog.h"

#include <QObject>

#include <memory>

class QPrinter;
class QWebEnginePage;
class QWebEngineView;

namespace platform {

class UserActivation;

// Printing a page on paper: the print dialog, then one print job at a time.
// A page's own print request (window.print, in the top document or in a
// frame) prints nothing by itself: it is raised as `requested`, and the
// owner decides whether to print().
class PagePrinting : public QObject {
    Q_OBJECT
public:
    PagePrinting(QWebEnginePage &page, QWebEngineView &view, UserActivation &activation, QObject *parent);
    ~PagePrinting() override;

    // Who asks how to print; the desktop's print dialog until set.
    void setDialog(PrintDialog &dialog) { m_dialog = &dialog; }

    // The print dialog, then printing; returns once the dialog is answered
    // (the printing goes on after). Nothing while a job is under way.
    void print();

signals:
    // The page asked to be printed; `followsUserAction` as for a download
    // (see UserActivation): the request uses the user's action up.
    void requested(bool followsUserAction);

private:
    void pageAsked();

    QWebEngineView &m_view;
    UserActivation &m_activation;
    DesktopPrintDialog m_desktopDialog;
    PrintDialog *m_dialog = &m_desktopDialog;
    std::unique_ptr<QPrinter> m_printer;   // the job under way
};

} // namespace platform
