#include "navigation/COutlookBar.h"

#include "core/PageCatalog.h"
#include "core/SiteLinks.h"
#include "navigation/CCalendarBar.h"
#include "navigation/KestrelCNBCTab.h"
#include "navigation/KestrelClientChgCertTab.h"
#include "navigation/KestrelDetectorTab.h"
#include "navigation/KestrelMapTab.h"
#include "navigation/KestrelStockTab.h"
#include "navigation/KestrelWeiBoTab.h"
#include "navigation/LoginKestrel.h"
#include "navigation/NavigationPages.h"
#include "navigation/OutlookPageStack.h"
#include "platform/system/ProgramLauncher.h"
#include "platform/dialogkit/ResourceImages.h"
#include "platform/system/SettingsStore.h"
#include "platform/dialogkit/UserMessages.h"
#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPixmap>

#include <vector>

namespace {

const QString kWorkspace = QStringLiteral("Workspace");
const QString kOutlookAnimation = QStringLiteral("OutlookAnimation");
const QString kProgramFilesDefault = QStringLiteral("/opt");

CLeftBaseTab *makeSidePane(const char *className, const notes::NotesContext &context, QWidget *parent)
{
    const QByteArray name(className);
    if (name == "LoginKestrel")
        return new LoginKestrel(context, parent);
    if (name == "CCalendarBar")
        return new CCalendarBar(context, parent);
    if (name == "KestrelCNBCTab")
        return new KestrelCNBCTab(context, parent);
    if (name == "KestrelStockTab")
        return new KestrelStockTab(context, parent);
    if (name == "KestrelMapTab")
        return new KestrelMapTab(context, parent);
    if (name == "KestrelWeiBoTab")
        return new KestrelWeiBoTab(context, parent);
    if (name == "KestrelDetectorTab")
        return new KestrelDetectorTab(context, parent);
    if (name == "KestrelClientChgCertTab")
        return new KestrelClientChgCertTab(context, parent);
    return new CLeftBaseTab(context, parent);
}

// The images of a strip, each drawn for every pixel density the screens
// have (and twice the plain one), so that it is sharp on each. The strip is
// drawn once per density and cut.
std::vector<QIcon> stripImages(const ResourceTable &resources, int bitmapId)
{
    const int cell = resources.bitmapCellWidth(bitmapId);
    const QImage strip = resources.bitmap(bitmapId);
    if (strip.isNull() || cell <= 0)
        return {};
    std::vector<QIcon> icons(size_t(strip.width() / cell));
    QList<qreal> ratios{1.0, 2.0};
    if (!ratios.contains(platform::pictureRatio()))
        ratios.append(platform::pictureRatio());
    for (const qreal ratio : ratios) {
        const QImage dense = platform::sharpBitmap(resources, bitmapId, ratio, strip.size());
        const int side = int(cell * ratio);
        for (size_t index = 0; index < icons.size() && dense.width() >= int(index + 1) * side; ++index) {
            QPixmap image = QPixmap::fromImage(dense.copy(int(index) * side, 0, side, side));
            // Magenta marks the transparent parts of the strip.
            image.setMask(image.createMaskFromColor(QColor(255, 0, 255)));
            image.setDevicePixelRatio(ratio);
            icons[index].addPixmap(image);
        }
    }
    return icons;
}

} // namespace

COutlookBar::COutlookBar(const NavigationContext &context, const notes::NotesContext &notesContext, QWidget *parent)
    : QDockWidget(parent), m_context(context), m_notesContext(notesContext)
{
    setObjectName(QStringLiteral("NavigationPane"));
    setProperty("windowId", ids::wnd::NavigationPane);
}

