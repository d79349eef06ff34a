#include "platform/FontDatabaseWarmUp.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QStringList>

namespace platform {

FontDatabaseWarmUp::FontDatabaseWarmUp()
    : m_done(std::async(std::launch::async, [] {
          QFontDatabase::families();
          // The program's texts are Chinese: the fonts they fall back to are
          // looked up once for every thread.
          QFontMetrics(QGuiApplication::font()).horizontalAdvance(QStringLiteral("登录网银"));
      }))
{
}

FontDatabaseWarmUp::~FontDatabaseWarmUp()
{
    m_done.wait();
}

} // namespace platform
