#include "platform/dialogkit/Accessibility.h"

#include "platform/dialogkit/ItemViewAccessible.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QVariant>

namespace platform {

namespace {

const char *const kDecorative = "kvDecorative";
const char *const kCells = "kvAccessibleCells";

// A decoration stays in the tree (its widget is there) but says it cannot be
// seen, which screen readers take as "do not read".
class DecorationAccessible : public QAccessibleWidget {
public:
    explicit DecorationAccessible(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Separator) {}

    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        s.focusable = false;
        return s;
    }
};

QAccessibleInterface *factory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (widget->property(kDecorative).toBool())
        return new DecorationAccessible(widget);
    if (widget->property(kCells).toBool()) {
        if (auto *view = qobject_cast<QAbstractItemView *>(widget))
            return new ItemViewAccessible(view);
    }
    return nullptr;
}

// Qt makes a widget's interface as soon as anything is said about the
// widget (its text set, its name given); one made before the widget was
// marked is dropped, so that the next question gets the marked one.
void forgetInterface(QWidget *widget)
{
    if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

} // namespace

void Accessibility::installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

void Accessibility::markDecorative(QWidget *widget)
{
    installFactory();
    widget->setProperty(kDecorative, true);
    widget->setFocusPolicy(Qt::NoFocus);
    forgetInterface(widget);
}

bool Accessibility::isDecorative(const QWidget *widget)
{
    return widget && widget->property(kDecorative).toBool();
}

void Accessibility::exposeCells(QAbstractItemView *view)
{
    installFactory();
    view->setProperty(kCells, true);
    forgetInterface(view);
}

} // namespace platform
