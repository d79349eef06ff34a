#pragma once

#include <QString>

namespace platform {
class ProgramLocations;
}

namespace notes {

// Where the notes file lives: "message.xml" beside the executable; when the
// user cannot write there (an installed package), in the user's data
// directory under a folder named after the program, created at the first save.
class NotesFileLocation {
public:
    static constexpr const char *kFileName = "message.xml";

    static QString path(const platform::ProgramLocations &locations, const QString &programFolder);
};

} // namespace notes
