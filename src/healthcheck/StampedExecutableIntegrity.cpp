/*
 * Checks an executable against the checksum stamped into it: the file is mapped or read whole, a
 * marker is searched for in its bytes, and the stamp behind the marker is compared with a freshly
 * computed sum. Each step that fails answers "not intact", so no error passes as success.
 */
#include "healthcheck/StampedExecutableIntegrity.h"

#include "healthcheck/IntegrityField.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

StampedExecutableIntegrity::StampedExecutableIntegrity(QString executable)
    : m_executable(std::move(executable))
{
}

bool StampedExecutableIntegrity::isIntact()
{
    return isIntact(m_executable);
}

QString StampedExecutableIntegrity::runningExecutable()
{
    // The kernel's link names the file the process was started from, even
    // before a QCoreApplication exists.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return self.isEmpty() ? QCoreApplication::applicationFilePath() : self;
}

bool StampedExecutableIntegrity::isIntact(const QString &executable)
{
    QFile file(executable);
    if (executable.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (size <= 0)
        return false;
    const uchar *data = file.map(0, size);
    // Declared outside the block because data may point into it until the end of the function.
    QByteArray copy;
    if (!data) {
        copy = file.readAll();
        // A short read would give a sum over part of the file, so it counts as failure.
        if (copy.size() != size)
            return false;
        data = reinterpret_cast<const uchar *>(copy.constData());
    }
    unsigned char marker[integrity::kMarkerSize];
    integrity::reservedMarker(marker);
    const auto field = integrity::findField(data, std::size_t(size), marker);
    if (!field)
        return false;
    const std::uint64_t stored = integrity::storedChecksum(data, *field);
    // Zero means no stamp was written and is refused before the costly sum; the sum is told where
    // the stamp lies, directly after the marker.
    return stored != 0
        && stored == integrity::checksum(data, std::size_t(size), *field + integrity::kMarkerSize,
                                         integrity::kChecksumSize);
}
