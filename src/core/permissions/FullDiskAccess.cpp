/*
 * Tells whether the user's starting places open for reading. `placesToProbe` lists the home first,
 * then the cache, config, data and state homes and the user folders. `probe` opens each in turn
 * through `probeWithinLimit`, all under one shared deadline, and sorts each failure by its errno.
 * A refusal, or a missing home, answers `denied` at once. A place that times out only turns the
 * answer into `cannotTell`.
 */
#include "core/permissions/FullDiskAccess.h"

#include "core/jobs/ProbeWithinLimit.h"
#include "platform/SystemClock.h"

#include <cerrno>
#include <optional>
#include <vector>

namespace qm::FullDiskAccess {

namespace {

enum class Opening { opened, absent, refused };

Opening openFolder(const FileSystem& fs, const Path& folder)
{
    const auto fd = fs.openFolderForReading(folder);
    if (fd)
        return Opening::opened;
    // ENOENT and ENOTDIR mean there is nothing to read, so they count as absent. Any other error,
    // EACCES for example, counts as refused.
    return fd.error().isPosix(ENOENT) || fd.error().isPosix(ENOTDIR) ? Opening::absent : Opening::refused;
}

std::vector<Path> placesToProbe(const Places& places)
{
    // The home must stay at index 0, because `probe` treats that index as the one place whose
    // absence denies.
    std::vector<Path> probed = {places.home(), places.cacheHome(), places.configHome(), places.dataHome(),
                                places.stateHome()};
    for (const Places::UserFolder which :
         {Places::UserFolder::desktop, Places::UserFolder::downloads, Places::UserFolder::templates,
          Places::UserFolder::publicShare, Places::UserFolder::documents, Places::UserFolder::music,
          Places::UserFolder::pictures, Places::UserFolder::videos})
        probed.push_back(places.userFolder(which));
    return probed;
}

} // namespace

Answer probe(const Places& places, const FileSystem& fs, const Clock& clock, std::chrono::milliseconds limit)
{
    const auto deadline = clock.monotonicNow() + limit;
    const std::vector<Path> probed = placesToProbe(places);
    bool unanswered = false;
    for (std::size_t i = 0; i < probed.size(); ++i) {
        // The time left is worked out again for each place, so a slow place shrinks what later
        // ones get. Once it reaches zero, the later places are not opened and count as unanswered.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock.monotonicNow());
        // Keyed apart from the other looks at the same place (a volume's trash at a mount point).
        std::string key = "open folder";
        key += '\n' + probed[i].native();
        std::optional<Opening> opening;
        if (left.count() > 0)
            opening = probeWithinLimit<Opening>(
                key, [fs, folder = probed[i]] { return openFolder(fs, folder); }, clock, left);
        if (!opening) {
            unanswered = true;
            continue;
        }
        // The home itself must be a folder that opens; any other place only must not refuse.
        if (*opening == Opening::refused || (i == 0 && *opening == Opening::absent))
            return Answer::denied;
    }
    return unanswered ? Answer::cannotTell : Answer::granted;
}

bool isGranted(const Places& places)
{
    // `cannotTell` counts as granted here.
    return probe(places, FileSystem(), SystemClock()) != Answer::denied;
}

} // namespace qm::FullDiskAccess