COutlookBar::~COutlookBar()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool COutlookBar::CreateNavigationPane(QMainWindow &frame)
{
    const ResourceTable &resources = m_context.resources;
    setParent(&frame);
    setWindowTitle(resources.string(ids::str::PaneCaption));
    // Docked at the left for good: it may be resized, not floated or closed.
    setFeatures(QDockWidget::NoDockWidgetFeatures);
    setAllowedAreas(Qt::LeftDockWidgetArea);

    m_pages = new OutlookPageStack(this);
    m_pages->setAccessibleName(caption());
    setWidget(m_pages);

    // In the table's order; each side pane (a calendar with its notes
    // marks) is made when its page is first shown.
    const std::vector<QIcon> images = stripImages(resources, ids::bitmap::PaneLarge);
    for (const NavigationPages::Page &page : NavigationPages::pages()) {
        auto makePane = [this, &page](QWidget *parent) -> QWidget * {
            CLeftBaseTab *pane = makeSidePane(page.className, m_notesContext, parent);
            pane->setProperty("windowId", page.windowId);
            return pane;
        };
        const size_t image = size_t(page.imageIndex);
        m_pages->addPage(makePane, resources.string(page.labelId), image < images.size() ? images[image] : QIcon(),
                         page.detachable);
    }
    setWindowTitle(caption());
    setToolTip(caption());

    m_pages->setAnimationEnabled(m_context.settings.readInt(kWorkspace, kOutlookAnimation, 1) != 0);
    m_pages->setBoldLabels(true);
    connect(m_pages, &OutlookPageStack::pageActivated, this, &COutlookBar::OnPageActivated);

    frame.addDockWidget(Qt::LeftDockWidgetArea, this);
    frame.resizeDocks({this}, {kInitialWidth}, Qt::Horizontal);
    qApp->installEventFilter(this);
    return true;
}

CLeftBaseTab *COutlookBar::sidePane(int index) const
{
    return m_pages ? qobject_cast<CLeftBaseTab *>(m_pages->page(index)) : nullptr;
}

QString COutlookBar::GetPaneName() const
{
    return m_context.resources.string(ids::str::PaneName);
}

QString COutlookBar::caption() const
{
    return m_context.resources.string(ids::str::NavigationCaption);
}

QString COutlookBar::GetProgramFilesDir() const
{
    QString directory = m_context.launcher.environmentValue(QStringLiteral("PROGRAMFILES"));
    if (directory.isEmpty())
        directory = kProgramFilesDefault;
    directory.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return directory;
}

void COutlookBar::OnPageActivated(int pageIndex)
{
    const QString label = m_pages ? m_pages->label(pageIndex) : QString();

    if (const NavigationPages::Page *action = NavigationPages::actionFor(label, m_context.resources)) {
        if (action->kind == NavigationPages::Kind::ServicePage) {
            openServicePage(QString::fromLatin1(action->pageRole));
        } else if (action->kind == NavigationPages::Kind::Tool) {
            launchTool(QString::fromUtf16(action->toolPath), action->missingToolTextId);
        }
        m_pages->setActivePage(0);
    }
    setWindowTitle(caption());
}

void COutlookBar::launchTool(const QString &relativePath, int missingTextId)
{
    QString relative = relativePath;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString path = QDir::cleanPath(GetProgramFilesDir() + relative);
    if (m_context.launcher.fileExists(path)) {
        m_context.launcher.start(path); // a tool that fails to start is not reported
        return;
    }
    const ResourceTable &resources = m_context.resources;
    m_context.messages.inform(this, resources.string(ids::str::AppTitle), resources.string(missingTextId));
    // The download page opens a new window every time: it is not listed as open.
    const std::optional<PageEntry> download = m_context.pages.forRole(QString::fromLatin1(NavigationPages::kDownloadRole));
    if (!download)
        return;
    m_context.currentPageName = download->shortName;
    m_context.currentPageUrl = download->linkKey ? m_context.siteLinks[*download->linkKey] : QString();
    if (m_context.newDocument)
        m_context.newDocument();
}

// Opens the page once: a page already open changes nothing.
void COutlookBar::openServicePage(const QString &role)
{
    const std::optional<PageEntry> page = m_context.pages.forRole(role);
    if (!page)
        return;
    m_context.currentPageName = page->shortName;
    m_context.currentPageUrl = page->linkKey ? m_context.siteLinks[*page->linkKey] : QString();
    if (m_context.openPages.contains(page->shortName))
        return;
    m_context.openPages.append(page->shortName);
    if (m_context.newDocument)
        m_context.newDocument();
}

// Right clicks anywhere on the pane are swallowed, so it shows no menu.
bool COutlookBar::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::ContextMenu) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && (widget == this || isAncestorOf(widget))) {
            if (type == QEvent::ContextMenu)
                return true;
            if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
                return true;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}
