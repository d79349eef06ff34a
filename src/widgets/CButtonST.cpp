#include "widgets/CButtonST.h"

#include "platform/system/Shell.h"
#include "widgets/ButtonLook.h"

#include <QEnterEvent>
#include <QFont>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

CButtonST::CButtonST(platform::Shell &shell, const QString &text, QWidget *parent)
    : QPushButton(text, parent)
    , m_shell(shell)
    , m_faceColour(ButtonLook::kFaceColour)
    , m_hoverShift(ButtonLook::kHoverShift)
    , m_textColour(Qt::black)
{
    setAutoDefault(false);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover, false);
    // The face covers the whole button, so nothing underneath needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!m_openedOnPress && !m_linkAddress.isEmpty())
            m_shell.openAddress(m_linkAddress);
    });
}

void CButtonST::paintEvent(QPaintEvent *)
{
    // Pressed looks like released; focus and disabled must be seen.
    QPainter painter(this);
    const QRect r = rect();
    const QRect inner = ButtonLook::innerRect(r);
    const QColor frame = ButtonLook::kFrameColour;

    painter.fillRect(r, m_hovering ? ButtonLook::shifted(m_faceColour, m_hoverShift) : m_faceColour);
    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel frame: QPainter's drawRect covers width + 1, hence the -1.
    if (m_hovering)
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    painter.drawRect(inner.adjusted(0, 0, -1, -1));
    if (hasFocus()) {
        QPen focus(ButtonLook::kFocusColour);
        focus.setWidth(ButtonLook::kFocusWidth);
        focus.setJoinStyle(Qt::MiterJoin);
        painter.setPen(focus);
        const int half = ButtonLook::kFocusWidth / 2;
        painter.drawRect(inner.adjusted(half + 1, half + 1, -half - 1, -half - 1));
    }

    // The fixed face may be missing; Qt then picks the system's fallback
    // for Chinese text.
    QFont font(QString::fromUtf8(ButtonLook::kFontFamily));
    font.setPointSize(ButtonLook::kFontPointSize);
    painter.setFont(font);
    painter.setPen(isEnabled() ? m_textColour : ButtonLook::kDisabledTextColour);
    painter.drawText(ButtonLook::textRect(r), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic,
                     text());
}

void CButtonST::enterEvent(QEnterEvent *event)
{
    setHovering(true);
    QPushButton::enterEvent(event);
}

void CButtonST::mouseMoveEvent(QMouseEvent *event)
{
    if (rect().contains(event->position().toPoint()))
        setHovering(true);
    QPushButton::mouseMoveEvent(event);
}

void CButtonST::leaveEvent(QEvent *event)
{
    setHovering(false);
    QPushButton::leaveEvent(event);
}

void CButtonST::mousePressEvent(QMouseEvent *event)
{
    // The address opens on the press, before release: the user gets the page
    // even when letting go elsewhere.
    m_openedOnPress = event->button() == Qt::LeftButton && !m_linkAddress.isEmpty();
    if (m_openedOnPress)
        m_shell.openAddress(m_linkAddress);
    QPushButton::mousePressEvent(event);
}

void CButtonST::mouseReleaseEvent(QMouseEvent *event)
{
    QPushButton::mouseReleaseEvent(event);   // the click, if any, is over
    m_openedOnPress = false;
}

void CButtonST::setHovering(bool hovering)
{
    if (m_hovering == hovering)
        return;
    m_hovering = hovering;
    update();
}
