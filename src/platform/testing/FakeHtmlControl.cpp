#include "platform/testing/FakeHtmlControl.h"

#include "platform/htmlcontrol/ResourceAddress.h"

namespace platform {

FakeHtmlControl::FakeHtmlControl(QWidget *parent)
    : HtmlControl(parent)
{
}

void FakeHtmlControl::put_Silent(bool value)
{
    silent = value;
    calls.append(QStringLiteral("put_Silent %1").arg(value ? QStringLiteral("true") : QStringLiteral("false")));
}

void FakeHtmlControl::Protect()
{
    calls.append(QStringLiteral("Protect"));
    protectedPages = true;
}

bool FakeHtmlControl::followLinkByUser(const QString &address)
{
    followingUser = true;
    const bool cancelled = navigateByPage(address);
    followingUser = false;
    return cancelled;
}

void FakeHtmlControl::StartEngine(const QString &blankPage)
{
    calls.append(QStringLiteral("StartEngine ") + blankPage);
}

void FakeHtmlControl::Navigate2(const QString &address, int flags)
{
    calls.append(QStringLiteral("Navigate2 %1 %2").arg(address).arg(flags));
    navigateByPage(address);
}

void FakeHtmlControl::OpenRequestedWindow(HtmlControl &, const QString &address)
{
    calls.append(QStringLiteral("OpenRequestedWindow %1").arg(address));
    navigateByPage(address);
}

void FakeHtmlControl::LoadFromResource(int resourceId, const QHash<QString, QString> &texts)
{
    resourceTexts = texts;
    calls.append(QStringLiteral("LoadFromResource %1").arg(resourceId));
    navigateByPage(resourceAddress(resourceId));
}

bool FakeHtmlControl::navigateByPage(const QString &address, bool topDocument)
{
    navigations.append(address);
    bool cancel = false;
    emit BeforeNavigate2(address, cancel);
    if (!cancel && topDocument)
        location = address;
    return cancel;
}

bool FakeHtmlControl::submitFormByPage(const QString &address)
{
    submittingForm = true;
    const bool cancelled = navigateByPage(address);
    submittingForm = false;
    return cancelled;
}

void FakeHtmlControl::GoBack() { calls.append(QStringLiteral("GoBack")); }
void FakeHtmlControl::GoForward() { calls.append(QStringLiteral("GoForward")); }
void FakeHtmlControl::Refresh() { calls.append(QStringLiteral("Refresh")); }
void FakeHtmlControl::Refresh2(int level) { calls.append(QStringLiteral("Refresh2 %1").arg(level)); }
void FakeHtmlControl::ExecSelectAll() { calls.append(QStringLiteral("ExecSelectAll")); }
void FakeHtmlControl::ExecPrint()
{
    calls.append(QStringLiteral("ExecPrint"));
    if (whilePrintDialogOpen)
        whilePrintDialogOpen();
}
void FakeHtmlControl::Copy() { calls.append(QStringLiteral("Copy")); }
void FakeHtmlControl::Paste() { calls.append(QStringLiteral("Paste")); }

void FakeHtmlControl::ExecPrintToPdf(const QString &filePath)
{
    calls.append(QStringLiteral("ExecPrintToPdf %1").arg(filePath));
}

void FakeHtmlControl::ExecOpticalZoom(int percent)
{
    if (percent >= kMinZoomPercent && percent <= kMaxZoomPercent)
        zoomPercent = percent;
    calls.append(QStringLiteral("ExecOpticalZoom %1").arg(percent));
}

void FakeHtmlControl::put_charset(const QString &value)
{
    charset = value;
    calls.append(QStringLiteral("put_charset %1").arg(value));
}

bool FakeHtmlControl::raiseNewWindow2()
{
    bool cancel = false;
    emit NewWindow2(cancel);
    return cancel;
}

void FakeHtmlControl::raiseNewWindow3(const QString &targetAddress)
{
    emit NewWindow3(targetAddress);
}

void FakeHtmlControl::raiseStatusText(const QString &text)
{
    emit StatusTextChange(text);
}

void FakeHtmlControl::raiseLinkHovered(const QString &address)
{
    emit LinkHovered(address);
}

void FakeHtmlControl::completeDocument(const QString &documentTitle)
{
    title = documentTitle;
    emit DocumentComplete();
}

void FakeHtmlControl::raiseZoomRequested(bool zoomIn)
{
    emit ZoomRequested(zoomIn);
}

void FakeHtmlControl::raiseContextMenu(const QPoint &globalPos)
{
    emit ContextMenuRequested(globalPos);
}

void FakeHtmlControl::raiseScriptDialog(ScriptDialog &dialog)
{
    emit ScriptDialogRequested(dialog);
}

void FakeHtmlControl::raiseDownload(Download &download)
{
    emit DownloadRequested(&download);
}

void FakeHtmlControl::raisePrintRequest(bool followsUserAction)
{
    emit PrintRequested(followsUserAction);
}

void FakeHtmlControl::raisePageStopped()
{
    emit PageStopped();
}

} // namespace platform
