#pragma once

// FullDiskAccess* is the read-access probe here: whether Quillmere can open the home's folders for
// reading. There is no switch to turn on; a place that does not answer in time is "can't tell".

#include "platform/FileSystem.h"
#include "platform/Places.h"

#include <chrono>

namespace qm {
class Clock;
}

namespace qm::FullDiskAccess {

// What a probe of the places a full scan starts from found.
enum class Answer {
    granted,    // every place that exists opened for reading
    denied,     // the home, or a place that exists, refused this user
    cannotTell, // nothing refused, but a place did not answer in time (a network share that stopped)
};

// How long a whole probe may wait for its places.
inline constexpr std::chrono::milliseconds kProbeLimit{5'000};

// Whether this process may read the places a full scan starts from. This platform has no such gate:
// it is a matter of file permissions, so the answer is whether each of the home folder, the cache,
// config, data and state homes and the user's folders (Documents, Downloads, …) opens as a folder
// for reading through `fs`: one `open` each, nothing read, nothing walked. The home must open; another
// place that does not exist (or is not a folder) is nothing to read and does not count against it,
// while one that exists but refuses this user does. A folder deeper inside one of them is not probed
// (the scan that meets it reports it). Opening a path on a share that stopped answering waits in the
// kernel whatever the flags, so each open runs on a thread of its own and the probe waits for the
// places at most `limit` in all on `clock`: a place that has not answered by then (or whose previous
// open is still out) can't be told, never counts as refused, and is left to finish on its own. So the
// call blocks for up to `limit`: never call it on the GUI thread (`FullDiskAccessWatch` runs it on the
// job pool). Never fails.
Answer probe(const Places& places, const FileSystem& fs, const Clock& clock,
             std::chrono::milliseconds limit = kProbeLimit);
// `probe` with the real file system and clock: true unless it answers `denied`.
bool isGranted(const Places& places);

} // namespace qm::FullDiskAccess
