#include "platform/CodeSigner.h"

#include "platform/PackageDatabase.h"
#include "platform/UniqueFd.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>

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

bool isRegularFile(const Path& code)
{
    struct stat st
    {
    };
    return ::lstat(code.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The MD5 of the regular file at `code` as 32 lower-case hex digits, read without following a final
// link and without blocking on a special file; nothing when it is no regular file, cannot be read or
// holds more than `maxBytes` bytes.
std::optional<QByteArray> md5Of(const Path& code, qint64 maxBytes)
{
    const UniqueFd fd(::open(code.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st
    {
    };
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxBytes)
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
    std::vector<std::optional<Path>> systemPaths;
    std::vector<Path> asked;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        systemPaths.push_back(systemPathOf(codes[i], m_root));
        const std::optional<Path>& systemPath = systemPaths.back();
        if (!systemPath)
            continue;
        if (const auto deployment = deploymentOf(*systemPath)) {
            if (isRegularFile(codes[i]))
                infos[i] = {SigningStatus::Signed, deployment->second, false, false, deployment->first};
            systemPaths.back().reset();
            continue;
        }
        asked.push_back(*systemPath);
    }
    const std::map<Path, RecordedFile> recorded = m_packages->recordedFiles(asked);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (!systemPaths[i])
            continue;
        const auto found = recorded.find(*systemPaths[i]);
        if (found == recorded.end())
            continue;
        const std::optional<QByteArray> md5 = md5Of(codes[i], kMaxHashBytes);
        if (!md5)
            continue;
        const SigningStatus status =
            *md5 == found->second.md5 ? SigningStatus::Signed : SigningStatus::Invalid;
        infos[i] = {status, found->second.package, false, false, CodeSource::package};
    }
    return infos;
}

bool SecCodeSigner::satisfiesRequirement(const Path&, const QString&) const
{
    return false;
}

} // namespace qm
