#pragma once

// LaunchAgent* names what starts at login or with the session here: XDG autostart entries and systemd
// user (and system) units; "program" is the command the entry or the unit runs.

#include "core/startup/LaunchAgent.h"
#include "core/startup/LaunchDomain.h"
#include "core/startup/ProgramSearch.h"
#include "core/startup/SystemdSpecifiers.h"
#include "platform/FileSystem.h"
#include "platform/Places.h"

#include <vector>

namespace qm {

// Finds the jobs that start by themselves (normally the user's and the system's XDG autostart entries
// and the systemd units enabled for the user, for every user and for the system) and reports, beside
// them, which domains it could not read completely and which of those gaps only root could have
// closed. Reads files, never changes anything and asks no service manager; a plain value holding its
// file-system access and folders.
class LaunchAgentScanner
{
public:
    // One folder to scan, the domain of the jobs found in it and what kind of files it holds. For
    // units, `url` is the folder whose "*.wants" folders enable them and `unitPath` the folders a unit
    // is looked up in by name, in order, and `specifiers` what the manager that runs them gives their
    // commands' specifiers; its "%h" is also the home a shell string's "~" and "$HOME" stand for (for
    // autostart entries that is all it gives). `programs` is where the runner of its jobs looks a program
    // named without a path up (a unit's "ExecSearchPath" replaces its folders).
    // `enablePath`, when not empty, is the whole search path of the manager the folder belongs to, in
    // its order: every unit folder listed with the same `enablePath` is one manager, scanned once,
    // whose units start when a "*.wants" folder of any of those folders names them; a job is then of
    // the listed folder that holds its file or one of its enable links (see `scanWithCoverage`).
    struct Folder
    {
        LaunchDomain domain = LaunchDomain::userAgent;
        Path url;
        LaunchSource source = LaunchSource::autostartEntry;
        std::vector<Path> unitPath = {};
        SystemdSpecifiers specifiers = {};
        ProgramSearch programs = {};
        std::vector<Path> enablePath = {};

        bool operator==(const Folder&) const = default;
    };

    // The jobs found and the coverage beside them. Every problem shows here, never as an error.
    struct Scan
    {
        std::vector<LaunchAgent> agents;             // sorted by label, case-insensitively
        std::vector<LaunchDomain> unreadableDomains; // domains with something that exists but was not read
        std::vector<LaunchDomain> rootOnlyDomains;   // those of them where only root could read every gap

        bool operator==(const Scan&) const = default;
    };

    // The largest autostart entry or unit file read, in bytes; a larger one counts as unreadable.
    static constexpr qint64 kMaxFileBytes = 2'000'000;
    // The most entries listed per folder; a folder holding more counts as not read completely.
    static constexpr std::size_t kMaxEntries = 10'000;

    LaunchAgentScanner(FileSystem fileSystem, std::vector<Folder> dirs);

    // The folders every caller scans on this system, in this order: the user's autostart entries
    // (<config home>/autostart) and the user's unit folders (<config home>/systemd/user.control,
    // <config home>/systemd/user and <data home>/systemd/user), all login items; the system's autostart
    // entries (<each config dir>/autostart, /etc/xdg/autostart by default) and the administrator's user
    // unit folders (<each config dir>/systemd/user, <system root>/etc/systemd/user), system agents; the
    // system's enabled services (<system root>/etc/systemd/system), system daemons. The user folders
    // are one manager: their `unitPath` and `enablePath` are the user manager's whole search path in
    // systemd's order (user.control, the runtime folder's (/run/user/<uid>) systemd/user.control,
    // transient and generator.early, the config home's, each config dir's and etc's systemd/user, the
    // runtime folder's and run's systemd/user, the runtime generator, the data home's and each data
    // dir's systemd/user, usr/local/lib's and usr/lib's, the runtime generator.late); system units are
    // looked up in etc's, usr/local/lib's, usr/lib's and lib's "systemd/system" (below the system root).
    static std::vector<Folder> standardDirs(const Places& places);
    // `standardDirs` of the current user's places when `home` is their home and `systemRoot` is "/";
    // otherwise of `home` and `systemRoot` with the XDG defaults. Reads the environment and at most the
    // user's user-dirs file.
    static std::vector<Folder> standardDirsOf(const Path& home, const Path& systemRoot = "/");

