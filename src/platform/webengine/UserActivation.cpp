#include "platform/webengine/UserActivation.h"

namespace platform {

namespace {

constexpr qint64 kUserActionMs = 5000;

} // namespace

bool UserActivation::take()
{
    const bool answers = m_sinceAction.isValid() && m_sinceAction.elapsed() < kUserActionMs;
    m_sinceAction.invalidate();
    return answers;
}

} // namespace platform
