/*
 * Maps the encoding menu's command ids to the stored choice numbers and back, and tells by address
 * whether a page is one of the two login pages.
 */
#include "browser/TextEncoding.h"

#include "core/SiteLinks.h"
#include "resources/ResourceIds.h"

std::optional<TextEncoding> TextEncoding::forCommand(int id)
{
    switch (id) {
    case ids::cmd::EncodingGb2312:
        return TextEncoding{id, 2, QStringLiteral("gb2312")};
    case ids::cmd::EncodingUtf8:
        return TextEncoding{id, 1, QStringLiteral("UTF-8")};
    case ids::cmd::EncodingAuto:
        return TextEncoding{id, 0, QStringLiteral("autodetect")};
    default:
        return std::nullopt;
    }
}

int TextEncoding::commandForChoice(int choice)
{
    switch (choice) {
    case 1:
        return ids::cmd::EncodingUtf8;
    case 2:
        return ids::cmd::EncodingGb2312;
    default:
        return ids::cmd::EncodingAuto;
    }
}

bool TextEncoding::keepsDecoding(const QString &location, const SiteLinks &links)
{
    // Whole addresses are compared, case included, so a link followed by extra text does not match
    // it.
    return location == links[SiteLinks::ISLOGIN] || location == links[SiteLinks::ISLOGIN1];
}
