#pragma once

#include "platform/TemplateDialog.h"
#include "resources/ResourceTable.h"

// The About box: program icon, name and version, and an OK button.
class CAboutDlg : public platform::TemplateDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 100;
    static constexpr int kIconId = 128;
    static constexpr int kCaptionStringId = 109;
    static constexpr int kVersionStringId = 110;
    static constexpr int kVersionControlId = 1007;

    // `resources` must outlive the dialog.
    explicit CAboutDlg(const ResourceTable &resources = ResourceTable::builtIn(), QWidget *parent = nullptr);

protected:
    void initDialog() override;

private:
    const ResourceTable &m_resources;
};
