#include "platform/CodeSigner.h"

#include "platform/OpenAt2.h"
#include "platform/PackageDatabase.h"
#include "platform/UniqueFd.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <memory>
#include <string>

namespace qm {
namespace {

// The path `code` names as the system sees it ("/usr/bin/x"), when it lies under `root`.
std::optional<Path> systemPathOf(const Path& code, const Path& root)
{
    if (!code.is_absolute())
        return std::nullopt;
    const Path relative = code.lexically_normal().lexically_relative(root.lexically_normal());
    if (relative.empty() || *relative.begin() == ".." || relative == ".")
        return std::nullopt;
    return Path("/") / relative;
}

std::vector<std::string> componentsOf(const Path& systemPath)
{
    std::vector<std::string> parts;
    for (const Path& part : systemPath.relative_path())
        parts.push_back(part.native());
    return parts;
}

// A Flatpak application or runtime id: letters, digits, "_", "-" and at least one dot between them.
bool isFlatpakId(const std::string& id)
{
    if (id.empty() || id.front() == '.' || id.back() == '.' || id.find('.') == std::string::npos)
        return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.';
    });
}

// A snap's name: lower-case letters, digits and single hyphens inside, not digits alone.
bool isSnapName(const std::string& name)
{
    if (name.empty() || name.front() == '-' || name.back() == '-' || name.find("--") != std::string::npos)
        return false;
    bool letter = false;
    for (const char c : name) {
        if (c >= 'a' && c <= 'z')
            letter = true;
        else if (!(c >= '0' && c <= '9') && c != '-')
            return false;
    }
    return letter;
}

// A snap revision folder: a number, "x" and a number (a local install), or the "current" link.
bool isSnapRevision(const std::string& revision)
{
    const std::string digits = revision.starts_with('x') ? revision.substr(1) : revision;
    return revision == "current" || (!digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) {
               return c >= '0' && c <= '9';
           }));
}

// The deployment `systemPath` lies in, with its name: a system Flatpak's or a snap's.
std::optional<std::pair<CodeSource, QString>> deploymentOf(const Path& systemPath)
{
    const std::vector<std::string> parts = componentsOf(systemPath);
    if (parts.size() >= 6 && parts[0] == "var" && parts[1] == "lib" && parts[2] == "flatpak" &&
        (parts[3] == "app" || parts[3] == "runtime") && isFlatpakId(parts[4]))
        return std::pair{CodeSource::flatpak, QString::fromUtf8(parts[4])};
    if (parts.size() >= 4 && parts[0] == "snap" && isSnapName(parts[1]) && isSnapRevision(parts[2]))
        return std::pair{CodeSource::snap, QString::fromUtf8(parts[1])};
    return std::nullopt;
}

// The descriptor of what `relative` (a path inside the system root, without its leading "/") names,
// resolved by the kernel inside the root as if it were "/": an absolute link target starts at the root,
// ".." never climbs above it, at most 40 links are followed, and "/proc" magic links are refused.
// `followLinks` false refuses any link on the way. An O_PATH descriptor: nothing is opened for reading.
UniqueFd openInRoot(int rootFd, const Path& relative, bool followLinks)
{
    open_how how{};
    how.flags = O_PATH | O_CLOEXEC;
    how.resolve = RESOLVE_IN_ROOT | RESOLVE_NO_MAGICLINKS | (followLinks ? 0 : RESOLVE_NO_SYMLINKS);
    const Path path = relative.empty() ? Path(".") : relative;
    return UniqueFd(openat2Settled(rootFd, path.c_str(), how));
}

// The path the kernel gives for an open descriptor (its place as the process sees the file system).
std::optional<std::string> pathOfDescriptor(int fd)
{
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    std::array<char, PATH_MAX + 1> buffer{};
    const ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
    if (n <= 0 || std::size_t(n) >= buffer.size())
        return std::nullopt;
    return std::string(buffer.data(), std::size_t(n));
}

// The system path ("/usr/bin/x") of the host path `resolved`, which must lie inside `root` (both as
// the kernel spells them).
std::optional<Path> systemPathIn(const std::string& resolved, const std::string& root)
{
    if (root == "/")
        return resolved.starts_with('/') ? std::optional<Path>(resolved) : std::nullopt;
    if (resolved == root)
        return Path("/");
    if (resolved.size() > root.size() && resolved.starts_with(root) && resolved[root.size()] == '/')
        return Path(resolved.substr(root.size()));
    return std::nullopt;
}

// The system path of the regular file `systemPath` leads to inside the root, through at most 40
// links; nothing when it leads to nothing regular, loops, or its place cannot be told.
std::optional<Path> resolveRegular(int rootFd, const std::string& rootPath, const Path& systemPath)
{
    const UniqueFd fd = openInRoot(rootFd, systemPath.relative_path(), true);
    struct stat st
    {
    };
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    const std::optional<std::string> where = pathOfDescriptor(fd.get());
    if (!where)
        return std::nullopt;
    return systemPathIn(*where, rootPath);
}

