#pragma once

#include <QObject>

#include <memory>

class QPrinter;
class QWebEngineView;

namespace platform {

// Printing a page on paper: the desktop's print dialog, then one print job
// at a time; a page's own print request (window.print) comes here too.
class PagePrinting : public QObject {
    Q_OBJECT
public:
    PagePrinting(QWebEngineView &view, QObject *parent);
    ~PagePrinting() override;

    void print();

private:
    QWebEngineView &m_view;
    std::unique_ptr<QPrinter> m_printer;   // the job under way
};

} // namespace platform
