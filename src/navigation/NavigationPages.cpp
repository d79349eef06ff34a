/*
 * Keeps the fixed table of pages and finds the action behind a page label. The table fixes page
 * order, while a separate list of label ids fixes the order of matching. Lookup compares displayed
 * text, so it depends on the string table passed in.
 */
#include "navigation/NavigationPages.h"

#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"

namespace {

using K = NavigationPages::Kind;
namespace wnd = ids::wnd;
namespace str = ids::str;

// The image index is independent of the row: the third row, finance, uses image 4. Service rows
// fill the page role and leave the tool fields empty; tool rows do the reverse.
const std::array<NavigationPages::Page, NavigationPages::kCount> kPages{{
    {"LoginKestrel", wnd::LoginPage, str::LoginTitle, 2, true, K::Nothing, nullptr, nullptr, 0},
    {"CCalendarBar", wnd::WebsitePage, str::WebsiteLabel, 5, true, K::ServicePage, "website", nullptr, 0},
    {"KestrelCNBCTab", wnd::FinanceNewsPage, str::FinanceNewsLabel, 4, false, K::ServicePage, "finance",
     nullptr, 0},
    {"KestrelStockTab", wnd::StockPage, str::StockLabel, 0, false, K::ServicePage, "stock", nullptr, 0},
    {"KestrelMapTab", wnd::BranchMapPage, str::BranchMapLabel, 1, false, K::ServicePage, "branch", nullptr, 0},
    {"KestrelWeiBoTab", wnd::WeiboPage, str::WeiboLabel, 7, false, K::ServicePage, "weibo", nullptr, 0},
    {"KestrelDetectorTab", wnd::DetectorPage, str::DetectorLabel, 6, false, K::Tool, nullptr,
     u"\\KestrelComponents\\Detector\\KestrelDetector.exe", str::DetectorMissing},
    {"KestrelClientChgCertTab", wnd::CertificateToolPage, str::CertificateToolLabel, 3, false, K::Tool,
     nullptr, u"\\KestrelComponents\\Detector\\KestrelClientChgCert.exe", str::CertificateToolMissing},
}};

// Labels in the order in which a newly active page is matched against them.
const std::array<int, 7> kMatchOrder{str::WebsiteLabel, str::StockLabel,    str::BranchMapLabel,
                                     str::FinanceNewsLabel, str::DetectorLabel, str::CertificateToolLabel,
                                     str::WeiboLabel};

} // namespace

const std::array<NavigationPages::Page, NavigationPages::kCount> &NavigationPages::pages()
{
    return kPages;
}

// Should two labels have the same text, the one earlier in kMatchOrder wins. The login label is
// not in that list, so the login page yields null like an unknown label.
const NavigationPages::Page *NavigationPages::actionFor(const QString &label, const ResourceTable &resources)
{
    if (label.isEmpty())
        return nullptr;
    for (int labelId : kMatchOrder) {
        if (label != resources.string(labelId))
            continue;
        for (const Page &page : kPages)
            if (page.labelId == labelId)
                return &page;
    }
    return nullptr;
}