// The system path of the link `systemPath` names itself inside the root: its folders resolved as the
// kernel resolves them there, its last name kept. Nothing when that is no link or its folder's place
// cannot be told.
std::optional<Path> linkItself(int rootFd, const std::string& rootPath, const Path& systemPath)
{
    const Path name = systemPath.filename();
    if (name.empty() || name == "." || name == "..")
        return std::nullopt;
    const UniqueFd folder = openInRoot(rootFd, systemPath.parent_path().relative_path(), true);
    struct stat st
    {
    };
    if (!folder || ::fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISLNK(st.st_mode))
        return std::nullopt;
    const std::optional<std::string> where = pathOfDescriptor(folder.get());
    const std::optional<Path> folderPath = where ? systemPathIn(*where, rootPath) : std::nullopt;
    if (!folderPath)
        return std::nullopt;
    return *folderPath / name;
}

// The MD5 of the regular file at the link-free system path `systemPath` as 32 lower-case hex digits,
// opened inside the root without following any link and without blocking on a special file; nothing
// when it is no regular file, cannot be read or holds more than `maxBytes` bytes.
std::optional<QByteArray> md5Of(int rootFd, const Path& systemPath, qint64 maxBytes)
{
    const UniqueFd path = openInRoot(rootFd, systemPath.relative_path(), false);
    struct stat st
    {
    };
    if (!path || ::fstat(path.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxBytes)
        return std::nullopt;
    const std::string reopen = "/proc/self/fd/" + std::to_string(path.get());
    const UniqueFd fd(::open(reopen.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat opened
    {
    };
    if (!fd || ::fstat(fd.get(), &opened) != 0 || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino)
        return std::nullopt;
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1)
        return std::nullopt;
    std::array<char, 64 * 1024> buffer{};
    qint64 total = 0;
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        total += n;
        if (total > maxBytes) // it grew past the cap while read
            return std::nullopt;
        if (EVP_DigestUpdate(context.get(), buffer.data(), std::size_t(n)) != 1)
            return std::nullopt;
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1)
        return std::nullopt;
    return QByteArray(reinterpret_cast<const char*>(digest.data()), qsizetype(length)).toHex();
}

} // namespace

CodeSigner::~CodeSigner() = default;

std::vector<CodeSignatureInfo> CodeSigner::inspectAll(const std::vector<Path>& codes) const
{
    std::vector<CodeSignatureInfo> infos;
    infos.reserve(codes.size());
    for (const Path& code : codes)
        infos.push_back(inspect(code));
    return infos;
}

SecCodeSigner::SecCodeSigner(Path systemRoot, std::shared_ptr<const PackageDatabase> packages)
    : m_root(std::move(systemRoot)),
      m_packages(packages ? std::move(packages) : std::make_shared<const DpkgDatabase>(m_root))
{}

CodeSignatureInfo SecCodeSigner::inspect(const Path& code) const
{
    return inspectAll({code}).front();
}

std::vector<CodeSignatureInfo> SecCodeSigner::inspectAll(const std::vector<Path>& codes) const
{
    std::vector<CodeSignatureInfo> infos(codes.size());
    const UniqueFd rootFd(::open(m_root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const std::optional<std::string> rootPath = rootFd ? pathOfDescriptor(rootFd.get()) : std::nullopt;
    if (!rootPath)
        return infos;
    // What each code leads to, by its system path; none where nothing regular stands or a deployment
    // already answered. Where nothing regular stands, the link itself (a unit masked by a link to
    // /dev/null, a dangling link), which a package may have recorded.
    std::vector<std::optional<Path>> targets(codes.size());
    std::vector<std::optional<Path>> links(codes.size());
    std::vector<Path> asked;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::optional<Path> systemPath = systemPathOf(codes[i], m_root);
        if (!systemPath)
            continue;
        std::optional<Path> target = resolveRegular(rootFd.get(), *rootPath, *systemPath);
        if (!target) {
            links[i] = linkItself(rootFd.get(), *rootPath, *systemPath);
            if (links[i])
                asked.push_back(*links[i]);
            continue;
        }
        if (const auto deployment = deploymentOf(*target)) {
            infos[i] = {SigningStatus::Signed, deployment->second, deployment->first};
            continue;
        }
        asked.push_back(*target);
        targets[i] = std::move(target);
    }
    // Asked even when no code reached it: whether the records read whole holds for every answer.
    const RecordedFiles recorded = m_packages->recordedFiles(asked);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        infos[i].recordsWhole = recorded.complete;
        if (!targets[i]) {
            // A link its package recorded is the package's, whatever it leads to; there is nothing
            // to compare.
            const auto found = links[i] ? recorded.files.find(*links[i]) : recorded.files.end();
            if (found != recorded.files.end())
                infos[i] = {SigningStatus::Unknown, found->second.package, CodeSource::package,
                            recorded.complete};
            continue;
        }
        const auto found = recorded.files.find(*targets[i]);
        if (found == recorded.files.end()) {
            if (!recorded.complete)
                infos[i].status = SigningStatus::Unknown;
            continue;
        }
        // A recorded file with nothing to compare, or whose content cannot be hashed, is the package's
        // all the same: it cannot be told whether it changed.
        const std::optional<QByteArray> md5 =
            found->second.md5.isEmpty() ? std::nullopt : md5Of(rootFd.get(), *targets[i], kMaxHashBytes);
        SigningStatus status = SigningStatus::Unknown;
        if (md5)
            status = *md5 == found->second.md5 ? SigningStatus::Signed : SigningStatus::Invalid;
        infos[i] = {status, found->second.package, CodeSource::package, recorded.complete};
    }
    return infos;
}

} // namespace qm
