#include "platform/webengine/PagePrinting.h"

#include "platform/webengine/UserActivation.h"

#include <QPrinter>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtGlobal>

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QtWebEngineCore/qwebengineframe.h>
#endif

namespace platform {

PagePrinting::PagePrinting(QWebEnginePage &page, QWebEngineView &view, UserActivation &activation,
                           QObject *parent)
    : QObject(parent), m_view(view), m_activation(activation)
{
    connect(&m_view, &QWebEngineView::printFinished, this, [this] { m_printer.reset(); });
    // Qt 6.4's engine raises the page's request for a frame's print() too;
    // 6.8's raises a frame's apart. Either prints the page, as on 6.4.
    connect(&page, &QWebEnginePage::printRequested, this, &PagePrinting::pageAsked);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    connect(&page, &QWebEnginePage::printRequestedByFrame, this, &PagePrinting::pageAsked);
#endif
}

PagePrinting::~PagePrinting() = default;

void PagePrinting::pageAsked()
{
    emit requested(m_activation.take());
}

void PagePrinting::print()
{
    if (m_printer)
        return;   // one print job at a time
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!m_dialog->ask(*printer, &m_view))
        return;
    m_printer = std::move(printer);
    m_view.print(m_printer.get());
}

} // namespace platform
