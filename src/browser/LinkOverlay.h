#pragma once

#include <QLabel>

struct AddressDisplay;

// The small box at the bottom-left of a page that shows where the hovered
// link goes, as desktop browsers do: the address in its readable form with
// the host in bold, and, when the whitelist would refuse it, a mark saying
// so in front. It lets the pointer through to the page and follows its
// parent's size. Screen readers read it by what it shows.
class LinkOverlay : public QLabel {
    Q_OBJECT
public:
    // `name`: the accessible name while nothing is shown; `refusedMark`: the
    // words put in front of a refused address.
    LinkOverlay(QString name, QString refusedMark, QWidget *parent);

    void showAddress(const AddressDisplay &address, bool refused);
    void clear();

    // What is shown, as plain text ("" while hidden), and whether it is marked.
    QString shownText() const { return m_plainText; }
    bool marksRefusal() const { return m_refused; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QString m_name;
    QString m_refusedMark;
    QString m_plainText;
    bool m_refused = false;
};
