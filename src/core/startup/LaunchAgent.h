#pragma once

// LaunchAgent* names what starts at login or with the session here: XDG autostart entries and systemd
// user (and system) units; "program" is the command the entry or the unit runs.

#include "core/startup/LaunchDomain.h"
#include "platform/FileSystem.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace qm {

// What kind of file a launch job was read from.
enum class LaunchSource {
    autostartEntry, // a desktop entry of an XDG autostart folder, started when the user logs in
    systemdUnit     // a systemd unit enabled through links in a "*.wants" folder
};

// One more command a launch job runs besides its main one, read as the main one is: the program
// (found on the runner's search path when named bare), its arguments, and the script an interpreter
// among them is given, if recognised.
struct LaunchCommand
{
    QString program;
    QStringList arguments = {};
    std::optional<QString> script = {};

    bool operator==(const LaunchCommand&) const = default;
};

// One discovered launch job: the file it was read from and what it says. Two autostart entries with
// the same name are two jobs; a unit enabled from several places is one job with several enable links. A
// plain value; its identity is the path of its file.
struct LaunchAgent
{
    Path url; // the desktop entry or the unit file
    // A desktop entry's "Name", or the file name without its extension when it has none; a unit's name
    // ("sync.service"). Never empty for a job the scanner found.
    QString label;
    QString program = noProgram(); // the program the job runs, or noProgram() when none is named
    // A unit's command holding a specifier its manager does not know: systemd refuses to start it, and
    // `program` and `arguments` are as written in the unit, naming no file to look at.
    bool programAsWritten = false;
    // The program or script named by absolute path is not there: the job starts nothing (what it
    // started may have been removed while the job stayed).
    bool programMissing = false;
    bool runAtLoad = false; // autostart entries and enabled units always run at login or boot
    LaunchDomain domain = LaunchDomain::userAgent; // the domain of the folder it was found in
    std::optional<QString> script; // the absolute script path an interpreter job is given, if recognised
    LaunchSource source = LaunchSource::autostartEntry;
    // The arguments after the program, as the file gives them.
    QStringList arguments = {};
    // A unit's enable links (the "*.wants" entries naming it) in the launch folders of its domain, in
    // byte order of their paths. None for a drop-in, nor for a unit of the user's that only another
    // folder's link starts.
    std::vector<Path> enableLinks = {};
    // A drop-in of the user's ("<name>.d/*.conf" in a user unit folder) that adds commands to units
    // that start: those units by name (an instance for a template's drop-in; each unit a type-level or
    // prefix drop-in adds its commands to), in byte order. The job's `url` is the drop-in, its label
    // the name of its ".d" folder without ".d", its `program` the first command it adds and its
    // `otherCommands` the rest. Empty for any other job.
    std::vector<std::string> dropInUnits = {};
    // The service file a timer, socket or path unit starts, when its command was read from there.
    std::optional<Path> commandUnit = {};
    // A unit's commands besides the main one (`program` and `arguments`): those of ExecCondition,
    // ExecStartPre, further ExecStart lines, ExecStartPost, ExecReload, ExecStop and ExecStopPost, its
    // drop-ins' included, in the order read. A command holding a specifier its manager does not know is
    // left out, as the manager passes it over. Each command that is a shell given a "-c" string is
    // followed by the commands that string runs (see ShellCommandLine); for an autostart entry those
    // of its command's string are all there is.
    std::vector<LaunchCommand> otherCommands = {};
    // A shell's "-c" string among the job's commands could not be read whole (too long, too many
    // commands, or an expansion only the shell can make when it runs): the job may start more than its
    // commands name.
    bool shellStringCut = false;
    // A unit's "Description"; a desktop entry's "Comment". Empty when none.
    QString description = {};
    // A desktop entry's "OnlyShowIn" and "NotShowIn": the desktops it is meant for or kept from.
    QStringList onlyShowIn = {};
    QStringList notShowIn = {};

    // The identity of the job: its file's path.
    const Path& id() const { return url; }
    // What `program` holds when the job names none: "—" (U+2014), never an empty text.
    static QString noProgram() { return QStringLiteral("\u2014"); }

    bool operator==(const LaunchAgent&) const = default;
};

} // namespace qm
