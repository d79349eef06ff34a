#pragma once

#include <QString>
#include <QUrl>

namespace platform {

// A page script's question to the customer, and the answer it gets. The
// control raises it and waits; whoever answers fills in `accepted` and, for
// a prompt, `value`. Unanswered questions count as declined.
struct ScriptDialog {
    enum class Kind {
        Alert,
        Confirm,
        Prompt,
        // The page has a beforeunload handler and the customer is leaving it;
        // `text` is empty, since a page's own words are never shown for it.
        LeavePage,
    };

    Kind kind = Kind::Alert;
    QUrl origin;            // the origin of the frame that asks
    QString text;
    QString defaultValue;   // a prompt's suggested answer

    bool accepted = false;
    QString value;          // a prompt's answer, when accepted
};

} // namespace platform
