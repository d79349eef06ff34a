/*
 * Lets the user type a zoom percentage, working directly on the caller's integer through a
 * reference. The current value is put in the edit box when the dialog is initialised, and
 * accepting writes the parsed text back to the same integer. Each control is looked up by id and
 * skipped if the template does not have it.
 */
#include "browser/CustomZoomDialog.h"

#include "core/ZoomRule.h"
#include "platform/dialogkit/ResourceImages.h"
#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CustomZoomDialog::CustomZoomDialog(const ResourceTable &resources, int &zoomPercent, QWidget *parent)
    : TemplateDialog(resources.dialog(ids::dlg::CustomZoom), platform::resourceImages(resources), parent),
      m_resources(resources), m_zoomPercent(zoomPercent)
{
    if (auto *edit = control<QLineEdit>(ids::ctl::zoom::Percent))
        edit->setAccessibleName(resources.string(ids::str::ZoomDialogLabel));
}

void CustomZoomDialog::initDialog()
{
    setWindowIcon(m_resources.icon(ids::icon::App));
    setWindowTitle(m_resources.string(ids::str::ZoomDialogCaption));
    if (auto *edit = control<QLineEdit>(ids::ctl::zoom::Percent)) {
        // Read here and not in the constructor, because the shared zoom can change during the
        // dialog's life.
        edit->setText(QString::number(uint(m_zoomPercent)));
        edit->selectAll();
        edit->setFocus();
    }
    if (auto *label = control<QLabel>(ids::ctl::zoom::Label))
        label->setText(m_resources.string(ids::str::ZoomDialogLabel));
    if (auto *ok = control<QPushButton>(ids::ctl::Ok))
        ok->setText(m_resources.string(ids::str::ZoomDialogOk));
    if (auto *cancel = control<QPushButton>(ids::ctl::Cancel))
        cancel->setText(m_resources.string(ids::str::ZoomDialogCancel));
}

void CustomZoomDialog::accept()
{
    const auto *edit = control<QLineEdit>(ids::ctl::zoom::Percent);
    // Stored before the base class accepts, so code reacting to the acceptance already sees the
    // new zoom.
    m_zoomPercent = ZoomRule::readCustom(edit ? edit->text() : QString());
    TemplateDialog::accept();
}
