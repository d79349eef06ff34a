#include "browser/RegistrableDomain.h"

#include <QHostAddress>

#include <libpsl.h>

namespace {

// The list is read once and never changes while the program runs, so every
// caller shares the one loaded copy.
const psl_ctx_t *suffixList()
{
    static const psl_ctx_t *const list = [] {
        const psl_ctx_t *latest = psl_latest(nullptr);
        return latest ? latest : psl_builtin();
    }();
    return list;
}

bool isKnownSuffix(const psl_ctx_t *list, const QByteArray &suffix)
{
    return psl_is_public_suffix2(list, suffix.constData(), PSL_TYPE_ANY | PSL_TYPE_NO_STAR_RULE) != 0;
}

} // namespace

qsizetype RegistrableDomain::labelCount(const QString &asciiHost)
{
    QString host = asciiHost.toLower();
    if (host.endsWith(QLatin1Char('.')))
        host.chop(1);
    const qsizetype labels = host.count(QLatin1Char('.')) + 1;
    const psl_ctx_t *list = suffixList();
    if (host.isEmpty() || !QHostAddress(host).isNull() || !list)
        return labels;
    // The list's default rule would make any last label a suffix; a host
    // under a top-level name no list knows (an intranet's, a made-up one)
    // has no registrable part and is shown whole.
    const QByteArray encoded = host.toLatin1();
    const qsizetype lastDot = encoded.lastIndexOf('.');
    if (!isKnownSuffix(list, lastDot < 0 ? encoded : encoded.mid(lastDot + 1)))
        return labels;
    const char *registrable = psl_registrable_domain(list, encoded.constData());
    if (!registrable)
        return labels;
    return QByteArray(registrable).count('.') + 1;
}
