/*
 * Builds a dialog's widgets once, in the constructor, and keeps them by id in m_controls. The
 * order there matters: the font gives the dialog units, the units give the fixed size and are
 * handed to the builder, and fitting to the screen comes last because it moves the finished
 * controls onto a scrolled page. Each change from hidden to shown then runs initDialog() before
 * the window appears. replaceControl() swaps a widget and keeps the map and the default buttons'
 * connections in step.
 */
#include "platform/dialogkit/TemplateDialog.h"

#include "resources/ResourceIds.h"

#include "platform/dialogkit/DialogFont.h"
#include "platform/dialogkit/ScreenFit.h"

#include <QAbstractButton>
#include <QScrollArea>

namespace platform {

namespace {

Qt::WindowFlags windowFlagsFor(const DialogTemplate &dialogTemplate, Qt::WindowFlags flags)
{
    const auto has = [&](const char *style) {
        return dialogTemplate.styles.contains(QLatin1String(style), Qt::CaseInsensitive);
    };
    // A pop-up without a caption is a bare rectangle, such as a splash window.
    if (has("popup") && !has("caption"))
        flags |= Qt::FramelessWindowHint;
    if (has("minimizebox"))
        flags |= Qt::WindowMinimizeButtonHint;
    return flags & ~Qt::WindowContextHelpButtonHint;
}

} // namespace

TemplateDialog::TemplateDialog(const DialogTemplate *dialogTemplate, DialogBuilder::ImageLookup images,
                               QWidget *parent)
    : QDialog(parent)
    , m_hasTemplate(dialogTemplate != nullptr)
    , m_templateId(dialogTemplate ? dialogTemplate->id : 0)
    , m_units(0, 0)
{
    // An empty template stands in for a null one, so the steps below need no null checks.
    const DialogTemplate empty;
    const DialogTemplate &source = dialogTemplate ? *dialogTemplate : empty;
    setFont(dialogFont(source.fontFamily, source.pointSize));
    m_units = measureDialogUnits(font());
    setWindowTitle(source.caption);
    setWindowFlags(windowFlagsFor(source, windowFlags()));
    setFixedSize(m_units.toPixels(source.rect.size()));
    buildControls(source, std::move(images));
    connectDefaultButtons();
    fitToScreen();
}

QWidget *TemplateDialog::controlSurface() const
{
    return m_surface ? m_surface : const_cast<TemplateDialog *>(this);
}

// The window manager's frame needs room too: the client area may take the
// screen's available area less this.
static const QSize kFrameAllowance(16, 48);

void TemplateDialog::fitToScreen()
{
    // The dialog has not been shown yet, so its parent, if any, tells which screen to measure.
    const QRect area = ScreenFit::availableArea(parentWidget() ? parentWidget() : this);
    if (area.isEmpty())
        return;
    const QSize made = size();
    // An available area of 1024 x 768 leaves 1008 x 720 for the client area, so a dialog of 1100 x
    // 600 is cut to 1008 x 600.
    const QSize fitted = ScreenFit::fit(made, area.size() - kFrameAllowance);
    if (fitted == made)
        return;
    // The controls move onto a page of the template's size that scrolls in
    // the smaller window; what the dialog paints behind them still shows.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("templateScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The controls take the focus; the page scrolls to the one that has it.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setAccessibleName(windowTitle());
    scroll->viewport()->setAutoFillBackground(false);
    auto *page = new QWidget;
    page->setAutoFillBackground(false);
    page->setFixedSize(made);
    // findChildren() returns a list of its own, so moving children out of the dialog does not
    // disturb the loop. The scroll area is a direct child too and must stay where it is.
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child == scroll)
            continue;
        // setParent() hides a widget and moves it to its new parent's corner, so geometry and
        // hidden state are read first and put back afterwards.
        const QRect geometry = child->geometry();
        const bool hidden = child->isHidden();
        child->setParent(page);
        child->setGeometry(geometry);
        child->setVisible(!hidden);
    }
    scroll->setWidget(page);
    m_surface = page;
    setFixedSize(fitted);
    scroll->setGeometry(QRect(QPoint(0, 0), fitted));
}

QWidget *TemplateDialog::replaceControl(int id, QWidget *replacement)
{
    QWidget *old = control(id);
    if (!old) {
        delete replacement;
        return nullptr;
    }
    // The old widget's parent may be the scrolled page rather than the dialog, so it is asked for
    // instead of assumed.
    replacement->setParent(old->parentWidget());
    replacement->setGeometry(old->geometry());
    replacement->setEnabled(old->isEnabled());
    replacement->setProperty(DialogBuilder::kIdProperty, id);
    // Put directly under the old widget, and next after it in the tab order, the replacement takes
    // over both places once the old one is deleted.
    replacement->stackUnder(old);
    QWidget::setTabOrder(old, replacement);
    if (old->isHidden())
        replacement->setVisible(false);
    // The map must name the new widget before connectDefaultButtons() looks the button up.
    m_controls.insert(id, replacement);
    delete old;
    // The old button's connections went with it, so the new one needs its own.
    if (id == ids::ctl::Ok || id == ids::ctl::Cancel)
        connectDefaultButtons();
    return replacement;
}

int TemplateDialog::exec()
{
    if (!m_hasTemplate)
        return -1;
    return QDialog::exec();
}

void TemplateDialog::setVisible(bool visible)
{
    // Calling show() on a dialog that is already open does not initialise its controls again.
    if (visible && !isVisible())
        initDialog();
    QDialog::setVisible(visible);
}

void TemplateDialog::buildControls(const DialogTemplate &dialogTemplate, DialogBuilder::ImageLookup images)
{
    DialogBuilder builder(m_units, std::move(images));
    for (const DialogControl &c : dialogTemplate.controls) {
        QWidget *widget = builder.createControl(c, this);
        // Controls with id -1 are made but left out of the map, so control() cannot reach them.
        if (c.id != -1 && !m_controls.contains(c.id))
            m_controls.insert(c.id, widget);
    }
}

void TemplateDialog::connectDefaultButtons()
{
    // Connected uniquely so that a replaced button is not connected twice.
    if (auto *ok = control<QAbstractButton>(ids::ctl::Ok))
        connect(ok, &QAbstractButton::clicked, this, &QDialog::accept, Qt::UniqueConnection);
    if (auto *cancel = control<QAbstractButton>(ids::ctl::Cancel))
        connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject, Qt::UniqueConnection);
}

} // namespace platform
