#pragma once

namespace platform {
class InternetSettings;
}

namespace network {

// The session proxy: what every page's network access goes through. The
// browser keeps no proxy of its own; before every navigation it takes the
// proxy the user's system-wide Internet settings name at that moment, so a
// change takes effect at the next navigation without a restart.
class SessionProxy {
public:
    explicit SessionProxy(platform::InternetSettings &settings);

    // Reads the settings afresh and makes their proxy the application proxy
    // (no proxy: a direct connection, never the environment's). The HTML
    // control hands a changed application proxy to its engine before the
    // navigation goes out. Call it first thing in every BeforeNavigate2.
    void apply();
    // Lets the slow part of the next reading start now, beside other work.
    void prepare();

private:
    platform::InternetSettings &m_settings;
};

} // namespace network
