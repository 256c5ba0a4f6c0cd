#pragma once

// LaunchAgent* names what starts at login or with the session here: XDG autostart entries and systemd
// user (and system) units; "program" is the command the entry or the unit runs.

#include <QString>
#include <QStringList>

#include <optional>

// What the command of a launch job says beyond its program. Pure: it touches no file and never fails.
namespace qm::LaunchAgentParser {

// The script an interpreter job runs, given the `arguments` after its `program`: when the last path
// component of `program` (trailing slashes ignored) is exactly one of the interpreters sh, bash, zsh,
// dash, ksh, python, python2, python3, perl, perl5, ruby, node or osascript, a shell's first argument
// after its options ("sh -e /p/x"; none for "sh -c …", whose string ShellCommandLine reads) and any
// other's first argument, when it starts with "/"; otherwise nothing. An interpreter started through a
// wrapper such as env gets none. Used for the jobs of autostart entries and units and for the commands
// a shell string runs.
std::optional<QString> scriptFor(const QString& program, const QStringList& arguments);

} // namespace qm::LaunchAgentParser
