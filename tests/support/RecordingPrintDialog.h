#pragma once
// The print dialog as tests have it: nothing shows; each question is kept
// with the widget it was asked over, and `answer` gives the user's answer.

#include "platform/webengine/PrintDialog.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

struct RecordingPrintDialog : platform::PrintDialog {
    // Runs while the dialog would be open, as a modal dialog's own event
    // loop would (the program goes on meanwhile): true to print as it set
    // the printer up. Without it the user declines at once.
    std::function<bool(QPrinter &printer)> answer;
    QList<QPointer<QWidget>> askedOver;   // in order

    bool ask(QPrinter &printer, QWidget *parent) override
    {
        askedOver.append(parent);
        return answer ? answer(printer) : false;
    }
};
