#pragma once

#include "core/startup/LaunchAgent.h"
#include "platform/FileSystem.h"

#include <QByteArray>

#include <optional>
#include <vector>

namespace qm::StartedPaths {

// The most bytes of a login item's script read for the paths it names, and the most paths taken.
inline constexpr qint64 kMaxScriptBytes = 64 * 1024;
inline constexpr std::size_t kMaxNamedPaths = 32;

// The absolute paths under `home` that `text` names, written out ("/home/u/.x/a") or through the
// shell's home forms ("$HOME/.x/a", "${HOME}/.x/a", "~/.x/a"), up to the first character that ends a
// shell word. Lexically normal, never the home itself or above it; at most kMaxNamedPaths.
std::vector<Path> pathsUnderHome(const QByteArray& text, const Path& home);

// The script a job runs: the one an interpreter is given, else the program itself when it lies in
// `home` (a script run through its first line). Nothing for a program named bare or as written.
std::optional<Path> scriptOf(const LaunchAgent& agent, const Path& home);

// The paths under `home` that the job's script names (see `pathsUnderHome`), read from its first
// kMaxScriptBytes bytes without following a link; the script itself left out. None when it cannot
// be read.
std::vector<Path> namedByScript(const LaunchAgent& agent, const Path& home);

// Everything the job starts by absolute path: its program, its script and what the script names.
std::vector<Path> of(const LaunchAgent& agent, const Path& home);

} // namespace qm::StartedPaths
