#pragma once

#include <QString>

// One antivirus product as a source reports it. Empty fields are unknown.
struct AntivirusProduct {
    QString displayName;
    QString version;
    QString vendor;
    QString updateTool;   // the program that updates its signatures
};
