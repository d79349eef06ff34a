#pragma once

#include "platform/system/Clipboard.h"

namespace platform {

// The clipboard of the Qt platform the program runs on.
class SystemClipboard : public Clipboard {
    Q_OBJECT
public:
    explicit SystemClipboard(QObject *parent = nullptr);

    bool supports(Mode mode) const override;
    bool owns(Mode mode) const override;
    QString text(Mode mode) const override;
    void clear(Mode mode) override;
    void markSecret(Mode mode) override;
    bool isMarkedSecret(Mode mode) const override;

    // The format clipboard history managers look for; "secret" as its data
    // asks them not to keep the content.
    static constexpr char kSecretHintFormat[] = "x-kde-passwordManagerHint";
};

} // namespace platform
