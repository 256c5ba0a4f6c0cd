#include "core/permissions/FullDiskAccess.h"

#include "platform/UniqueFd.h"

#include <fcntl.h>

#include <cerrno>

namespace qm::FullDiskAccess {

namespace {

enum class Opening { opened, absent, refused };

Opening openFolder(const Path& folder)
{
    // O_NONBLOCK: whatever sits at the path, the probe never waits on it.
    const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.valid())
        return Opening::opened;
    return errno == ENOENT || errno == ENOTDIR ? Opening::absent : Opening::refused;
}

} // namespace

bool isGranted(const Places& places)
{
    if (openFolder(places.home()) != Opening::opened)
        return false;
    const Path* const baseFolders[] = {&places.cacheHome(), &places.configHome(), &places.dataHome(),
                                       &places.stateHome()};
    for (const Path* folder : baseFolders) {
        if (openFolder(*folder) == Opening::refused)
            return false;
    }
    for (const Places::UserFolder which :
         {Places::UserFolder::desktop, Places::UserFolder::downloads, Places::UserFolder::templates,
          Places::UserFolder::publicShare, Places::UserFolder::documents, Places::UserFolder::music,
          Places::UserFolder::pictures, Places::UserFolder::videos}) {
        if (openFolder(places.userFolder(which)) == Opening::refused)
            return false;
    }
    return true;
}

bool isGranted()
{
    return isGranted(Places::current());
}

} // namespace qm::FullDiskAccess
