#pragma once

#include <QString>

// Short names of the pages that more than one class refers to by text.
namespace PageNames {
inline QString login() { return QStringLiteral("登录网银"); }
inline QString pageRequestedWindow() { return QStringLiteral("Kestrel网银客户端"); }
inline QString titlePrefix() { return QStringLiteral("Kestrelview - "); }
} // namespace PageNames
