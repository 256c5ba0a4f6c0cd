#pragma once

#include "core/apps/InstalledApp.h"

#include <QString>

// How an application the package manager owns is removed by hand: the software centre's page of it,
// the command that removes it, and the name the package manager knows it by. Plain functions over
// values; nothing is run, opened or read here.
namespace qm::PackageRemoval {

// The address that opens `app` in the desktop's software centre ("appstream://<component id>": the
// Flatpak id, or the desktop id, with ".desktop" when it is not a reverse-DNS name; a snap's
// "snap://<name>", the address software centres with snap support open); empty for an application
// the package manager does not own, one without an id, and a snap whose name snap would refuse.
QString softwareCentreUrl(const InstalledApp& app);

// The command that removes `app` with its package manager ("sudo apt remove <package>", "flatpak
// uninstall [--user] <id>", "snap remove <name>"); empty for any other origin and for a snap whose name
// snap would refuse. The names are shown, never run.
QString removalCommand(const InstalledApp& app);

// The name the package manager knows `app` by: its Debian package, else its Flatpak id, else its
// snap's name; empty when it has none of them.
QString packageName(const InstalledApp& app);

} // namespace qm::PackageRemoval
