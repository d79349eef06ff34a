#include "frame/AltTap.h"

#include <Qt>

bool AltTap::keyPress(int key)
{
    // Any other key while Alt is down makes Alt a modifier; a held Alt's
    // auto-repeat is Alt again and keeps the tap.
    m_armed = key == Qt::Key_Alt;
    return false;
}

bool AltTap::keyRelease(int key)
{
    const bool tap = m_armed && key == Qt::Key_Alt;
    m_armed = false;
    return tap;
}
