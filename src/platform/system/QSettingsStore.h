#pragma once

#include "platform/system/SettingsStore.h"

#include <QString>

namespace platform {

// Settings kept in the user's configuration folder in Qt's native format:
// <base>/Kestrel2/KestrelOnlineBanking3.conf. The base is the user's
// configuration location (XDG_CONFIG_HOME, else ~/.config) unless a test
// hands in its own folder. The program wipes the store at every start, so
// the file is written in place, without the flush to disk that a safe
// replacement would cost every change.
class QSettingsStore : public SettingsStore {
public:
    static constexpr auto kOrganisation = "Kestrel2";
    static constexpr auto kApplication = "KestrelOnlineBanking3";

    explicit QSettingsStore(QString baseDirectory = {});

    void deleteTree() override;
    int readInt(const QString &section, const QString &name, int defaultValue) override;
    void writeInt(const QString &section, const QString &name, int value) override;

    QString organisationDirectory() const;
    QString applicationFile() const;

private:
    QString m_base;
};

} // namespace platform
