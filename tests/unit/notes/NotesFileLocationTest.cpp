#include "notes/NotesFileLocation.h"

#include "platform/testing/FakeProgramLocations.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(NotesFileLocation, BesideTheProgramWhenItsFolderIsTheUsersOwn)
{
    platform::FakeProgramLocations locations;
    locations.executableDir = u"/home/u/kestrel"_s;
    locations.userDataDir = u"/home/u/.local/share"_s;
    EXPECT_EQ(notes::NotesFileLocation::path(locations, u"KestrelOnlineBanking3"_s),
              u"/home/u/kestrel/message.xml"_s);
}

TEST(NotesFileLocation, InTheUserDataFolderWhenTheProgramsFolderIsNotTheUsers)
{
    platform::FakeProgramLocations locations;
    locations.executableDir = u"/opt/kestrelview"_s;
    locations.userDataDir = u"/home/u/.local/share"_s;
    locations.foreignDirectories.insert(u"/opt/kestrelview"_s);
    EXPECT_EQ(notes::NotesFileLocation::path(locations, u"KestrelOnlineBanking3"_s),
              u"/home/u/.local/share/KestrelOnlineBanking3/message.xml"_s);
}

} // namespace
