#pragma once

#include "platform/FileSystem.h"
#include "platform/Places.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

namespace qm {

// The folders a starter looks a program named without a path up in, in order, each below the
// places' system root (or in the home), so a fixture root is never left. A plain value; reads
// nothing until `find`.
class ProgramSearch
{
public:
    // Searches nowhere.
    ProgramSearch() = default;

    // What desktop and autostart entries are started with: ~/.local/bin, /usr/local/bin, /usr/bin,
    // /bin, /usr/games.
    static ProgramSearch forDesktopEntries(const Places& places);
    // systemd's fixed search path for the commands of units, user and system alike:
    // /usr/local/sbin, /usr/local/bin, /usr/sbin, /usr/bin (never the user's ~/.local/bin).
    static ProgramSearch forSystemd(const Places& places);
    // cron's PATH for a table that sets none: /usr/bin, /bin.
    static ProgramSearch forCron(const Places& places);

    // The same system root searching `folders` instead, each an absolute folder as the system names
    // it ("/opt/tools/bin"): a unit's "ExecSearchPath=" or a table's "PATH=". A folder that is not
    // absolute is skipped, as the runners skip it.
    ProgramSearch withFolders(const QStringList& folders) const;
    // `withFolders` of a colon-separated list ("/usr/bin:/bin").
    ProgramSearch withPathList(QStringView list) const;

    // Whether `name` is a plain file name a search resolves: not empty, no "/", no NUL, not "." or "..".
    static bool isBareName(QStringView name);

    // The first `folders()` entry holding `name` as anything but a folder (a symbolic link counts
    // and is not followed: an alternatives link is resolved by whoever inspects it), or nothing when
    // none holds it or `name` is no bare name.
    std::optional<Path> find(const FileSystem& fs, QStringView name) const;
    // `find` with its answer as the text a launch item names a program by.
    std::optional<QString> findText(const FileSystem& fs, QStringView name) const;

    const std::vector<Path>& folders() const { return m_folders; }

    bool operator==(const ProgramSearch&) const = default;

private:
    ProgramSearch(Path systemRoot, std::vector<Path> folders);

    Path m_systemRoot;
    std::vector<Path> m_folders;
};

} // namespace qm
