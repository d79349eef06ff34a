/*
 * Maps each verdict to fixed text; a value outside the enumeration falls through the switch and
 * reads as unverifiable, never as genuine.
 */
#include "pinning/ChainResult.h"

namespace pinning {

const char *verdictName(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Genuine:
        return "genuine";
    case Verdict::NotGenuine:
        return "not-genuine";
    case Verdict::Unverifiable:
        return "unverifiable";
    case Verdict::WrongHost:
        return "wrong-host";
    case Verdict::OutOfDate:
        return "out-of-date";
    }
    return "unverifiable";
}

} // namespace pinning
