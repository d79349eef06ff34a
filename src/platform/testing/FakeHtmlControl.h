#pragma once

#include "platform/htmlcontrol/HtmlControl.h"

#include <QStringList>

#include <functional>

namespace platform {

// HTML control double. Calls are journalled ("Navigate2 http://a/ 256",
// "LoadFromResource 335", "GoBack", "ExecOpticalZoom 150", ...); Navigate2 and
// LoadFromResource raise BeforeNavigate2 inside the call as the real control
// does, and an admitted one becomes the location. A test raises the other
// events itself and reads the handlers' answers.
class FakeHtmlControl : public HtmlControl {
    Q_OBJECT
public:
    explicit FakeHtmlControl(QWidget *parent = nullptr);

    void put_Silent(bool silent) override;
    // Journalled as "StartEngine <blank page>"; raises nothing.
    void StartEngine(const QString &blankPage) override;
    // Journalled as "Protect".
    void Protect() override;
    bool isProtected() const override { return protectedPages; }
    void Navigate2(const QString &address, int flags = 0) override;
    // Journalled as "LoadFromResource <id>"; the texts are kept in resourceTexts.
    void LoadFromResource(int resourceId, const QHash<QString, QString> &texts = {}) override;
    // Journalled as "OpenRequestedWindow <address>"; otherwise as Navigate2.
    void OpenRequestedWindow(HtmlControl &opener, const QString &address) override;
    QString GetLocationURL() const override { return location; }
    void GoBack() override;
    void GoForward() override;
    void Refresh() override;
    void Refresh2(int level) override;
    void ExecSelectAll() override;
    void ExecOpticalZoom(int percent) override;
    void ExecPrint() override;
    void ExecPrintToPdf(const QString &filePath) override;
    void Copy() override;
    void Paste() override;
    QString get_title() const override { return title; }
    void put_charset(const QString &charset) override;

    // A navigation the page starts (link, script, redirect, frame, ...): raises
    // BeforeNavigate2 and answers the cancel flag. An admitted top-document
    // navigation becomes the location.
    bool navigateByPage(const QString &address, bool topDocument = true);
    // As navigateByPage, for a form the page submits.
    bool submitFormByPage(const QString &address);
    bool navigationSubmitsForm() const override { return submittingForm; }
    bool submittingForm = false;
    // As navigateByPage, for a link the user clicked in the page.
    bool followLinkByUser(const QString &address);
    bool navigationFollowsUserAction() const override { return followingUser; }
    bool followingUser = false;
    // The bool ones return the handlers' answer (cancel, accepted).
    bool raiseNewWindow2();
    void raiseNewWindow3(const QString &targetAddress);
    void raiseStatusText(const QString &text);
    void raiseLinkHovered(const QString &address);
    void raisePageStopped();
    void raiseDownload(Download &download);
    void raisePrintRequest(bool followsUserAction);
    // Sets the document's title, then raises DocumentComplete.
    void completeDocument(const QString &documentTitle);
    void raiseScriptDialog(ScriptDialog &dialog);
    // The user's Ctrl+wheel notch, or the context menu asked for at `globalPos`.
    void raiseZoomRequested(bool zoomIn);
    void raiseContextMenu(const QPoint &globalPos);

    // Runs inside ExecPrint, while its dialog would be open.
    std::function<void()> whilePrintDialogOpen;

    QStringList calls;
    QStringList navigations;   // every address BeforeNavigate2 was raised for, in order
    QString location;
    QString title;
    QString charset;
    QHash<QString, QString> resourceTexts;   // of the last LoadFromResource
    int zoomPercent = 100;   // as shown: a percentage the control cannot show is not taken
    bool silent = false;
    bool protectedPages = false;
};

} // namespace platform
