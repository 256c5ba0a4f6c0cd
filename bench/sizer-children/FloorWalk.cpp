/*
 * Sums the allocated bytes under a folder's non-hidden children in two stages. The listing of the
 * folder itself is read on the calling thread, adding each non-folder child's blocks directly.
 * Each folder child is then handed as a task to a FloorWalker, tagged with the child's index.
 * Bytes from the walk go into per-thread, per-child totals. Inodes with two or more links are
 * checked against a sharded set, so each is counted once per child.
 */
#include "FloorWalk.h"

#include "../support/FloorWalker.h"

#include <array>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace qm::bench {
namespace {

// Type tells folders apart, link count decides whether to deduplicate, inode forms the key and
// blocks give the size.
constexpr unsigned kStatxMask = STATX_TYPE | STATX_NLINK | STATX_INO | STATX_BLOCKS;

// The child index is part of the key, so a file linked from two children counts in both.
struct Key
{
    unsigned long long device;
    unsigned long long inode;
    int child;
    bool operator==(const Key&) const = default;
};

struct KeyHash
{
    std::size_t operator()(const Key& k) const noexcept
    {
        return std::size_t((k.inode * 0x9E3779B97F4A7C15ull) ^ k.device ^ (unsigned long long)k.child << 48);
    }
};

// Each inode of two or more links once per child, in shards so that threads rarely meet on a lock.
class SeenOnce
{
public:
    bool firstTime(const Key& key)
    {
        Shard& shard = m_shards[KeyHash()(key) % m_shards.size()];
        const std::lock_guard lock(shard.mutex);
        // insert reports true only on the first insert of a key, so later sightings of the same
        // inode in the same child return false.
        return shard.keys.insert(key).second;
    }

private:
    struct alignas(64) Shard
    {
        std::mutex mutex;
        std::unordered_set<Key, KeyHash> keys;
    };
    std::array<Shard, 64> m_shards;
};

} // namespace

long long FloorWalk::sizeChildren(const std::filesystem::path& folder) const
{
    const auto root = openFloorRoot(folder.native());
    // The listing, on this thread: each non-hidden child's own allocation, or a task for a folder.
    std::vector<char> buffer(FloorWalker<int>::kBufferBytes);
    std::vector<FloorWalker<int>::Task> folders;
    long long files = 0;
    int children = 0;
    // Hidden entries and entries whose statx fails add nothing.
    const bool read = readEntries(root->get(), buffer, [&](const char* name) {
        if (name[0] == '.')
            return;
        struct statx sx;
        if (::statx(root->get(), name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kStatxMask, &sx) != 0)
            return;
        if (S_ISDIR(sx.stx_mode))
            folders.push_back({root, name, children++});
        else
            files += (long long)sx.stx_blocks * 512;
    });
    if (!read)
        fail("read " + folder.native());
    // With no folder children the walker is never built.
    if (folders.empty())
        return files;
    FloorWalker<int> walker(m_threads);
    // One row per walker thread, so each thread adds to its own row without a lock.
    std::vector<std::vector<long long>> totals(std::size_t(walker.threads()),
                                               std::vector<long long>(std::size_t(children), 0));
    SeenOnce seen;
    auto visit = [&](int self, const int& child, const char*, const struct statx& sx, int& sub) {
        // Single-link entries skip the set; the device key packs major above minor.
        if (sx.stx_nlink < 2 ||
            seen.firstTime(
                Key{(unsigned long long)sx.stx_dev_major << 32 | sx.stx_dev_minor, sx.stx_ino, child}))
            totals[std::size_t(self)][std::size_t(child)] += (long long)sx.stx_blocks * 512;
        // Passing the child index down keeps every entry below a child tagged with that child.
        sub = child;
        // Only folders are descended into; symbolic links are examined as themselves because of
        // AT_SYMLINK_NOFOLLOW.
        return S_ISDIR(sx.stx_mode);
    };
    walker.run(std::move(folders), kStatxMask, visit);
    for (const auto& perChild : totals)
        for (const long long bytes : perChild)
            files += bytes;
    return files;
}

} // namespace qm::bench
