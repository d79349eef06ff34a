#pragma once

#include <QString>

#include <cstdlib>

// Fixture trees laid out like a system root, under tests/fixtures/healthcheck.
inline QString healthFixture(const char *relative)
{
    const char *source = std::getenv("KESTREL_SOURCE_DIR");
    return QString::fromLocal8Bit(source ? source : ".") + QStringLiteral("/tests/fixtures/healthcheck/")
         + QString::fromUtf8(relative);
}
