/*
 * Builds the About box from the resource table's template; initDialog() then fills in the icon,
 * caption and version from the same table.
 */
#include "app/CAboutDlg.h"

#include "platform/dialogkit/ResourceImages.h"
#include "resources/ResourceIds.h"

#include <QLabel>

CAboutDlg::CAboutDlg(const ResourceTable &resources, QWidget *parent)
    : TemplateDialog(resources.dialog(ids::dlg::About), platform::resourceImages(resources), parent)
    , m_resources(resources)
{
}

void CAboutDlg::initDialog()
{
    setWindowIcon(m_resources.icon(ids::icon::App));
    setWindowTitle(m_resources.string(ids::str::AboutCaption));
    // A null lookup skips only the version text.
    if (auto *version = control<QLabel>(ids::ctl::about::Version))
        version->setText(m_resources.string(ids::str::AboutVersion));
    // The program's icon: a picture that says which program this is about.
    for (QLabel *label : controlSurface()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        // Text labels have a null pixmap and are passed over, so screen readers still announce
        // their own words.
        if (!label->pixmap().isNull())
            label->setAccessibleName(m_resources.string(ids::str::AppTitle));
    }
}
