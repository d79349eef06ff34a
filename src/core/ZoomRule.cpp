/*
 * Works out zoom percentages from menu commands and typed text without keeping state, the caller
 * passing in the current zoom.
 */
#include "core/ZoomRule.h"

#include "resources/ResourceIds.h"

#include <limits>
#include <utility>

namespace {

constexpr std::pair<int, int> kFixedZooms[] = {
    {ids::cmd::Zoom150, 150}, {ids::cmd::Zoom125, 125}, {ids::cmd::Zoom100, 100},
    {ids::cmd::Zoom75, 75}, {ids::cmd::Zoom50, 50}};

} // namespace

bool ZoomRule::isZoomCommand(int id)
{
    return id >= ids::cmd::ZoomIn && id <= ids::cmd::ZoomCustom;
}

std::optional<int> ZoomRule::next(int command, int current)
{
    constexpr int kLargest = std::numeric_limits<int>::max();
    switch (command) {
    case ids::cmd::ZoomIn:
        // Compared before adding, because current + kStep could overflow int, which is undefined.
        return current > kLargest - kStep ? kLargest : current + kStep;
    case ids::cmd::ZoomOut:
        // With a step of 20, a zoom of 30 goes to 10, and 10 stays as it is.
        if (current < kStep)
            return std::nullopt;
        return current - kStep;
    default:
        return fixedPercent(command);
    }
}

std::optional<int> ZoomRule::fixedPercent(int command)
{
    for (const auto &[id, percent] : kFixedZooms) {
        if (id == command)
            return percent;
    }
    return std::nullopt;
}

int ZoomRule::readCustom(const QString &text)
{
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return 0;
    for (const QChar c : digits) {
        // Only ASCII digits: QString's own conversion would also take "+5".
        if (c < u'0' || c > u'9')
            return 0;
    }
    bool ok = false;
    const uint value = digits.toUInt(&ok, 10);
    // toUInt accepts values above the int range, so 3000000000 parses but still reads as 0.
    if (!ok || value > uint(std::numeric_limits<int>::max()))
        return 0;
    return int(value);
}
