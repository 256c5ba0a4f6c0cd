/*
 * Matches an installed entry to this program by desktop id or by executable display name.
 */
#include "core/apps/OwnProgram.h"

#include "core/CoreInfo.h"

namespace qm::OwnProgram {

bool isOwn(const InstalledApp& app, const Path& executable)
{
    return app.desktopId == ownDesktopId() ||
           (!app.programName.isEmpty() && app.programName == FileSystem::displayName(executable.filename()));
}

} // namespace qm::OwnProgram
