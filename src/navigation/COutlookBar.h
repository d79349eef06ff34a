#pragma once

#include "navigation/NavigationContext.h"
#include "notes/NotesContext.h"

#include <QDockWidget>


class CLeftBaseTab;
class OutlookPageStack;
class QMainWindow;

// The navigation pane, docked at the left of the main frame. Its pages are
// shortcuts: choosing one opens a service page or starts a security tool,
// after which the pane goes back to its first page. Each page holds a side
// pane with a notes calendar.
class COutlookBar : public QDockWidget {
    Q_OBJECT
public:
    static constexpr int kInitialWidth = 250;

    COutlookBar(const NavigationContext &context, const notes::NotesContext &notesContext,
                QWidget *parent = nullptr);
    ~COutlookBar() override;

    // Builds the pages and docks the pane at the left of `frame`. False when
    // the pane cannot be made; the frame must then not be shown.
    bool CreateNavigationPane(QMainWindow &frame);

    OutlookPageStack *pageContainer() const { return m_pages; }
    // The side pane of a page, made now if its page was never shown.
    CLeftBaseTab *sidePane(int index) const;

    bool AllowShowOnPaneMenu() const { return true; }
    QString GetPaneName() const;
    // The program-files directory with '/' separators; "/opt" when the
    // environment does not name one.
    QString GetProgramFilesDir() const;

    // Runs after the active page has changed to `pageIndex`.
    void OnPageActivated(int pageIndex);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString caption() const;
    void openServicePage(const QString &role);
    void launchTool(const QString &relativePath, int missingTextId);

    NavigationContext m_context;
    notes::NotesContext m_notesContext;
    OutlookPageStack *m_pages = nullptr;
};
