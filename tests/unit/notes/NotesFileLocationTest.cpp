#include "notes/NotesFileLocation.h"

#include "platform/testing/FakeProgramLocations.h"

#include <gtest/gtest.h>

namespace {

TEST(NotesFileLocation, BesideTheProgramWhenTheUserMayWriteThere)
{
    platform::FakeProgramLocations locations;
    locations.executableDir = u"/home/u/kestrel"_qs;
    locations.userDataDir = u"/home/u/.local/share"_qs;
    EXPECT_EQ(notes::NotesFileLocation::path(locations, u"KestrelOnlineBanking3"_qs),
              u"/home/u/kestrel/message.xml"_qs);
}

TEST(NotesFileLocation, InTheUserDataFolderWhenTheProgramIsInstalled)
{
    platform::FakeProgramLocations locations;
    locations.executableDir = u"/usr/bin"_qs;
    locations.userDataDir = u"/home/u/.local/share"_qs;
    locations.readOnlyDirectories.insert(u"/usr/bin"_qs);
    EXPECT_EQ(notes::NotesFileLocation::path(locations, u"KestrelOnlineBanking3"_qs),
              u"/home/u/.local/share/KestrelOnlineBanking3/message.xml"_qs);
}

} // namespace
