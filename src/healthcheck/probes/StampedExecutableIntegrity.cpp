#include "healthcheck/probes/StampedExecutableIntegrity.h"

#include "healthcheck/probes/IntegrityField.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

StampedExecutableIntegrity::StampedExecutableIntegrity(QString executable)
    : m_executable(std::move(executable))
{
}

IntegrityProbe::Result StampedExecutableIntegrity::check()
{
    return check(m_executable);
}

QString StampedExecutableIntegrity::runningExecutable()
{
    // The kernel's link names the file the process was started from, even
    // before a QCoreApplication exists.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return self.isEmpty() ? QCoreApplication::applicationFilePath() : self;
}

IntegrityProbe::Result StampedExecutableIntegrity::check(const QString &executable)
{
    QFile file(executable);
    if (executable.isEmpty() || !QFileInfo(executable).isFile() || !file.open(QIODevice::ReadOnly))
        return Result::Unreadable;
    const qint64 size = file.size();
    if (size <= 0)
        return Result::Changed;
    const uchar *data = file.map(0, size);
    QByteArray copy;
    if (!data) {
        copy = file.readAll();
        if (copy.size() != size)
            return Result::Unreadable;
        data = reinterpret_cast<const uchar *>(copy.constData());
    }
    unsigned char marker[integrity::kMarkerSize];
    integrity::reservedMarker(marker);
    const auto field = integrity::findField(data, std::size_t(size), marker);
    if (!field)
        return Result::Changed;
    const std::uint64_t stored = integrity::storedChecksum(data, *field);
    const bool intact = stored != 0
                     && stored == integrity::checksum(data, std::size_t(size), *field + integrity::kMarkerSize,
                                                      integrity::kChecksumSize);
    return intact ? Result::Intact : Result::Changed;
}
