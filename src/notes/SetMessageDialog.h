#pragma once

#include "notes/NotesContext.h"
#include "notes/NotesStore.h"
#include "platform/dialogkit/TemplateDialog.h"

#include <QDate>

class QCalendarWidget;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace notes {

// The note of one day: read it, then add or modify it, or delete it, each
// confirmed with Save or dropped with Discard. Starts on the shared picked
// day every time it is shown.
class SetMessageDialog : public platform::TemplateDialog {
    Q_OBJECT
public:
    static constexpr int kNoteSaveModeWrite = 1;
    static constexpr int kNoteSaveModeDelete = 0;

    explicit SetMessageDialog(const NotesContext &context, QWidget *parent = nullptr);

    QDate selectedDay() const;

protected:
    void initDialog() override;

private:
    void refresh();
    void moveSelection(int days);
    void onAddModify();
    void onDelete();
    void onSave();
    void onDiscard();
    void focusCalendarAndRefresh();
    void tellFailure(NotesStore::ChangeResult result);
    QString typedText() const;

    NotesContext m_context;
    QCalendarWidget *m_calendar = nullptr;
    QPushButton *m_addModify = nullptr;
    QPushButton *m_delete = nullptr;
    QPlainTextEdit *m_content = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_discard = nullptr;
    QLabel *m_dateLabel = nullptr;
};

} // namespace notes
