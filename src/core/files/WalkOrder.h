#pragma once

#include <string>
#include <string_view>

namespace qm {

// The order in which a one-thread DirectoryWalk with sorted names meets the paths below one root: a
// folder's entries by their names' bytes, then its sub-folders' contents in the same order. So paths
// compare component by component, never as whole strings ("a/b" before "a-c/d", where a byte compare
// would put '-' before '/'), and an entry of a folder comes before everything inside the folder's
// sub-folders ("a-c" before "a/b" when both lie in one folder). Given as a key per path, so that
// ranking many paths costs one byte compare per pair; reads nothing from disk.
class WalkOrder
{
public:
    // The key of a path relative to the root ("c1/c2/name", no leading or doubled "/"): each folder
    // component followed by a NUL byte, then one more NUL, then the name. Keys compare as plain bytes
    // (std::string's operator<) in the walk's order; distinct paths have distinct keys.
    static std::string key(std::string_view relativePath);
    // Whether `relativePath` comes before the path whose key is `key`: key(relativePath) < key,
    // without building the key.
    static bool before(std::string_view relativePath, std::string_view key);
    // The relative path a key was made from.
    static std::string relativePath(std::string_view key);
    // Appends the relative path a key was made from to `out`.
    static void appendRelativePath(std::string_view key, std::string& out);
};

} // namespace qm
