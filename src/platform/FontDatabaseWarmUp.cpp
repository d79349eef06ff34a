#include "platform/FontDatabaseWarmUp.h"

#include <QFontDatabase>
#include <QStringList>

namespace platform {

FontDatabaseWarmUp::FontDatabaseWarmUp()
    : m_done(std::async(std::launch::async, [] { QFontDatabase::families(); }))
{
}

FontDatabaseWarmUp::~FontDatabaseWarmUp()
{
    m_done.wait();
}

} // namespace platform
