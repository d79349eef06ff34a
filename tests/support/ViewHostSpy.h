#pragma once
// A browser view's surroundings for tests: records what the view asks of the
// program; `activeTitle` says which page window is in front (none by default).

#include "browser/ViewHost.h"

#include <QStringList>

struct ViewHostSpy : ViewHost {
    std::optional<QString> activeTitle;
    QStringList loadStates;
    int newDocuments = 0;
    int proxyApplications = 0;
    QStringList refusals; // "title address"

    std::optional<QString> activeChildTitle() const override { return activeTitle; }
    void setLoadState(const QString &text) override { loadStates.append(text); }
    void openNewDocument() override { ++newDocuments; }
    void applySessionProxy() override { ++proxyApplications; }
    void navigationRefused(const QString &title, const QString &address) override
    {
        refusals.append(title + u' ' + address);
    }
};
