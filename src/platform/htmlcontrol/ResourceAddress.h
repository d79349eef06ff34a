#pragma once

#include <QString>
#include <QUrl>

namespace platform {

// The program's own pages are addressed as "res://" + the executable's
// absolute path + "/" + the resource number, for example
// "res:///opt/kestrel/KestrelOnlineBanking3/335".

inline constexpr char resourceScheme[] = "res";

// "res://" + executable path + "/", in the form the HTML control reports
// addresses in. An address is one of the program's own pages exactly when it
// begins with this text.
QString resourceAddressPrefix();
QString resourceAddress(int resourceId);

// The resource number `url` names, or -1 when it is not one of this
// executable's resource addresses.
int resourceIdOf(const QUrl &url);

// The text form of an address used throughout the HTML control's calls and
// events: fully percent-encoded, so that two spellings of one address compare
// equal and nothing in it hides behind decoding.
QString addressText(const QUrl &url);

} // namespace platform
