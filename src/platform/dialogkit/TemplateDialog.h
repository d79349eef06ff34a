#pragma once

#include "platform/dialogkit/DialogBuilder.h"
#include "platform/dialogkit/DialogUnits.h"
#include "resources/DialogTemplate.h"

#include <QDialog>
#include <QHash>
#include <QPointer>

namespace platform {

// A dialog built from a template: caption, font, fixed client size and one
// widget per control, each reachable by its template id. Buttons 1 and
// 2 accept and reject unless a subclass connects them otherwise. A dialog
// larger than the screen it opens on is cut to the screen and its controls
// scroll.
//
// Subclasses set up their controls in initDialog(), which runs each time the
// dialog is about to be shown, so a dialog object that lives long starts
// every showing from a fresh initialisation.
class TemplateDialog : public QDialog {
    Q_OBJECT

public:
    // `dialogTemplate` may be null (a missing resource): the dialog is then
    // empty and exec() returns -1 without showing anything.
    TemplateDialog(const DialogTemplate *dialogTemplate, DialogBuilder::ImageLookup images,
                   QWidget *parent = nullptr);

    bool hasTemplate() const { return m_hasTemplate; }
    int templateId() const { return m_templateId; }
    const DialogUnits &units() const { return m_units; }

    // The control with template id `id`, or nullptr when there is none or it
    // is not a T. Ids repeated in a template address their first control.
    template <class T = QWidget>
    T *control(int id) const
    {
        return qobject_cast<T *>(m_controls.value(id).data());
    }

    // Puts `replacement` in the place of control `id`: same geometry,
    // stacking position, enabled and visible state; the old widget is
    // deleted. Returns the replacement, or nullptr (and deletes it) when the
    // template has no such control. Lets a dialog use its own widget class
    // for a control the template declares as a standard one.
    QWidget *replaceControl(int id, QWidget *replacement);

    // The widget the controls sit on: the dialog itself, or the scrolled
    // page of a dialog cut to the screen.
    QWidget *controlSurface() const;

    int exec() override;
    void setVisible(bool visible) override;

protected:
    virtual void initDialog() {}

private:
    void buildControls(const DialogTemplate &dialogTemplate, DialogBuilder::ImageLookup images);
    void connectDefaultButtons();
    void fitToScreen();

    bool m_hasTemplate;
    int m_templateId;
    DialogUnits m_units;
    QHash<int, QPointer<QWidget>> m_controls;
    QWidget *m_surface = nullptr;   // the scrolled page, when there is one
};

} // namespace platform
