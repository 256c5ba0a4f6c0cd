#pragma once

#include "LiteralScanner.h"

#include <filesystem>
#include <string>
#include <vector>

namespace qm::test {

// One source file of the program, as the literal checks read it.
struct SourceFile
{
    // The path under the folder it was listed from, with "/" between its parts ("app/main.cpp").
    std::string relative;
    Language language;
};

// Every C++ (.cpp, .h) and QML (.qml, .js) file under `root`, sorted by path (never in the disk's
// order); other files, and folders reached through a symbolic link, are left out.
std::vector<SourceFile> sourceFilesUnder(const std::filesystem::path& root);

// The whole of the file at `path`; empty when it cannot be read. For the program's own sources only.
std::string readAll(const std::filesystem::path& path);

} // namespace qm::test
