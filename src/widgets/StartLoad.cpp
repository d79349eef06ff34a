#include "widgets/StartLoad.h"

#include "platform/dialogkit/ResourceImages.h"
#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

StartLoad::StartLoad(const ResourceTable &resources, QWidget *parent)
    : TemplateDialog(resources.dialog(ids::dlg::Splash), platform::resourceImages(resources), parent)
    , m_picture(resources.bitmap(ids::bitmap::Splash))
    , m_resources(resources)
{
    m_text = control<QLabel>(ids::ctl::splash::Text);
    if (m_text) {
        // The line sits on the picture; the label paints only its text.
        QPalette palette = m_text->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        m_text->setPalette(palette);
        m_text->setAutoFillBackground(false);
        // No name of its own: the label reads the step it shows.
    }
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("健康检查进度"));
}

void StartLoad::create()
{
    // The template puts the window at the screen's origin; the middle of the
    // screen is where the user looks after pressing the button.
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
    show();
}

void StartLoad::showText(const QString &text)
{
    if (m_text)
        m_text->setText(text);
}

QString StartLoad::text() const
{
    return m_text ? m_text->text() : QString();
}

void StartLoad::destroy()
{
    hide();
}

void StartLoad::reject()
{
    // Escape: the window goes when its owner's steps are done.
}

void StartLoad::closeEvent(QCloseEvent *event)
{
    // The window manager's close arrives as a spontaneous event; a close
    // from the program itself, as when it quits, is let through.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void StartLoad::paintEvent(QPaintEvent *)
{
    // Stretched to whatever size the window has, without keeping the
    // picture's proportions.
    QPainter painter(this);
    if (m_picture.isNull()) {
        painter.fillRect(rect(), Qt::white);
        return;
    }
    platform::paintSharpBitmap(painter, *this, m_resources, ids::bitmap::Splash, m_picture, m_shown);
}
