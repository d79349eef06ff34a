#pragma once

#include "platform/DialogBuilder.h"

class ResourceTable;

namespace platform {

// Image look-up for dialog picture controls backed by the program's
// resources. A reference is "icon:<id>" for an icon, drawn at the size
// asked for, or "bitmap:<id>" for a picture, drawn at its own size; a bare
// number is tried as an icon first. The table must outlive every dialog that
// uses the look-up.
DialogBuilder::ImageLookup resourceImages(const ResourceTable &resources);

} // namespace platform
