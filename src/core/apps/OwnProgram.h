#pragma once

#include "core/apps/InstalledApp.h"
#include "platform/FileSystem.h"

// How this program recognises itself among the installed applications, so it never offers to
// uninstall itself. A plain function over values; it reads nothing.
namespace qm::OwnProgram {

// Whether `app` is this program: its own desktop entry (`ownDesktopId`, compared exactly), or an entry
// whose program has the file name of `executable` (this program's resolved path), compared exactly.
// An entry without a program name matches only by its id.
bool isOwn(const InstalledApp& app, const Path& executable);

} // namespace qm::OwnProgram
