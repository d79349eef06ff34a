#pragma once

#include "resources/DialogTemplate.h"

#include <QString>

class QWidget;

namespace platform {

// Widgets for the control kinds that need nothing beyond their own template
// entry. Images and radio buttons depend on their neighbours or on resources
// and are made by DialogBuilder.
class ControlFactory {
public:
    // The widget for `control`, unplaced, as a child of `parent`; a plain
    // widget for a kind it does not know.
    static QWidget *create(const DialogControl &control, QWidget *parent);

    // Template texts mark mnemonics with "&" and write a literal one as
    // "&&". Labels have no mnemonics here, so the markers are dropped.
    static QString withoutMnemonics(const QString &text);
};

} // namespace platform
