#include "core/files/WalkOrder.h"

#include <algorithm>

namespace qm {

// A NUL sorts before every byte a name can hold: a shorter component comes before a longer one it
// begins ("a" before "a-c"), and the extra NUL before the name puts a folder's own entries before
// anything in its sub-folders.
std::string WalkOrder::key(std::string_view relativePath)
{
    std::string key;
    key.reserve(relativePath.size() + 1);
    const std::size_t slash = relativePath.rfind('/');
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    for (std::size_t i = 0; i < nameStart; ++i)
        key.push_back(relativePath[i] == '/' ? '\0' : relativePath[i]);
    key.push_back('\0');
    key.append(relativePath.substr(nameStart));
    return key;
}

bool WalkOrder::before(std::string_view relativePath, std::string_view key)
{
    // The key's bytes one by one as `key` writes them: the folder part with its slashes as NULs, the
    // extra NUL, then the name.
    const std::size_t slash = relativePath.rfind('/');
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t length = relativePath.size() + 1;
    const std::size_t common = std::min(length, key.size());
    for (std::size_t i = 0; i < common; ++i) {
        const char c = i < nameStart    ? (relativePath[i] == '/' ? '\0' : relativePath[i])
                       : i == nameStart ? '\0'
                                        : relativePath[i - 1];
        if (c != key[i])
            return static_cast<unsigned char>(c) < static_cast<unsigned char>(key[i]);
    }
    return length < key.size();
}

std::string WalkOrder::relativePath(std::string_view key)
{
    std::string path;
    appendRelativePath(key, path);
    return path;
}

void WalkOrder::appendRelativePath(std::string_view key, std::string& out)
{
    const std::size_t marker = key.rfind('\0');
    if (marker == std::string_view::npos) {
        out.append(key);
        return;
    }
    out.reserve(out.size() + key.size() - 1);
    for (std::size_t i = 0; i < marker; ++i)
        out.push_back(key[i] == '\0' ? '/' : key[i]);
    out.append(key.substr(marker + 1));
}

} // namespace qm
