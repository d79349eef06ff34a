#pragma once

#include "platform/dialogkit/TemplateDialog.h"
#include "resources/ResourceTable.h"

// The About box: program icon, name and version, and an OK button.
class CAboutDlg : public platform::TemplateDialog {
    Q_OBJECT

public:
    // `resources` must outlive the dialog.
    explicit CAboutDlg(const ResourceTable &resources, QWidget *parent = nullptr);

protected:
    void initDialog() override;

private:
    const ResourceTable &m_resources;
};
