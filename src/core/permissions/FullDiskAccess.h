#pragma once

#include "platform/Places.h"

namespace qm::FullDiskAccess {

// Whether this process may read the places a full scan starts from. This platform has no such gate:
// it is a matter of file permissions, so the answer is whether each of the home folder, the cache,
// config, data and state homes and the user's folders (Documents, Downloads, …) opens as a folder
// for reading: one `open` each, nothing read, nothing walked. The home must open; another place that
// does not exist (or is not a folder) is nothing to read and does not count against it, while one
// that exists but refuses this user does. A folder deeper inside one of them is not probed (the scan
// that meets it reports it). Never fails.
bool isGranted(const Places& places);
// The same for the current user's places.
bool isGranted();

} // namespace qm::FullDiskAccess
