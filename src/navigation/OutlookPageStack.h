#pragma once

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class QVariantAnimation;
class DetachedPageWindow;

// The page container of the navigation pane: one button per page, stacked
// above and below the active page's content, as in an outlook-style bar.
// Choosing a button makes its page active; the content slides open unless
// the animation is off. Pages marked detachable can be dragged out by their
// button into a floating window of their own and docked back. A page is
// made when it is first needed (shown, detached or asked for), so that
// pages nobody opens cost nothing at start-up.
class OutlookPageStack : public QWidget {
    Q_OBJECT
public:
    explicit OutlookPageStack(QWidget *parent = nullptr);
    ~OutlookPageStack() override;

    using PageMaker = std::function<QWidget *(QWidget *parent)>;
    int addPage(PageMaker makePage, const QString &label, const QIcon &image, bool detachable);
    int count() const { return int(m_pages.size()); }

    int activePage() const { return m_active; }
    // Makes `index` the active page and, when that changes it, emits
    // pageActivated once the page is in place.
    void setActivePage(int index);

    // The page, made now if it was not yet.
    QWidget *page(int index);
    bool isPageMade(int index) const;
    QString label(int index) const;
    QToolButton *pageButton(int index) const;
    bool isDetachable(int index) const;

    void setAnimationEnabled(bool enabled) { m_animate = enabled; }
    bool animationEnabled() const { return m_animate; }
    void setBoldLabels(bool bold);

    // Moves a detachable page out into a floating window at `globalPos`
    // (false for a page that may not be detached or already is), and back.
    bool detachPage(int index, const QPoint &globalPos);
    void dockPage(int index);
    bool isDetached(int index) const;
    QWidget *detachedWindow(int index) const;

signals:
    void pageActivated(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Page {
        PageMaker make;
        QPointer<QWidget> widget;
        QToolButton *button = nullptr;
        bool detachable = false;
        QPointer<DetachedPageWindow> window;
        QPoint pressPos;
        bool pressed = false;
    };

    void relayout();
    void startAnimation();
    int indexOfButton(QObject *object) const;

    QVBoxLayout *m_layout = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_emptyPage = nullptr;
    QVariantAnimation *m_animation = nullptr;
    std::vector<Page> m_pages;
    int m_active = -1;
    bool m_animate = true;
};
