#include "browser/ScriptDialogPanel.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kWidestBox = 480;
constexpr int kPageMargin = 16;

const char *const kStyle =
    "ScriptDialogPanel { background: #ffffff; border: 1px solid #8a8a8a; border-top: none;"
    " border-bottom-left-radius: 4px; border-bottom-right-radius: 4px; }";

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

ScriptDialogPanel::ScriptDialogPanel(const Texts &texts, QWidget *page)
    : QDialog(page)
{
    // A part of the page's window, not a window of its own (a dialog is
    // made a window unless told otherwise).
    setWindowFlags(Qt::Widget);
    setObjectName(QStringLiteral("scriptDialog"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QLatin1String(kStyle));
    setAccessibleName(texts.heading);
    setAccessibleDescription(texts.message);

    auto *layout = new QVBoxLayout(this);
    QLabel *heading = plainLabel(texts.heading, this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    QLabel *message = plainLabel(texts.message, this);
    message->setObjectName(QStringLiteral("scriptDialogMessage"));
    layout->addWidget(message);
    if (!texts.note.isEmpty()) {
        QLabel *note = plainLabel(texts.note, this);
        note->setObjectName(QStringLiteral("scriptDialogNote"));
        layout->addWidget(note);
        setAccessibleDescription(texts.message + u'\n' + texts.note);
    }
    if (!texts.answerName.isEmpty()) {
        m_input = new QLineEdit(texts.answer, this);
        m_input->setAccessibleName(texts.answerName);
        m_input->selectAll();
        layout->addWidget(m_input);
    }
    if (!texts.stop.isEmpty()) {
        m_stop = new QCheckBox(texts.stop, this);
        m_stop->setAccessibleName(texts.stop);
        layout->addWidget(m_stop);
    }
    auto *buttons = new QDialogButtonBox(this);
    m_accept = buttons->addButton(texts.accept, QDialogButtonBox::AcceptRole);
    m_accept->setAccessibleName(texts.accept);
    m_accept->setDefault(true);
    if (!texts.decline.isEmpty())
        buttons->addButton(texts.decline, QDialogButtonBox::RejectRole)->setAccessibleName(texts.decline);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    page->installEventFilter(this);
    hide();
}

QString ScriptDialogPanel::answer() const
{
    return m_input ? m_input->text() : QString();
}

bool ScriptDialogPanel::stopAsked() const
{
    return m_stop && m_stop->isChecked();
}

void ScriptDialogPanel::present()
{
    place();
    show();
    raise();
    if (m_input)
        m_input->setFocus(Qt::OtherFocusReason);
    else
        m_accept->setFocus(Qt::OtherFocusReason);
}

bool ScriptDialogPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QDialog::eventFilter(watched, event);
}

// Centred at the top of the page, where the customer's eyes go, as wide as
// the page allows.
void ScriptDialogPanel::place()
{
    const QWidget *page = parentWidget();
    const int width = std::min(kWidestBox, std::max(page->width() - 2 * kPageMargin, 120));
    setFixedWidth(width);
    adjustSize();
    move((page->width() - width) / 2, 0);
}
