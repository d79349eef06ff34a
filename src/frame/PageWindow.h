#pragma once

#include <QIcon>
#include <QMdiSubWindow>

class CommandTarget;

// What the main frame knows of a page window: one tab of its page area,
// showing a page's view. The frame shows the page's zoom on its status bar,
// sends the page the commands it takes first, marks the protected windows'
// tabs and passes Tab on from the page to its other controls. The windows
// themselves (what their page is, how they close) are made above the frame,
// which sees them only through this class.
class PageWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit PageWindow(QWidget *parent = nullptr);

    QWidget *view() const { return widget(); }

    // The page's own commands (zoom, encoding, the page menu), asked before
    // the frame's; none when the page takes no commands.
    virtual CommandTarget *pageCommands() const;

    // Whether the page is one of the windows the program protects: its tab
    // and the status bar then carry the protected window's mark.
    virtual bool isProtected() const { return false; }

    // The protected window's mark: its tab shows `icon` and says `text` as
    // its tooltip (and so to screen readers). Unmarked windows show neither.
    void setProtectedMark(const QIcon &icon, const QString &text);
    bool isMarkedProtected() const { return !m_protectedText.isEmpty(); }
    QIcon protectedIcon() const { return m_protectedIcon; }
    QString protectedText() const { return m_protectedText; }

signals:
    // The page shows zoom `percent`: the frame puts it on its status bar.
    void zoomShown(int percent);
    // A command of the page's menu that is not the page's own: the frame
    // sends it on along its usual route.
    void commandRequested(int id);

protected:
    bool focusNextPrevChild(bool next) override;

private:
    QIcon m_protectedIcon;
    QString m_protectedText;
};
