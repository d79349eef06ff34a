#pragma once

#include "platform/system/InternetSettings.h"

#include <QProcessEnvironment>

#include <future>
#include <memory>
#include <optional>

namespace platform {

class CommandRunner;

// The Linux desktop's system-wide proxy settings, read as the two Internet
// settings the browser uses:
//   "ProxyEnable" (32-bit number): 1 when a proxy is set by hand, else 0;
//   "ProxyServer" (string): "host:port" when one proxy serves HTTP and HTTPS,
//     else "http=host:port;https=host:port" (either part may be missing);
//     absent when no proxy host is stored.
// Sources, the running desktop's first (XDG_CURRENT_DESKTOP naming KDE puts
// KDE first):
//   - GNOME: "gsettings list-recursively org.gnome.system.proxy"; mode
//     'manual' is on; 'none' and 'auto' (a configuration script, which the
//     browser does not run) are off.
//   - KDE: [Proxy Settings] of kioslaverc in the user's configuration folder;
//     ProxyType 1 (by hand) and 4 (from the environment) are on, the others off.
//   - else the standard variables http_proxy/https_proxy (either case).
// A source counts when it is present: gsettings answers for the schema, the
// kioslaverc file exists. Every read() looks again; GNOME's answer alone,
// whether it came or failed, is kept while the files it comes from are
// unchanged (the user's and the system's settings databases, the compiled
// schemas), because asking costs a process start, with a wait of up to two
// seconds, and read() runs before every navigation.
class DesktopInternetSettings : public InternetSettings {
public:
    // `environment` replaces the process's own (tests point HOME,
    // XDG_CONFIG_HOME, XDG_CURRENT_DESKTOP and the proxy variables at
    // fixtures); by default the process's environment is read at each call.
    explicit DesktopInternetSettings(CommandRunner &runner,
                                     std::optional<QProcessEnvironment> environment = std::nullopt);

    ~DesktopInternetSettings() override;

    std::optional<InternetSettingValues> read() const override;
    // Asks GNOME on a worker thread (the process start is the slow part).
    void prepare() const override;

private:
    struct GnomeReading;

    CommandRunner &m_runner;
    std::optional<QProcessEnvironment> m_environment;
    mutable std::shared_ptr<GnomeReading> m_gnome; // the last answer that came, and what it came from
    // A question prepare() asked and read() has not yet taken.
    mutable std::shared_future<std::shared_ptr<GnomeReading>> m_asking;
};

} // namespace platform
