#pragma once

#include "platform/htmlcontrol/Download.h"
#include "platform/htmlcontrol/RequestKind.h"
#include "platform/htmlcontrol/ScriptDialog.h"

#include <QHash>
#include <QPoint>
#include <QString>
#include <QWidget>

namespace platform {

// The HTML rendering control a page window shows its pages with: the calls a
// browser view makes on it and the events it raises back. The real control
// (webengine/WebEngineHtmlControl) and the test double
// (testing/FakeHtmlControl) both implement it, so a view's rules run the same
// with either.
//
// Events are Qt signals. Those with a `bool &` or `QString &` argument are
// questions: connect them directly (the default for objects of the same
// thread), answer inside the slot, and the control reads the answer as soon as
// the signal returns. A queued connection would never be heard.
//
// Addresses are texts in their fully encoded form ("http://host/a%20b"), the
// same form in every event and call. The program's own pages are addressed
// as resourceAddress(number) (see ResourceAddress.h).
//
// Usage in a view:
//     connect(control, &HtmlControl::BeforeNavigate2, this,
//             [this](const QString &address, bool &cancel) {
//                 proxy.apply();
//                 if (!admitted(address)) {
//                     cancel = true;
//                     control->LoadFromResource(ids::html::Refusal);
//                 }
//             });
//     connect(control, &HtmlControl::NewWindow2, this, [](bool &cancel) { cancel = true; });
//     control->put_Silent(true);
//     control->Navigate2(QStringLiteral("about:blank"));
//     control->Navigate2(url, HtmlControl::navNewWindowsManaged);
class HtmlControl : public QWidget {
    Q_OBJECT
public:
    // Navigate2 flag: new windows the page asks for are the program's to open
    // (through NewWindow2/NewWindow3). Every control behaves so anyway; the
    // flag is accepted for callers that state it.
    static constexpr int navNewWindowsManaged = 256;

    // Refresh2 levels.
    static constexpr int refreshNormal = 0;
    static constexpr int refreshIfExpired = 1;
    static constexpr int refreshCompletely = 3;

    explicit HtmlControl(QWidget *parent = nullptr);
    ~HtmlControl() override;

    // Whether the application's focus is in a page, inside any HTML control.
    static bool pageHasFocus();

    // Silent: the control shows no dialog of its own (script errors,
    // certificate prompts, log-in prompts). Page scripts' alert, confirm and
    // prompt still reach the program, as ScriptDialogRequested.
    virtual void put_Silent(bool silent) = 0;

    // Lets the engine start what a first page needs (its page process) while
    // the program does other work, by showing the blank page `blankPage`
    // without raising anything. A control that was asked to navigate or
    // needs no such start ignores it.
    virtual void StartEngine(const QString &blankPage);

    // From now on, for the rest of the control's life, its pages are a
    // protected window's: they run apart from every other window's, where
    // the protected family's request gate judges every request they, their
    // frames and their workers make (see RequestGates). Call it before the
    // first navigation it is to cover.
    virtual void Protect();
    virtual bool isProtected() const { return false; }

    // Loads `address`. BeforeNavigate2 is raised before this returns; when it
    // is cancelled nothing is loaded.
    virtual void Navigate2(const QString &address, int flags = 0) = 0;
    // Loads the program's own HTML resource `resourceId` from
    // resourceAddress(resourceId); BeforeNavigate2 as for Navigate2. Each
    // entry of `texts` names an element of the page by its id: once the page
    // has loaded (before DocumentComplete), the element shows the text as
    // plain text (never as markup) and neither it nor its ancestors stay
    // hidden. The texts belong to this load only; the page shown again from
    // the history shows its elements as they are in the resource.
    virtual void LoadFromResource(int resourceId, const QHash<QString, QString> &texts = {}) = 0;
    // Loads `address`, the window that `opener` asked for in its NewWindow3,
    // with what the request carried (a form posted into a new window keeps its
    // method and body). BeforeNavigate2 as for Navigate2. Call it from inside
    // the opener's NewWindow3; without a request to take over, it is
    // Navigate2(address, navNewWindowsManaged).
    virtual void OpenRequestedWindow(HtmlControl &opener, const QString &address);

    // While BeforeNavigate2 is being raised: whether the navigation submits a
    // form, whose body the program could not send again.
    virtual bool navigationSubmitsForm() const { return false; }
    // While BeforeNavigate2 is being raised: whether the navigation is the
    // top document following a link the user clicked, or pressed Enter on,
    // in this page just before (never a page's script by itself).
    virtual bool navigationFollowsUserAction() const { return false; }

