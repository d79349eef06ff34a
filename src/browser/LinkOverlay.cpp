#include "browser/LinkOverlay.h"

#include "browser/AddressDisplay.h"

#include <QEvent>
#include <QFontMetrics>

namespace {

constexpr qsizetype kLongest = 300;   // characters; longer addresses are cut in the middle
constexpr qsizetype kShortest = 24;
constexpr int kMargin = 2;

const char *const kPlainStyle =
    "LinkOverlay { background: #f7f7f7; color: #222222; border: 1px solid #a8a8a8;"
    " border-left: none; border-bottom: none; border-top-right-radius: 3px; padding: 2px 6px; }";
const char *const kRefusedStyle =
    "LinkOverlay { background: #fdecea; color: #222222; border: 1px solid #c62828;"
    " border-left: none; border-bottom: none; border-top-right-radius: 3px; padding: 2px 6px; }";

} // namespace

LinkOverlay::LinkOverlay(QString name, QString refusedMark, QWidget *parent)
    : QLabel(parent), m_name(std::move(name)), m_refusedMark(std::move(refusedMark))
{
    setObjectName(QStringLiteral("linkOverlay"));
    setAccessibleName(m_name);
    setTextFormat(Qt::RichText);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QLatin1String(kPlainStyle));
    hide();
    parent->installEventFilter(this);
}

void LinkOverlay::showAddress(const AddressDisplay &address, bool refused)
{
    m_refused = refused;
    const QString mark = refused ? m_refusedMark + QLatin1Char(' ') : QString();
    const QString ace = address.aceHost.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(address.aceHost);
    // Cut in the middle until it fits the page's width (measured in bold,
    // which is at least as wide as what is shown).
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int room = std::max(parentWidget()->width() - 2 * kMargin - 16, 40);
    AddressDisplay shown = address.shortened(kLongest);
    for (qsizetype length = kLongest;
         length > kShortest && metrics.horizontalAdvance(mark + shown.text() + ace) > room;) {
        length = length * 3 / 4;
        shown = address.shortened(length);
    }
    // A registrable domain wider than the page on its own is never cut: the
    // overlay takes more lines instead.
    const bool wraps = metrics.horizontalAdvance(mark + shown.text() + ace) > room;
    setWordWrap(wraps);
    m_plainText = mark + shown.text() + ace;
    QString html;
    if (refused)
        html += QStringLiteral("<span style=\"color:#b71c1c; font-weight:bold\">%1</span> ")
                    .arg(m_refusedMark.toHtmlEscaped());
    html += shown.html(wraps);
    if (!ace.isEmpty())
        html += QStringLiteral("<span style=\"color:#555555\">%1</span>").arg(ace.toHtmlEscaped());
    setStyleSheet(QLatin1String(refused ? kRefusedStyle : kPlainStyle));
    setText(html);
    setAccessibleName(m_plainText);
    place();
    show();
    raise();
}

void LinkOverlay::clear()
{
    m_plainText.clear();
    m_refused = false;
    setAccessibleName(m_name);
    hide();
}

bool LinkOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QLabel::eventFilter(watched, event);
}

void LinkOverlay::place()
{
    adjustSize();
    const QWidget *page = parentWidget();
    resize(std::min(width(), page->width()), height());
    move(0, page->height() - height());
}
