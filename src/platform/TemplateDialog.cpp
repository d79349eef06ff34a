/*
 * Builds a fixed-size dialog from a template and registers its controls by id, which is how
 * replaceControl finds what to swap and how the OK and Cancel buttons are wired to accept and
 * reject. Without a template it is an empty dialog whose exec returns -1. Showing it passes
 * through setVisible, which runs initDialog before the window appears.
 */
#include "platform/TemplateDialog.h"

#include "resources/ResourceIds.h"

#include "platform/DialogFont.h"

#include <QAbstractButton>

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
    const DialogTemplate empty;
    const DialogTemplate &source = dialogTemplate ? *dialogTemplate : empty;
    // The order matters: dialog units are measured from the font, and the window size and the
    // controls are then laid out in those units.
    setFont(dialogFont(source.fontFamily, source.pointSize));
    m_units = measureDialogUnits(font());
    setWindowTitle(source.caption);
    setWindowFlags(windowFlagsFor(source, windowFlags()));
    setFixedSize(m_units.toPixels(source.rect.size()));
    buildControls(source, std::move(images));
    connectDefaultButtons();
}

// Takes ownership of replacement in either case: it is deleted, and null returned, when no control
// has this id. The old control is deleted, so pointers to it must not be kept.
QWidget *TemplateDialog::replaceControl(int id, QWidget *replacement)
{
    QWidget *old = control(id);
    if (!old) {
        delete replacement;
        return nullptr;
    }
    replacement->setParent(this);
    replacement->setGeometry(old->geometry());
    replacement->setEnabled(old->isEnabled());
    replacement->setProperty(DialogBuilder::kIdProperty, id);
    replacement->stackUnder(old);
    QWidget::setTabOrder(old, replacement);
    // isVisible would be false for every child while the dialog is not yet shown, so isHidden is
    // asked.
    if (old->isHidden())
        replacement->setVisible(false);
    m_controls.insert(id, replacement);
    delete old;
    // The old button's connections went with it.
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
    // Runs on each change from hidden to shown, so a dialog shown a second time is initialised
    // again.
    if (visible && !isVisible())
        initDialog();
    QDialog::setVisible(visible);
}

void TemplateDialog::buildControls(const DialogTemplate &dialogTemplate, DialogBuilder::ImageLookup images)
{
    DialogBuilder builder(m_units, std::move(images));
    for (const DialogControl &c : dialogTemplate.controls) {
        QWidget *widget = builder.createControl(c, this);
        // Controls with id -1 are created but cannot be looked up; of several with one id, the
        // first is the one found.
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
