#pragma once

class QWebEnginePage;

namespace platform {

// What a page may ask of the machine beyond its window (its position,
// notifications, camera and microphone, the screen, the pointer, the
// clipboard): the bank's pages need none of it, so every request is refused
// at once. Left unanswered, a request would keep the page's promise waiting
// for good; granted, a page's script would reach past the window.
class PagePermissions {
public:
    static void refuseAll(QWebEnginePage &page);
};

} // namespace platform
