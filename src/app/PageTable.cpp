/*
 * Maps a toolbar command to its page's short name and link key through a fixed table; a command
 * without a row gives nullopt.
 */
#include "app/PageTable.h"

#include "resources/ResourceIds.h"

#include <array>

namespace {

struct Row {
    int command;
    const char16_t *shortName;
    SiteLinks::Key key;
};

// The size must match the rows: one too large would leave a zeroed row, which command 0 would
// match with a null name.
constexpr std::array<Row, 8> kRows{{
    {ids::cmd::Login, u"登录网银", SiteLinks::LOGIN},
    {ids::cmd::OpenAccount, u"开通网银", SiteLinks::HELPNOTICE},
    {ids::cmd::CloseAccount, u"注销网银", SiteLinks::ENDKESTREL},
    {ids::cmd::OpeningSteps, u"开通步骤", SiteLinks::HELPDEMO},
    {ids::cmd::KeyGuide, u"操作指南", SiteLinks::HELPWIN7},
    {ids::cmd::SecuritySuite, u"Sentrava", SiteLinks::ESOFTWARE},
    {ids::cmd::RenewCertificate, u"到期换证", SiteLinks::CHANGECER},
    {ids::cmd::CreditCard, u"信用卡", SiteLinks::STARTCARD},
}};

} // namespace

std::optional<PageEntry> PageTable::forCommand(int commandId)
{
    for (const auto &row : kRows) {
        if (row.command == commandId)
            return PageEntry{QString::fromUtf16(row.shortName), row.key};
    }
    return std::nullopt;
}
