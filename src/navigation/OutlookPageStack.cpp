/*
 * Shows the pages as a column of buttons with the active page's content opened beneath its button.
 * A click goes through setActivePage, which rebuilds the column, starts the slide and then
 * announces the change. Dragging a button out moves its page to a DetachedPageWindow, whose dock
 * request brings it back. The page list, the active index and each page's window pointer are the
 * shared state, and relayout must follow a change to any of them.
 */
#include "navigation/OutlookPageStack.h"

#include "navigation/DetachedPageWindow.h"
#include "navigation/PageButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr int kAnimationMs = 150;
constexpr int kImageSize = 24;

} // namespace

OutlookPageStack::OutlookPageStack(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_stack(new QStackedWidget(this))
    , m_emptyPage(new QWidget(m_stack))
    , m_animation(new QVariantAnimation(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(1);
    // The empty page is always in the stack, at position 0, and is shown when the active page is
    // detached or could not be made.
    m_stack->addWidget(m_emptyPage);
    m_layout->addWidget(m_stack, 1);
    m_animation->setDuration(kAnimationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    // The slide only raises a height limit on the stack; the limit is lifted at the end so that
    // the pane can be resized freely.
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { m_stack->setMaximumHeight(value.toInt()); });
    connect(m_animation, &QVariantAnimation::finished, this, [this] { m_stack->setMaximumHeight(QWIDGETSIZE_MAX); });
}

// Floating windows are children of the pane's top-level window, not of this widget, so they must
// be deleted here. A window already gone has a null pointer, which delete ignores.
OutlookPageStack::~OutlookPageStack()
{
    for (Page &p : m_pages)
        delete p.window.data();
}

// Stores the maker without calling it, except that the first page added becomes active and
// relayout makes it at once. That first activation emits no pageActivated.
int OutlookPageStack::addPage(PageMaker makePage, const QString &label, const QIcon &image, bool detachable)
{
    auto *button = new PageButton(this);
    button->setText(label);
    button->setAccessibleName(label);
    button->setIcon(image);
    button->setIconSize(QSize(kImageSize, kImageSize));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Reachable by Tab like any push button.
    button->setFocusPolicy(Qt::StrongFocus);
    button->installEventFilter(this);
    const int index = count();
    m_pages.push_back({std::move(makePage), {}, button, detachable, {}, {}, false});
    connect(button, &QToolButton::clicked, this, [this, button] { setActivePage(indexOfButton(button)); });
    if (m_active < 0)
        m_active = index;
    relayout();
    return index;
}

QWidget *OutlookPageStack::page(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    Page &p = m_pages[size_t(index)];
    if (!p.widget && p.make) {
        // The maker is emptied before it runs, so it is called at most once, even if it returns
        // null or the page is later destroyed.
        p.widget = std::exchange(p.make, nullptr)(m_stack);
        if (p.widget) {
            p.widget->setWindowTitle(p.button->text());
            m_stack->addWidget(p.widget);
        }
    }
    return p.widget;
}

bool OutlookPageStack::isPageMade(int index) const
{
    return index >= 0 && index < count() && m_pages[size_t(index)].widget;
}

QString OutlookPageStack::label(int index) const
{
    return index >= 0 && index < count() ? m_pages[size_t(index)].button->text() : QString();
}

QToolButton *OutlookPageStack::pageButton(int index) const
{
    return index >= 0 && index < count() ? m_pages[size_t(index)].button : nullptr;
}

bool OutlookPageStack::isDetachable(int index) const
{
    return index >= 0 && index < count() && m_pages[size_t(index)].detachable;
}

bool OutlookPageStack::isDetached(int index) const
{
    return index >= 0 && index < count() && m_pages[size_t(index)].window;
}

QWidget *OutlookPageStack::detachedWindow(int index) const
{
    return isDetached(index) ? m_pages[size_t(index)].window.data() : nullptr;
}

void OutlookPageStack::setActivePage(int index)
{
    if (index < 0 || index >= count() || index == m_active)
        return;
    m_active = index;
    relayout();
    startAnimation();
    // Emitted last, so a listener may switch to another page from its handler without this call
    // undoing that choice.
    emit pageActivated(index);
}

void OutlookPageStack::setBoldLabels(bool bold)
{
    for (Page &p : m_pages) {
        QFont font = p.button->font();
        font.setBold(bold);
        p.button->setFont(font);
    }
}

// Buttons of the pages up to the active one sit above its content, the
// others below it; a detached page keeps its place but shows no button.
void OutlookPageStack::relayout()
{
    while (m_layout->count() > 0)
        delete m_layout->takeAt(0); // the item only: the widgets stay, their places are redone
    // With three pages and page 1 active, the order becomes button 0, button 1, content, button 2.
    for (int i = 0; i < count(); ++i) {
        Page &p = m_pages[size_t(i)];
        static_cast<PageButton *>(p.button)->setActive(i == m_active);
        p.button->setVisible(!p.window);
        if (!p.window)
            m_layout->addWidget(p.button);
        if (i == m_active)
            m_layout->addWidget(m_stack, 1);
    }
    if (m_active < 0)
        m_layout->addWidget(m_stack, 1);
    QWidget *shown = m_active >= 0 && !isDetached(m_active) ? page(m_active) : nullptr;
    m_stack->setCurrentWidget(shown ? shown : m_emptyPage);
}

void OutlookPageStack::startAnimation()
{
    // Stopping an animation early does not emit finished, so the height limit it left must be
    // lifted by hand.
    m_animation->stop();
    m_stack->setMaximumHeight(QWIDGETSIZE_MAX);
    if (!m_animate || !isVisible())
        return;
    const int target = m_stack->height();
    if (target <= 0)
        return;
    m_animation->setStartValue(0);
    m_animation->setEndValue(target);
    m_animation->start();
}

int OutlookPageStack::indexOfButton(QObject *object) const
{
    for (int i = 0; i < count(); ++i)
        if (m_pages[size_t(i)].button == object)
            return i;
    return -1;
}

bool OutlookPageStack::detachPage(int index, const QPoint &globalPos)
{
    // The page is asked for last, so a refused call does not make it.
    if (!isDetachable(index) || isDetached(index) || !page(index))
        return false;
    Page &p = m_pages[size_t(index)];
    m_stack->removeWidget(p.widget);
    auto *window = new DetachedPageWindow(p.widget, p.button->text(), this);
    p.window = window;
    // The page is looked up by its window when the request arrives. Once dockPage has cleared the
    // pointer, further requests from the same window match nothing.
    connect(window, &DetachedPageWindow::dockRequested, this, [this, window] {
        for (int i = 0; i < count(); ++i)
            if (m_pages[size_t(i)].window == window)
                dockPage(i);
    });
    relayout();
    // Placed while still hidden, because DetachedPageWindow ignores moves until it is visible.
    window->move(globalPos);
    window->show();
    return true;
}

void OutlookPageStack::dockPage(int index)
{
    if (!isDetached(index))
        return;
    Page &p = m_pages[size_t(index)];
    DetachedPageWindow *window = p.window;
    // Cleared before the rest, so that isDetached is already false and relayout shows the button
    // and content again.
    p.window = nullptr;
    // The added 1 allows for the empty page at position 0. Pages are selected by pointer, so the
    // exact position does not matter when earlier pages are not yet made.
    if (QWidget *widget = window->takePage())
        m_stack->insertWidget(index + 1, widget);
    window->hide();
    // Deletion is deferred because this may run inside the window's own close or move handler,
    // through dockRequested.
    window->deleteLater();
    relayout();
}

// Dragging a detachable page's button out of the pane takes the page out.
bool OutlookPageStack::eventFilter(QObject *watched, QEvent *event)
{
    const int index = indexOfButton(watched);
    if (index < 0 || !isDetachable(index))
        return QWidget::eventFilter(watched, event);
    Page &p = m_pages[size_t(index)];
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        p.pressed = mouse->button() == Qt::LeftButton;
        p.pressPos = mouse->globalPosition().toPoint();
        break;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint global = mouse->globalPosition().toPoint();
        const QRect paneRect(mapToGlobal(QPoint(0, 0)), size());
        // The left button must have gone down on this page button and still be held, and the
        // pointer must be outside the pane. If the drag distance were 10, a move of 6 across and 5
        // down would count, as 11.
        if (p.pressed && (mouse->buttons() & Qt::LeftButton)
            && (global - p.pressPos).manhattanLength() >= QApplication::startDragDistance()
            && !paneRect.contains(global)) {
            p.pressed = false;
            // Raising the button keeps the coming mouse release from counting as a click that
            // activates the page.
            p.button->setDown(false);
            detachPage(index, global);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        p.pressed = false;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
