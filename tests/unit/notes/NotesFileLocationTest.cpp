#include "notes/NotesFileLocation.h"

#include "platform/testing/FakeProgramLocations.h"

#include <gtest/gtest.h>

namespace {

TEST(NotesFileLocation, BesideTheProgramWhenItsFolderIsTheUsersOwn)
{
    platform::FakeProgramLocations locations;
    locations.executableDir = u"/home/u/kestrel"_qs;
    locations.userDataDir = u"/home/u/.local/share"_qs;
    EXPECT_EQ(notes::NotesFileLocation::path(locations, u"KestrelOnlineBanking3"_qs),
              u"/home/u/kestrel/message.xml"_qs);
}

TEST(NotesFileLocation, InTheUserDataFolderWhenTheProgramsFolderIsNotTheUsers)
{
    platform::FakeProgramLocations locations;
    locations.executableDir = u"/opt/kestrelview"_qs;
    locations.userDataDir = u"/home/u/.local/share"_qs;
    locations.foreignDirectories.insert(u"/opt/kestrelview"_qs);
    EXPECT_EQ(notes::NotesFileLocation::path(locations, u"KestrelOnlineBanking3"_qs),
              u"/home/u/.local/share/KestrelOnlineBanking3/message.xml"_qs);
}

} // namespace
