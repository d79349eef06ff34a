#include "platform/webengine/PagePrinting.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QWebEngineView>

namespace platform {

PagePrinting::PagePrinting(QWebEngineView &view, QObject *parent) : QObject(parent), m_view(view)
{
    connect(&m_view, &QWebEngineView::printFinished, this, [this] { m_printer.reset(); });
}

PagePrinting::~PagePrinting() = default;

void PagePrinting::print()
{
    if (m_printer)
        return;   // one print job at a time
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), &m_view);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_printer = std::move(printer);
    m_view.print(m_printer.get());
}

} // namespace platform
