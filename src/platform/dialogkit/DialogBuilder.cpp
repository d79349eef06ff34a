#include "platform/dialogkit/DialogBuilder.h"

#include "platform/dialogkit/ControlFactory.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QVariant>
#include <QWidget>

namespace platform {

namespace {

// Icon controls show the icon at the standard large-icon size and take that
// size themselves, whatever the template's rectangle says.
constexpr QSize kIconSize(32, 32);

bool has(const DialogControl &c, const char *style)
{
    return c.styles.contains(QLatin1String(style), Qt::CaseInsensitive);
}

bool isKind(const DialogControl &c, const char *kind)
{
    return c.kind.compare(QLatin1String(kind), Qt::CaseInsensitive) == 0;
}

} // namespace

DialogBuilder::DialogBuilder(DialogUnits units, ImageLookup images)
    : m_units(units)
    , m_images(std::move(images))
{
}

QWidget *DialogBuilder::createControl(const DialogControl &control, QWidget *parent)
{
    // A control marked as the start of a group closes the radio group before it.
    if (has(control, "group"))
        m_radioGroup.clear();

    QRect geometry = m_units.toPixels(control.rect);
    QWidget *widget = nullptr;
    if (isKind(control, "icon") || isKind(control, "picture"))
        widget = createImage(control, parent, geometry);
    else if (isKind(control, "radio"))
        widget = createRadio(control, parent);
    else
        widget = ControlFactory::create(control, parent);

    if (isKind(control, "combobox")) {
        // The template's height includes the dropped-down list; the closed box
        // is as high as its font needs.
        geometry.setHeight(widget->sizeHint().height());
    }
    widget->setGeometry(geometry);
    widget->setProperty(kIdProperty, control.id);
    applyCommonStyles(widget, control);
    return widget;
}

int DialogBuilder::controlId(const QWidget *widget)
{
    const QVariant id = widget ? widget->property(kIdProperty) : QVariant();
    return id.isValid() ? id.toInt() : -1;
}

QWidget *DialogBuilder::createImage(const DialogControl &control, QWidget *parent, QRect &geometry)
{
    auto *label = new QLabel(parent);
    const bool isIcon = isKind(control, "icon");
    const QSize wanted = isIcon ? kIconSize : geometry.size();
    const QPixmap image = m_images ? m_images(control.text, wanted) : QPixmap();
    if (image.isNull())
        return label;
    label->setPixmap(image);
    // Image controls fit themselves to their image, keeping their position.
    geometry.setSize(isIcon ? kIconSize : image.deviceIndependentSize().toSize());
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QWidget *DialogBuilder::createRadio(const DialogControl &control, QWidget *parent)
{
    auto *radio = new QRadioButton(control.text, parent);
    // Radio buttons exclude each other within their template group only, not
    // across the whole dialog as sibling radio buttons would by default.
    radio->setAutoExclusive(false);
    if (!m_radioGroup)
        m_radioGroup = new QButtonGroup(parent);
    m_radioGroup->addButton(radio);
    return radio;
}

void DialogBuilder::applyCommonStyles(QWidget *widget, const DialogControl &control)
{
    if (has(control, "disabled"))
        widget->setEnabled(false);
    if (has(control, "hidden"))
        widget->setVisible(false);
}

} // namespace platform
