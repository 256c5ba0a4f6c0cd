#pragma once

#include "platform/FileSystem.h"

#include <QString>

// Text from outside shown as inert text, the same way by the application (names in its own folder
// chooser) and the helper (the paths in a removal's administrator prompt).
namespace qm::ShownText {

// `text` with every character that is no visible text or that steers the layout or direction of the
// text around it (control and format characters, line and paragraph separators: a newline, U+202E)
// replaced by U+FFFD, so one name never reads as two, or backwards. Nothing else changes.
QString fromText(QString text);

// A name or path from disk as text to show: undecodable bytes become U+FFFD
// (FileSystem::displayName), then as `fromText`.
QString fromPath(const Path& path);

} // namespace qm::ShownText
