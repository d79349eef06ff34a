#pragma once

#include <cstdint>

class ResourceTable;
namespace platform {
class UserMessages;
}

namespace notes {

class NotesStore;

// What the notes windows work with: the store, the resources, the way to
// tell the user something, and the two values every side pane shares with
// its notes dialog (they belong to the application's shared state).
struct NotesContext {
    NotesStore &store;
    const ResourceTable &resources;
    platform::UserMessages &messages;
    // The picked day: the time value of its local midnight.
    std::int64_t &selectedDate;
    // The change Save carries out: 1 add or modify, 0 delete.
    int &noteSaveMode;
};

} // namespace notes
