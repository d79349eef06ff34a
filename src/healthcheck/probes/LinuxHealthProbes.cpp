#include "healthcheck/probes/LinuxHealthProbes.h"

#include <QDir>

LinuxHealthProbes::LinuxHealthProbes(const QString &root)
    : m_root(root)
    , m_browser(root)
    , m_release(root)
    , m_securitySupport(root)
    , m_firewall(m_commands, root)
    , m_managedRuntime(root)
    , m_packages(root)
    , m_installed(root)
    , m_addedRoots(m_commands, QDir::homePath(), root)
    , m_programUpdate(m_commands)
{
}

HealthProbes LinuxHealthProbes::probes()
{
    return HealthProbes{m_browser,   m_release,  m_securitySupport, m_firewall, m_managedRuntime, m_integrity,
                        m_packages,  m_installed, m_addedRoots,   m_programUpdate, m_commands,   m_root};
}
