/*
 * Maps a style command id to a complete look, from a constant table of eleven rows. resolve()
 * first replaces ids outside the style range, then records a chosen office scheme, then builds the
 * look. The order of calls therefore matters: what 211 to 214 give depends on the last of 215 to
 * 218 resolved on the same table.
 */
#include "frame/VisualStyle.h"

#include <array>

namespace {

struct Row {
    int id;
    const char *name;
    const char *qtStyle;
    const char *window, *base, *text, *button, *highlight;
    bool smartDocking;
};

// Colours are ours; each look has to be told apart at a glance. 211 to 214
// have no row: they borrow the current office scheme (see resolve()).
constexpr std::array<Row, 11> kRows{{
    {205, "classic", "Windows", "#d4d0c8", "#ffffff", "#000000", "#d4d0c8", "#0a246a", false},
    {206, "office-xp", "Windows", "#ece9d8", "#ffffff", "#1c1c1c", "#f5f4ee", "#316ac5", false},
    {207, "native", "Fusion", "#efefef", "#ffffff", "#202020", "#e6e6e6", "#3d7dd8", false},
    {208, "office-2003", "Fusion", "#c3daf9", "#ffffff", "#0b1f3a", "#d8e7fc", "#2a5db0", true},
    {209, "studio-2005", "Fusion", "#ebe8dd", "#fbfaf5", "#2a2a2a", "#f3f1e9", "#b3862d", true},
    {210, "studio-2008", "Fusion", "#d9e3f0", "#ffffff", "#14213d", "#e9eff7", "#3b6ea5", true},
    {215, "office-2007-blue", "Fusion", "#bfdbff", "#ffffff", "#15428b", "#dbe9fd", "#ffbd4c", true},
    {216, "office-2007-black", "Fusion", "#3b3b3b", "#4a4a4a", "#f0f0f0", "#535353", "#f0a830", true},
    {217, "office-2007-silver", "Fusion", "#dde2ea", "#ffffff", "#30343a", "#eceff3", "#7f8ea3", true},
    {218, "office-2007-aqua", "Fusion", "#c9e7ea", "#ffffff", "#13494f", "#e2f3f4", "#2a9aa5", true},
    {219, "windows-7", "Fusion", "#dce7f4", "#ffffff", "#1e395b", "#f2f6fb", "#4f8fd6", true},
}};

const Row *findRow(int id)
{
    for (const auto &row : kRows)
        if (row.id == id)
            return &row;
    return nullptr;
}

VisualStyle fromRow(const Row &row)
{
    // The values follow the member order of VisualStyle. Five colours stand in a row, so a swapped
    // pair would still compile.
    return {row.id, QString::fromLatin1(row.name), QString::fromLatin1(row.qtStyle),
            QColor(QLatin1String(row.window)), QColor(QLatin1String(row.base)),
            QColor(QLatin1String(row.text)), QColor(QLatin1String(row.button)),
            QColor(QLatin1String(row.highlight)), row.smartDocking};
}

} // namespace

VisualStyle VisualStyleTable::resolve(int id)
{
    if (!isStyleCommand(id))
        id = ids::cmd::LookDefault;
    if (id >= 215 && id <= 218)
        m_officeScheme = id;
    if (id >= 211 && id <= 214) {
        // After 217, for example, 212 gives the silver row's colours and name, with id 212. The
        // lookup cannot fail, since m_officeScheme only holds 215 to 218.
        VisualStyle style = fromRow(*findRow(m_officeScheme));
        style.id = id;
        return style;
    }
    // The row is used unchecked: an id added to the style range needs a row in kRows or a case
    // above.
    return fromRow(*findRow(id));
}
