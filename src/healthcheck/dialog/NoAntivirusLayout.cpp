/*
 * Switches a window's controls between two layouts. The constructor records the geometry of the
 * controls in kMovedIds, so it must run while they stand in their original places. After that,
 * apply works out new places from the current geometry, and restore writes the recorded ones back
 * and lets apply run again.
 */
#include "healthcheck/dialog/NoAntivirusLayout.h"

#include "resources/ResourceIds.h"

#include <QWidget>

namespace ctl = ids::ctl::health;

namespace {

constexpr int kMovedIds[] = {ctl::AntivirusTree, ctl::PatchResult, ctl::PatchLabel, ctl::PatchList};

} // namespace

NoAntivirusLayout::NoAntivirusLayout(std::function<QWidget *(int id)> control)
    : m_control(std::move(control))
{
    for (const int id : kMovedIds) {
        if (QWidget *w = m_control(id))
            m_template.insert(id, w->geometry());
    }
}

void NoAntivirusLayout::apply()
{
    if (m_applied)
        return;
    m_applied = true;
    QWidget *tree = m_control(ctl::AntivirusTree);
    // The height must be read before the tree collapses, because the patch list grows by it below.
    const QRect treeRect = tree ? tree->geometry() : QRect();
    if (tree)
        tree->setGeometry(0, 0, 0, 0);
    QWidget *label = m_control(ctl::AntivirusLabel);
    if (!label)
        return;
    // L: the antivirus label's place, 20 pixels lower.
    const QRect l = label->geometry().translated(0, 20);
    if (QWidget *picture = m_control(ctl::PatchResult))
        picture->move(picture->x(), l.top());
    if (QWidget *patchLabel = m_control(ctl::PatchLabel))
        patchLabel->setGeometry(l);
    // With l at top 120 and 16 high, the list starts at 141; a list of 200 and a tree of 150 give
    // a height of 350.
    if (QWidget *list = m_control(ctl::PatchList))
        list->setGeometry(list->x(), l.top() + l.height() + 5, list->width(), list->height() + treeRect.height());
}

void NoAntivirusLayout::restore()
{
    for (auto it = m_template.cbegin(); it != m_template.cend(); ++it) {
        if (QWidget *w = m_control(it.key()))
            w->setGeometry(it.value());
    }
    m_applied = false;
}