    // The address of the document now shown; empty before the first load.
    virtual QString GetLocationURL() const = 0;

    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    virtual void Refresh() = 0;
    // refreshIfExpired and refreshNormal reload from the cache where it is
    // fresh; refreshCompletely bypasses it. The charset set by put_charset
    // applies.
    virtual void Refresh2(int level) = 0;

    virtual void ExecSelectAll() = 0;
    // Draws the page at `percent` of its size. A percentage the control cannot
    // show (outside kMinZoomPercent..kMaxZoomPercent) leaves the page as it was.
    virtual void ExecOpticalZoom(int percent) = 0;
    static constexpr int kMinZoomPercent = 25;
    static constexpr int kMaxZoomPercent = 500;
    // The print dialog, then printing of the page. Returns once the dialog
    // is answered; the printing goes on after.
    virtual void ExecPrint() = 0;
    // Prints the page into the PDF file `filePath` without asking anything;
    // PrintToPdfFinished tells when the file is written (or could not be).
    virtual void ExecPrintToPdf(const QString &filePath) = 0;
    virtual void Copy() = 0;
    virtual void Paste() = 0;

    // The loaded document's own title (its <title>, empty when it has none),
    // valid from DocumentComplete on.
    virtual QString get_title() const = 0;
    // "gb2312", "UTF-8" or "autodetect": how the next Refresh2 decodes the
    // page, whatever the page or its server declare. "autodetect" (and any
    // name the control does not know) goes back to the page's own decoding.
    // The choice is used up by that Refresh2; later loads decode as the page
    // declares.
    virtual void put_charset(const QString &charset) = 0;

signals:
    // Before every navigation of the top document and of its frames (links,
    // scripts, form posts, redirects, meta refreshes, history moves, reloads,
    // frame loads, and the program's own Navigate2/LoadFromResource), before
    // anything is requested; exactly once per navigation. Setting `cancel`
    // stops it. The handler may start another navigation (for example
    // LoadFromResource) from inside.
    void BeforeNavigate2(const QString &address, bool &cancel);

    // The control's status text changed: a progress text while a document
    // loads, a hovered link's address (and "" when the pointer leaves it),
    // "完成" when loading has ended.
    void StatusTextChange(const QString &text);

    // The pointer is over a link to `address` (in the encoded form of every
    // event), or has left it (""). Raised besides StatusTextChange.
    void LinkHovered(const QString &address);

    // A page asked for a new window (a link with a target, window.open, a
    // middle or Ctrl click, ...) in answer to the user's action; requests a
    // page makes by itself are dropped, never raised. NewWindow2 comes first;
    // the control never opens a window of its own, whatever `cancel` says.
    // NewWindow3 then names the requested address.
    void NewWindow2(bool &cancel);
    void NewWindow3(const QString &targetAddress);

    // The top document has loaded (or failed to, showing an error page);
    // get_title() now answers for it.
    void DocumentComplete();

    // The engine offers a download (see Download.h). Connect directly and
    // accept it inside the slot, or it is dropped.
    void DownloadRequested(platform::Download *download);

    // The process that shows the page ended abnormally (crashed, was killed,
    // ran out of memory); the control shows nothing until it loads again.
    void PageStopped();

    // The user asked for a context menu at `globalPos`. The control shows no
    // menu of its own.
    void ContextMenuRequested(const QPoint &globalPos);

    // The user zoomed the page with the control's own gesture (Ctrl and the
    // mouse wheel): one step in or out. The control does not zoom by itself;
    // the owner decides (and calls ExecOpticalZoom).
    void ZoomRequested(bool zoomIn);

    // A page asked to be printed (window.print(), in the top document or in
    // a frame). `followsUserAction` as for a download (see
    // Download::followsUserAction); a request uses the user's action up, so
    // one click answers one request. The control prints nothing by itself:
    // the owner decides, and calls ExecPrint.
    void PrintRequested(bool followsUserAction);

    // ExecPrintToPdf has ended; `success` false when no file was written.
    void PrintToPdfFinished(const QString &filePath, bool success);

    // A page script's alert, confirm or prompt, or the question before a page
    // with a beforeunload handler is left. The page waits until the handler
    // returns; unanswered, the question counts as declined.
    void ScriptDialogRequested(platform::ScriptDialog &dialog);
};

} // namespace platform
