#include "healthcheck/rules/HealthReport.h"

const RowState &HealthReport::row(HealthRow row) const
{
    switch (row) {
    case HealthRow::Browser: return browser;
    case HealthRow::Firewall: return firewall;
    case HealthRow::Integrity: return integrity;
    case HealthRow::Antivirus: return antivirus;
    case HealthRow::Patches: return patches;
    case HealthRow::KeyPins: return keyPins;
    case HealthRow::AddedRoots: return addedRoots;
    case HealthRow::ProgramUpdate: break;
    }
    return programUpdate;
}

RowState &HealthReport::row(HealthRow which)
{
    return const_cast<RowState &>(static_cast<const HealthReport &>(*this).row(which));
}

RowResult HealthReport::overall() const
{
    RowResult worst = RowResult::Pass;
    for (const RowState *r : {&browser, &firewall, &integrity, &antivirus, &patches, &keyPins, &addedRoots,
                            &programUpdate}) {
        if (r->result == RowResult::Fail)
            return RowResult::Fail;
        if (r->result == RowResult::Warning)
            worst = RowResult::Warning;
    }
    return worst;
}
