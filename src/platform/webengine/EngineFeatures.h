#pragma once

class QWebEngineProfile;

namespace platform {

// What the engine leaves out for every page of a profile, decided where no
// page can reach: the engine's own settings, not a script in the page's
// realm. No bank page needs GPU drawing from script (WebGL), a built-in PDF
// viewer (a PDF is offered as a download instead), plugins, name look-ups
// ahead of a click, or peer-to-peer traffic beyond the default route; each
// is code of the engine's that a page could otherwise drive. A scheme the
// engine does not show itself (mailto:, ssh:, a program's own) is put to
// the program's navigation check only after a real click of the user's,
// and the engine opens it only if the program says yes, which it never does
// (see WebEngineHtmlControl).
//
// The rest is off as switches of the engine's start (`engineFlags`): the
// script compiler, workers shared between pages, WebTransport, the device
// interfaces and notifications.
class EngineFeatures {
public:
    static void switchOffUnneeded(QWebEngineProfile *profile);
};

} // namespace platform
