#pragma once

class QWebEngineProfile;

namespace platform {

// What the engine leaves out for every page of a profile, decided where no
// page can reach: the engine's own settings, not a script in the page's
// realm. No bank page needs GPU drawing from script (WebGL), a built-in PDF
// viewer (a PDF is offered as a download instead) or plugins; each is code
// of the engine's that a page could otherwise drive. The script compiler is
// off as a switch of the engine's start (`engineFlags`).
class EngineFeatures {
public:
    static void switchOffUnneeded(QWebEngineProfile *profile);
    static void switchOffUnneededInDefaultProfile();
};

} // namespace platform
