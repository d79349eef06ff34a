#pragma once

#include "healthcheck/probes/AntivirusProduct.h"

#include <optional>
#include <vector>

// One place where installed antivirus products can be looked up.
class AntivirusSource {
public:
    virtual ~AntivirusSource();

    // The products found, in the source's order (empty when none are
    // installed); nothing when the source cannot be read. Safe to call from a
    // worker thread.
    virtual std::optional<std::vector<AntivirusProduct>> query() = 0;
};
