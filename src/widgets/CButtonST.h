#pragma once

#include <QColor>
#include <QPushButton>
#include <QString>

namespace platform {
class Shell;
}

// The flat push button of the health check: a light face with a grey inner
// frame, a second frame while the pointer is over it, centred wrapped text in
// a fixed font. The keyboard focus shows as a dark frame and a disabled
// button has grey text. A button may carry a link address, opened through
// the shell as soon as the left mouse button goes down on it, or when the
// button is clicked otherwise (Space, a screen reader's action); apart from
// that it clicks like any push button.
class CButtonST : public QPushButton {
    Q_OBJECT

public:
    // `shell` must outlive the button.
    explicit CButtonST(platform::Shell &shell, const QString &text = {}, QWidget *parent = nullptr);

    // Empty (the default): the button opens nothing.
    void setLinkAddress(const QString &address) { m_linkAddress = address; }
    QString linkAddress() const { return m_linkAddress; }

    bool isHovering() const { return m_hovering; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setHovering(bool hovering);

    platform::Shell &m_shell;
    bool m_hovering = false;
    QColor m_faceColour;
    int m_hoverShift;
    QColor m_textColour;
    QString m_linkAddress;
    bool m_openedOnPress = false;   // the click that follows opens nothing more
};
