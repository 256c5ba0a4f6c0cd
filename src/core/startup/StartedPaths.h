#pragma once

#include "core/startup/LaunchAgent.h"
#include "platform/FileSystem.h"

#include <QByteArray>

#include <optional>
#include <vector>

namespace qm::StartedPaths {

// The most bytes of a login item's script read for the paths it names, the most paths taken, and the
// most scripts of one job read (a unit may run many commands).
inline constexpr qint64 kMaxScriptBytes = 64 * 1024;
inline constexpr std::size_t kMaxNamedPaths = 32;
inline constexpr std::size_t kMaxScripts = 16;

// The absolute paths under `home` that `text` names, written out ("/home/u/.x/a") or through the
// shell's home forms ("$HOME/.x/a", "${HOME}/.x/a", "~/.x/a"), up to the first character that ends a
// shell word. Read as the shell reads them: slashes after the home's are one ("$HOME//.x/a" is
// "~/.x/a"). Lexically normal, never the home itself or above it; at most kMaxNamedPaths.
std::vector<Path> pathsUnderHome(const QByteArray& text, const Path& home);

// The script a job's main command runs: the one an interpreter is given, else the program itself
// when it lies in `home` (a script run through its first line). Nothing for a program named bare or
// as written.
std::optional<Path> scriptOf(const LaunchAgent& agent, const Path& home);

// The paths under `home` that the scripts of the job's commands name (see `pathsUnderHome`), each
// script read from its first kMaxScriptBytes bytes without following a link, at most kMaxScripts of
// them; the scripts themselves left out. None from a script that cannot be read.
std::vector<Path> namedByScript(const LaunchAgent& agent, const Path& home);

// The programs the job's commands name by absolute path and the scripts an interpreter among them is
// given, the main command's first; no path twice.
std::vector<Path> commandPaths(const LaunchAgent& agent);

// Everything the job starts by absolute path: `commandPaths` and what the scripts name.
std::vector<Path> of(const LaunchAgent& agent, const Path& home);

} // namespace qm::StartedPaths
