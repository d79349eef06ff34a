#pragma once
// A browser view's surroundings for tests: records what the view asks of the
// program; `loginInFront` says whether the login window is in front.

#include "browser/ViewHost.h"

#include <QStringList>

#include <functional>

struct ViewHostSpy : ViewHost {
    bool loginInFront = false;
    QStringList loadStates;
    int newDocuments = 0;
    // Called for each requested window, with its opener; tests open the new view here.
    std::function<void(CKestrelOnlineBanking3View &)> onRequestedWindow;
    int proxyApplications = 0;
    QStringList refusals; // "title address"
    QStringList requestRefusals; // "title kind address"

    bool loginWindowInFront() const override { return loginInFront; }
    void setLoadState(const QString &text) override { loadStates.append(text); }
    void openRequestedWindow(CKestrelOnlineBanking3View &opener) override
    {
        ++newDocuments;
        if (onRequestedWindow)
            onRequestedWindow(opener);
    }
    void applySessionProxy() override { ++proxyApplications; }
    void downloadRequested(platform::Download &) override { ++downloads; }
    int downloads = 0;
    void navigationRefused(const QString &title, const QString &address) override
    {
        refusals.append(title + u' ' + address);
    }
    void requestRefused(const QString &title, const QString &kind, const QString &address) override
    {
        requestRefusals.append(title + u' ' + kind + u' ' + address);
    }
};
