#pragma once

#include "notes/NotesContext.h"
#include "notes/NotesStore.h"

#include <QDate>
#include <QWidget>

#include <cstdint>
#include <vector>

class QCalendarWidget;

namespace notes {
class SetMessageDialog;
}

// A side pane of the navigation pane: a month calendar that shows the days
// with notes in bold and opens the notes dialog on a picked day. The derived
// classes only give each page its own identity.
class CLeftBaseTab : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCalendarId = 1;
    static constexpr int kMargin = 10;       // left and right of the calendar
    static constexpr int kBottomMargin = 20; // below it

    explicit CLeftBaseTab(const notes::NotesContext &context, QWidget *parent = nullptr);
    ~CLeftBaseTab() override;

    QCalendarWidget *calendar() const { return m_calendar; }
    // The pane's notes dialog, made when first needed.
    notes::SetMessageDialog *notesDialog();

    // The months the calendar shows, wholly or in part: the one before the
    // visible month, the visible month and the one after.
    struct MonthRange {
        int firstYear;
        int firstMonth;
        int count;
    };
    MonthRange displayedRange() const;

    // Reads the note dates and works out the masks for `range` into the
    // pane's buffer. Returns what the file looked like.
    notes::NotesStore::FileState ComputeDayStates(const MonthRange &range);
    const std::vector<std::uint32_t> &dayStates() const { return m_dayStates; }

    // The calendar asks for the marks of the months it is about to show.
    void OnCalendarGetDayState();
    // A day was picked: store it, run the notes dialog, re-mark when it ends.
    void OnCalendarSelect(const QDate &day);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyDayStates(const MonthRange &range);
    void onDialogFinished();

    notes::NotesContext m_context;
    QCalendarWidget *m_calendar = nullptr;
    std::vector<std::uint32_t> m_dayStates;
    notes::SetMessageDialog *m_dialog = nullptr;
};
