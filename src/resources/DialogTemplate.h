#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

// A dialog as data. All geometry is in dialog units; the platform layer turns
// them into pixels from the dialog font when it builds the widgets.
struct DialogControl {
    // "static", "icon", "picture", "button", "defbutton", "link", "checkbox",
    // "radio", "groupbox", "edit", "combobox", "listbox", "listview",
    // "treeview", "progress", "monthcal", "datetime", "custom".
    // "link" is a link-style button that opens an address when clicked.
    QString kind;
    int id = -1;            // -1 for controls the code never addresses
    QString text;           // caption; for "icon"/"picture" the image as "icon:<id>" or "bitmap:<id>"
    QRect rect;             // x, y, width, height in dialog units
    // e.g. "center", "right", "multiline", "readonly", "border", "vscroll",
    // "hscroll", "autohscroll", "disabled", "hidden", "notoday", "notodaycircle"
    QStringList styles;
    QString className;      // window class of "custom" controls
};

struct DialogTemplate {
    int id = 0;
    QString caption;
    QRect rect;             // position and size in dialog units
    QString fontFamily;     // as written in the template, e.g. "MS Shell Dlg"
    int pointSize = 8;
    // e.g. "popup", "caption", "sysmenu", "modal", "center", "visible",
    // "minimizebox"; a dialog without "visible" is created hidden
    QStringList styles;
    std::vector<DialogControl> controls;

    const DialogControl *control(int controlId) const
    {
        for (const auto &c : controls)
            if (c.id == controlId)
                return &c;
        return nullptr;
    }
};