    const FileSystem& fileSystem() const { return m_fs; }
    const std::vector<Folder>& dirs() const { return m_dirs; }

    // Lists each folder's direct entries (hidden ones included; a folder reached through a symbolic
    // link is followed, entries never are) and reads them by kind, every file through the bounded reader
    // (no final link followed, never a FIFO or device, at most kMaxFileBytes or the reader's own cap):
    // - autostart entries: every entry ending in ".desktop", a desktop entry. A file id met in an earlier
    //   autostart folder hides the same id in a later one (the user's entry overrides the system's), and
    //   an entry with "Hidden=true" or "X-GNOME-Autostart-enabled=false" starts nothing and is left out;
    // - units: every entry of every "*.wants" folder names a unit, which is read from the first folder
    //   of `unitPath` that has it ("a@b.service" from "a@.service" when it has no file of its own); a
    //   unit file there that is a link is read only when the link leads straight into a folder of
    //   `unitPath`, and a link to /dev/null masks the unit, which is left out. A unit named twice is one
    //   job with both enable links; one found nowhere is no job, and no gap when its link dangles. A
    //   unit without a command of its own (a timer, socket or path) takes that of the service of its
    //   name. A unit's drop-ins ("*.conf" of "<unit>.d", its template's and its "-" prefixes'
    //   ("a-.service.d" for "a-b.service") in each folder of `unitPath`, then of its type's own
    //   ("service.d") in each; a name met earlier hides it later, a link to /dev/null masks it) are
    //   read after it in name order; one that cannot be read marks the domain unreadable and changes
    //   nothing.
    // - a manager's units (folders with an `enablePath`): the "*.wants" folders of every folder of the
    //   path name the units that start, each found as above. A unit whose file or one of whose enable
    //   links lies in a listed folder is a job of the first domain among them (its `enableLinks` those
    //   in that domain's folders); one known only from other folders (a package's, the runtime's) is
    //   none. Each drop-in in a folder of the user (`userAgent`) that adds commands to units that start
    //   is a job of its own (see `LaunchAgent::dropInUnits`), and those commands are its, never the
    //   unit's job's. A drop-in that adds no command (only "Environment=" or "Nice=") is none.
    //   The main command (the first of "ExecStart") is the job's program; every other command of the
    //   unit's Exec settings is one of `otherCommands`. Its command's specifiers are expanded by the
    //   folder's `specifiers`; a main command holding one they do not know (systemd refuses to start
    //   it) is given as written, marked `programAsWritten`, another such command is left out.
    // A command that is a shell (sh, bash, dash, zsh) given a "-c" string is followed in `otherCommands`
    // by the commands that string runs, read as the shell reads it (ShellCommandLine, "~" and "$HOME"
    // being the folder's "%h"), a shell among them followed once more; a string that could not be read
    // whole marks the job `shellStringCut`.
    // A job's program named without a path is the file the folder's `programs` finds (a unit's own
    // "ExecSearchPath" searched instead where it sets one), so it is shown and inspected as a program
    // named by path; it stays as written when no folder holds it.
    // Anything else that exists (a link, a FIFO, a folder, a larger, unreadable or malformed file, text
    // that is not UTF-8) marks its domain unreadable; a missing folder or a dangling link leaves no trace.
    // A domain is root-only when every gap in it belongs to another user and is closed to others. Only
    // "does not exist" counts as absent: an item whose existence cannot be checked is a gap. Each domain
    // is listed once in each list, in the order first met. Blocks its caller (run it off the GUI
    // thread); does not check for cancellation.
    Scan scanWithCoverage() const;

private:
    FileSystem m_fs;
    std::vector<Folder> m_dirs;
};

} // namespace qm
