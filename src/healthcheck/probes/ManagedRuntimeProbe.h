#pragma once

#include <QString>

// Which managed run-time (the .NET family) is installed, newest first.
class ManagedRuntimeProbe {
public:
    virtual ~ManagedRuntimeProbe();

    // "4.0", "3.5", "3.0", "2.0.50727", "1.1.4322", "1.0", or kNone.
    virtual QString findVersion() = 0;

    static const QString kNone;   // "没有安装微软托管程序运行时"
};
