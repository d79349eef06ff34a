#pragma once

#include <QString>

#include <optional>

class SiteLinks;

// The text-encoding choices of the page menu. The choice is shared by every
// page window (0 automatic, 1 UTF-8, 2 GB2312); the charset name is what the
// HTML control is told.
struct TextEncoding {
    int command;
    int choice;
    QString charset;

    // The choice that command `id` makes; none for any other command.
    static std::optional<TextEncoding> forCommand(int id);
    // The menu entry that shows `choice` as checked; an unknown choice is automatic.
    static int commandForChoice(int choice);
    // The login pages keep their decoding: a change there only moves the mark.
    static bool keepsDecoding(const QString &location, const SiteLinks &links);
};
