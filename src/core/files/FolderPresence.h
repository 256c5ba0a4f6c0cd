#pragma once

#include "platform/FileSystem.h"

namespace qm {

// What a path names now, for a folder a user chose: still a folder; missing (nothing there, a
// component on the way that is no folder, or something else than a folder at its end); or unreadable
// (it cannot be looked at: a permission denied on the way, a link loop, an input/output error).
enum class FolderPresence { folder, missing, unreadable };

// Looks at `path` once (following links, as the folder's listing does). May wait on a slow share:
// never called on the GUI thread.
FolderPresence folderPresence(const Path& path);

} // namespace qm
