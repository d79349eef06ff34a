#include "notes/NotesFileLocation.h"

#include "platform/system/ProgramLocations.h"

namespace notes {

QString NotesFileLocation::path(const platform::ProgramLocations &locations, const QString &programFolder)
{
    const QString fileName = QLatin1String(kFileName);
    const QString besideProgram = locations.executableDirectory();
    if (locations.isUsersOwnDirectory(besideProgram))
        return besideProgram + u'/' + fileName;
    return locations.userDataDirectory() + u'/' + programFolder + u'/' + fileName;
}

} // namespace notes
