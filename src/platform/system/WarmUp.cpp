#include "platform/system/WarmUp.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QStringList>

namespace platform {

WarmUp::WarmUp(std::function<void()> work)
    : m_done(std::async(std::launch::async, std::move(work)))
{
}

WarmUp::~WarmUp()
{
    m_done.wait();
}

void WarmUp::fontDatabase()
{
    QFontDatabase::families();
    // The program's texts are Chinese: the fonts they fall back to are
    // looked up once for every thread.
    QFontMetrics(QGuiApplication::font()).horizontalAdvance(QStringLiteral("登录网银"));
}

void WarmUp::tlsLibrary()
{
    if (QSslSocket::supportsSsl())
        QSslConfiguration::defaultConfiguration();
}

} // namespace platform
