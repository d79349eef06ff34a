#pragma once

#include "platform/htmlcontrol/RequestGate.h"

#include <QObject>

class QWebEngineProfile;

namespace platform {

class ProfileRequestGate;

// The engine's two profiles, kept apart so that nothing of one reaches the
// other: the protected family's (the login window and the windows its pages
// open) and the free windows'. Neither keeps anything on disk, and the two
// share no cookies, cache, storage or connections. Each has its own request
// gate, which the engine asks about every request of every frame, realm and
// worker of that profile; the program sets what the gates answer
// (setGates). Both profiles are set up alike where no page can reach: the
// program's own pages, Chinese for the bank, the engine features no bank
// page needs switched off, and no scheme the engine does not show itself
// handed to the desktop by the engine.
//
// Made once the engine has started and kept until every page is gone.
class EngineProfiles : public QObject {
    Q_OBJECT
public:
    explicit EngineProfiles(QObject *parent = nullptr);
    ~EngineProfiles() override;

    QWebEngineProfile *family() const { return m_family; }
    QWebEngineProfile *free() const { return m_free; }

    void setGates(const RequestGates &gates);

private:
    static void setUp(QWebEngineProfile *profile, ProfileRequestGate *gate);

    QWebEngineProfile *m_family;
    QWebEngineProfile *m_free;
    ProfileRequestGate *m_familyGate;
    ProfileRequestGate *m_freeGate;
};

} // namespace platform
