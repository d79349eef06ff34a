#pragma once

#include <functional>

// Who may open the print dialog, and when. The customer's print command
// always may. A page's print() may only in answer to the customer's click or
// key in that page, and only in the window in front, where the customer
// sees what asks; otherwise it is dropped without a word, as a download
// offered by itself is. There is one dialog at a time in the whole program:
// the application keeps one of these for every window, and while its dialog
// is open every other request is dropped, so that no page can pile dialogs
// up, nor pop one over another window.
class PrintRequests {
public:
    enum class Origin { Command, Page };

    struct Request {
        Origin origin = Origin::Page;
        bool followsUserAction = false;   // the page's request answers the customer's action
        bool inFront = false;             // its window is the one in front
    };

    bool admits(const Request &request) const;

    // When `request` is admitted, opens the dialog through `show`, which
    // returns once the dialog is answered, and returns true; false when it
    // is dropped.
    bool ask(const Request &request, const std::function<void()> &show);

    bool dialogOpen() const { return m_dialogOpen; }

private:
    bool m_dialogOpen = false;
};
