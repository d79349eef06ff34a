#pragma once
// A browser view's surroundings for tests: records what the view asks of the
// program; `loginInFront` says whether the login window is in front.

#include "browser/PinnedHosts.h"
#include "browser/PrintRequests.h"
#include "browser/ViewHost.h"

#include <QStringList>

#include <deque>
#include <memory>

#include <functional>

// Answers every check when the test says so: `answer(genuine)` ends the
// oldest one still running.
struct HostVerifierSpy : HostVerifier {
    std::deque<std::pair<pinning::PinSet, std::function<void(const Verdict &)>>> running;
    int started = 0;
    void verify(const pinning::PinSet &pins, std::function<void(const Verdict &)> done) override
    {
        ++started;
        running.emplace_back(pins, std::move(done));
    }
    void answer(bool genuine, QStringList servedPins = {})
    {
        auto [pins, done] = std::move(running.front());
        running.pop_front();
        done({genuine, genuine ? QString() : QStringLiteral("no pinned key"), std::move(servedPins)});
    }
};

struct ViewHostSpy : ViewHost {
    // No pins unless a test sets some with pinHosts().
    HostVerifierSpy verifier;
    QDateTime now = QDateTime(QDate(2026, 12, 13), QTime(12, 0));
    std::unique_ptr<PinnedHosts> pins = makePins({});
    QStringList identityRefusals; // "title address pins"

    std::unique_ptr<PinnedHosts> makePins(std::vector<pinning::PinSet> sets)
    {
        return std::make_unique<PinnedHosts>(std::move(sets), verifier, [this] { return now; });
    }
    void pinHosts(std::vector<pinning::PinSet> sets) { pins = makePins(std::move(sets)); }
    PinnedHosts &pinnedHosts() override { return *pins; }
    PrintRequests prints;   // shared by every view the spy hosts, as the application's
    PrintRequests &printRequests() override { return prints; }
    void identityRefused(const QString &title, const QString &address, const QStringList &servedPins) override
    {
        identityRefusals.append(title + u' ' + address + u' ' + servedPins.join(u','));
    }

    bool loginInFront = false;
    QStringList loadStates;
    int newDocuments = 0;
    // Called for each requested window, with its opener; tests open the new view here.
    std::function<void(CKestrelOnlineBanking3View &)> onRequestedWindow;
    int proxyApplications = 0;
    QStringList refusals; // "title address"
    QStringList toDesktopBrowser;   // addresses handed to the desktop's browser
    QStringList toMailProgram;      // e-mail addresses offered to the desktop's mail program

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
    void openInDesktopBrowser(const QString &address) override { toDesktopBrowser.append(address); }
    void offerToMailProgram(const QString &address) override { toMailProgram.append(address); }
};
