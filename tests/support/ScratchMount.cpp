/*
 * Creates tmpfs and bind mounts with mount(2) and records whether the call succeeded. Only a
 * successful mount is detached in the destructor, and a move hands that duty to the new object.
 */
#include "support/ScratchMount.h"

#include <sys/mount.h>

#include <string>

namespace qm::test {

ScratchMount ScratchMount::tmpfs(const std::filesystem::path& at, unsigned maxInodes, unsigned sizeMiB)
{
    std::filesystem::create_directories(at);
    // For example, maxInodes 3 with the default size gives "size=4m,mode=0755,nr_inodes=3". A
    // maxInodes of 0 leaves the inode limit to the kernel.
    std::string options = "size=" + std::to_string(sizeMiB) + "m,mode=0755";
    if (maxInodes > 0)
        options += ",nr_inodes=" + std::to_string(maxInodes);
    return ScratchMount(at, ::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) == 0);
}

bool ScratchMount::setReadOnly(bool readOnly) const
{
    // Without MS_RDONLY the remount makes the mount writable again.
    const unsigned long flags = readOnly ? MS_REMOUNT | MS_RDONLY : MS_REMOUNT;
    // Returns false without calling mount when nothing was mounted.
    return m_mounted && ::mount(nullptr, m_at.c_str(), nullptr, flags, nullptr) == 0;
}

ScratchMount ScratchMount::bind(const std::filesystem::path& from, const std::filesystem::path& at)
{
    std::filesystem::create_directories(at);
    return ScratchMount(at, ::mount(from.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) == 0);
}

ScratchMount::ScratchMount(ScratchMount&& other) noexcept
    : m_at(std::move(other.m_at)), m_mounted(other.m_mounted)
{
    // The moved-from object no longer detaches anything.
    other.m_mounted = false;
}

ScratchMount::~ScratchMount()
{
    // MNT_DETACH detaches the mount even while files inside it are still open. A failure is
    // ignored.
    if (m_mounted)
        ::umount2(m_at.c_str(), MNT_DETACH);
}

} // namespace qm::test
