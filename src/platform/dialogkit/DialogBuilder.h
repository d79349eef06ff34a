#pragma once

#include "platform/dialogkit/DialogUnits.h"
#include "resources/DialogTemplate.h"

#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>

class QButtonGroup;
class QWidget;

namespace platform {

// Turns the controls of a dialog template into widgets, one at a time and in
// template order (the order matters: it is the stacking and tab order, and it
// decides which radio buttons form a group).
class DialogBuilder {
public:
    // Resolves the image a picture control names in its text, such as
    // "icon:128", at the size wanted. Returns a null pixmap when unknown.
    using ImageLookup = std::function<QPixmap(const QString &reference, const QSize &size)>;

    // Name of the dynamic property that carries a control's template id.
    static constexpr const char *kIdProperty = "dialogControlId";

    explicit DialogBuilder(DialogUnits units, ImageLookup images = {});

    // Creates the widget for `control` as a child of `parent`, placed and
    // sized in pixels, with the id in kIdProperty. Never returns nullptr: a
    // kind this builder does not know becomes a plain widget.
    QWidget *createControl(const DialogControl &control, QWidget *parent);

    // The template id of a widget made by a builder, or -1.
    static int controlId(const QWidget *widget);

private:
    QWidget *createImage(const DialogControl &control, QWidget *parent, QRect &geometry);
    QWidget *createRadio(const DialogControl &control, QWidget *parent);
    void applyCommonStyles(QWidget *widget, const DialogControl &control);

    DialogUnits m_units;
    ImageLookup m_images;
    QPointer<QButtonGroup> m_radioGroup;
};

} // namespace platform
