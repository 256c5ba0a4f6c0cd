#pragma once

#include "core/apps/AppScanner.h"
#include "core/apps/LeftoverFinder.h"
#include "platform/FileSystem.h"
#include "platform/PackageDatabase.h"
#include "platform/Places.h"

#include <QString>

#include <optional>
#include <set>

namespace qm::DebLeftovers {

// The names, lower-cased, the system still knows an application or a program by: every package with an
// instance for any architecture (`packages.present`); the inventory's identifiers (bundle id, desktop id,
// Flatpak id, snap name, program, package, window class); every desktop entry of the user's and the
// system's entry folders, shown or hidden, its program there or not (its file id, the base names of its
// "Exec" words that are neither options nor assignments, its "StartupWMClass"); the Flatpaks of the
// user's and the system's installations and the mounted snaps; and the programs of ~/.local/bin, the
// system's program folders (/usr/local/sbin, /usr/local/bin, /usr/sbin, /usr/bin, /sbin, /bin,
// /usr/games, /usr/local/games, /snap/bin, under the system root) and, for the real system root, the
// absolute folders of $PATH. Nothing when the inventory is incomplete or a place that is there could
// not be read whole, since a name it holds might then be missed. Blocks on the file system; bounded
// (at most `kMaxEntries` entries looked at in all the entry folders, each program folder listed once).
std::optional<std::set<QString>> knownNames(const Places& places, const FileSystem& fileManager,
                                            const AppScanner::Listing& inventory,
                                            const PackageStates& packages);

// The most desktop entries and folders looked at in all the entry folders together.
inline constexpr std::size_t kMaxEntries = 100'000;

// The predicate that tells a removed Debian package's folder by its file name: the name is exactly
// (case-sensitive) a package whose every instance is removed with its configuration files kept
// (`packages.configFilesOnly`), its lower-cased form is none of `known` and not a folder the desktop
// keeps for itself (`LeftoverFinder::isDesktopOwnName`). Nothing when `packages` is incomplete. Pure;
// the predicate holds copies and may be called from any thread.
std::optional<LeftoverFinder::OrphanMatcher> matcher(const PackageStates& packages, std::set<QString> known);

// `matcher` over `database`'s states and `knownNames`; nothing when either is incomplete. Blocks.
std::optional<LeftoverFinder::OrphanMatcher> forSystem(const Places& places, const FileSystem& fileManager,
                                                       const AppScanner::Listing& inventory,
                                                       const PackageDatabase& database);

} // namespace qm::DebLeftovers
