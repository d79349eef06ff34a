#include "app/PageTable.h"

#include <array>

namespace {

struct Row {
    int command;
    const char16_t *shortName;
    SiteLinks::Key key;
};

constexpr std::array<Row, 8> kRows{{
    {32776, u"登录网银", SiteLinks::LOGIN},
    {32777, u"开通网银", SiteLinks::HELPNOTICE},
    {32778, u"注销网银", SiteLinks::ENDKESTREL},
    {32779, u"开通步骤", SiteLinks::HELPDEMO},
    {32780, u"操作指南", SiteLinks::HELPWIN7},
    {32781, u"Sentrava", SiteLinks::ESOFTWARE},
    {32782, u"到期换证", SiteLinks::CHANGECER},
    {32783, u"信用卡", SiteLinks::STARTCARD},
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
