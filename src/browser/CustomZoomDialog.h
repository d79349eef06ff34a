#pragma once

#include "platform/dialogkit/TemplateDialog.h"

class ResourceTable;

// Asks for a zoom percentage of the user's own. OK stores what the edit box
// reads (see ZoomRule::readCustom) into the shared zoom; Cancel changes
// nothing. The dialog is kept by its view and shown again each time.
class CustomZoomDialog : public platform::TemplateDialog {
    Q_OBJECT
public:
    // `resources` and `zoomPercent` must outlive the dialog.
    CustomZoomDialog(const ResourceTable &resources, int &zoomPercent, QWidget *parent = nullptr);

    void accept() override;

protected:
    void initDialog() override;

private:
    const ResourceTable &m_resources;
    int &m_zoomPercent;
};
