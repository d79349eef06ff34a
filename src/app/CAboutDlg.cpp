#include "app/CAboutDlg.h"

#include "platform/ResourceImages.h"

#include <QLabel>

CAboutDlg::CAboutDlg(const ResourceTable &resources, QWidget *parent)
    : TemplateDialog(resources.dialog(kTemplateId), platform::resourceImages(resources), parent)
    , m_resources(resources)
{
}

void CAboutDlg::initDialog()
{
    setWindowIcon(m_resources.icon(kIconId));
    setWindowTitle(m_resources.string(kCaptionStringId));
    if (auto *version = control<QLabel>(kVersionControlId))
        version->setText(m_resources.string(kVersionStringId));
}
