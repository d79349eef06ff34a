#pragma once

class QWebEngineProfile;

namespace platform {

// The engine's pages ask the bank for Chinese (Accept-Language), as the
// program's interface is Chinese whatever the desktop's language. Applied to
// each profile before its first page loads.
class EngineLanguage {
public:
    static constexpr const char *kAcceptLanguage = "zh-CN,zh;q=0.9";
    static void applyTo(QWebEngineProfile *profile);
};

} // namespace platform
