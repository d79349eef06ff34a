#pragma once

#include <QString>

// One missing security update of the system.
class CHotfixesInfo {
public:
    virtual ~CHotfixesInfo() = default;

    QString bulletinNumber;      // security suite and new version
    QString title;               // package and new version
    QString description;         // the package's short description
    QString kbNumber;            // the installed version
    QString infoAddress;         // the package's security tracker or changelog page
    QString package;             // the binary package the update replaces
    QString sourcePackage;       // the source package it was built from
};
