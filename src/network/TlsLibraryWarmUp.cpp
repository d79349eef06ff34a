#include "network/TlsLibraryWarmUp.h"

#include <QSslConfiguration>
#include <QSslSocket>

namespace network {

TlsLibraryWarmUp::TlsLibraryWarmUp()
    : m_done(std::async(std::launch::async, [] {
          if (QSslSocket::supportsSsl())
              QSslConfiguration::defaultConfiguration();
      }))
{
}

TlsLibraryWarmUp::~TlsLibraryWarmUp()
{
    m_done.wait();
}

} // namespace network
