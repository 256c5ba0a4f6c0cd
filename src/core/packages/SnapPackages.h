#pragma once

#include "platform/FileSystem.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string_view>
#include <vector>

// What this platform's Snap packages tell about themselves: whether a name is one snap allows, the
// version a snap's metadata gives, the snap a command under /snap/bin belongs to, the package files
// of a snap that removing it frees, and the revision folder a snap's data folder names as its current
// one. Plain functions over values; only `packageFiles` and `currentRevision` read.
namespace qm::SnapPackages {

// The largest "meta/snap.yaml" read, in bytes.
inline constexpr qint64 kMaxMetadataBytes = 256 * 1024;
// The most entries of snapd's package folder looked at.
inline constexpr std::size_t kMaxPackageFiles = 100'000;

// True when `name` is a snap name as snap itself allows it: 1 to 40 lowercase letters, digits and
// hyphens, neither starting nor ending with a hyphen, no two hyphens in a row, and not digits alone.
// Nothing else is ever passed to the snap tool.
bool isValidName(const QString& name);

// The value of the top-level "version:" line of a snap's "meta/snap.yaml" (quotes around it
// removed), or empty when there is none. Indented keys (a part's or an app's) are never read; no
// other YAML is interpreted.
QString versionFromMetadata(const QByteArray& yaml);

// The snap a command path starts ("/snap/bin/firefox" → "firefox", "/snap/bin/kde-foo.app" →
// "kde-foo"), or empty when it is no command of /snap/bin or names no valid snap.
QString nameOfCommand(const QString& program);

// The package files of the snap `name` in snapd's folder `snapsFolder` ("<name>_<revision>.snap",
// regular files only, never a link): every revision snapd keeps, which removing the snap frees. Sorted;
// empty when the name is not valid or the folder cannot be listed.
std::vector<Path> packageFiles(const Path& snapsFolder, const QString& name);

// True when `name` is a snap revision's folder name: up to 20 digits, or "x" and digits for a
// revision installed from a file.
bool isRevisionName(std::string_view name);

// The revision folder the link `<snapFolder>/current` names (a snap's data folder in the home,
// ~/snap/<name>): the link is read once, never walked through, and counts only when it names a
// revision folder directly beside it that is a folder itself, not a link. Nothing otherwise.
std::optional<Path> currentRevision(const Path& snapFolder);

} // namespace qm::SnapPackages
