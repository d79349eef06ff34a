#include "healthcheck/probes/ManagedRuntimeProbe.h"

ManagedRuntimeProbe::~ManagedRuntimeProbe() = default;

const QString ManagedRuntimeProbe::kNone = QStringLiteral("没有安装微软托管程序运行时");
