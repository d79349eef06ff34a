#pragma once

#include <QToolButton>

// A page button of the navigation pane. It is a push button, not a check
// box: pressing it (by mouse, key or a screen reader's action) chooses its
// page. The button of the active page is drawn pressed.
class PageButton : public QToolButton {
    Q_OBJECT
public:
    explicit PageButton(QWidget *parent = nullptr);

    void setActive(bool active);
    bool isActive() const { return m_active; }

protected:
    void initStyleOption(QStyleOptionToolButton *option) const override;

private:
    bool m_active = false;
};
