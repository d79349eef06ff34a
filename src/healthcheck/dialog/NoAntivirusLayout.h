#pragma once

#include <QHash>
#include <QRect>

#include <functional>

class QWidget;

// The health check's layout when no antivirus product was found: the
// antivirus tree shrinks to nothing, and the patch row moves up into its
// place, its list growing by the tree's height. The antivirus label stays.
class NoAntivirusLayout {
public:
    // `control` finds a control of the health-check window by id; the
    // controls' present places are the template's.
    explicit NoAntivirusLayout(std::function<QWidget *(int id)> control);

    // Does nothing when the layout is already applied.
    void apply();
    // Puts the moved controls back in the template's places.
    void restore();
    bool isApplied() const { return m_applied; }

private:
    std::function<QWidget *(int)> m_control;
    QHash<int, QRect> m_template;
    bool m_applied = false;
};
