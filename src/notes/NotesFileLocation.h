#pragma once

#include <QString>

namespace platform {
class ProgramLocations;
}

namespace notes {

// Where the notes file lives: "message.xml" beside the executable when that
// folder is the user's own (a copy the user unpacked or built); otherwise (an
// installed package, whose folder belongs to the system, also when root runs
// the program) in the user's data directory under a folder named after the
// program, created at the first save. User data never goes into a folder the
// package manager owns, where removing the package would leave it behind.
class NotesFileLocation {
public:
    static constexpr const char *kFileName = "message.xml";

    static QString path(const platform::ProgramLocations &locations, const QString &programFolder);
};

} // namespace notes
