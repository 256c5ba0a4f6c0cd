#include "platform/BoundedReader.h"
#include "platform/PackageDatabase.h"

#include <QList>

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace qm {
namespace {

const Path kInfo("var/lib/dpkg/info");
const Path kStatus("var/lib/dpkg/status");
const Path kDiversions("var/lib/dpkg/diversions");

// A package name as Debian allows it: a lower-case letter or digit, then at least one more of
// lower-case letters, digits, "+", "-" and ".". Anything else in the status file is not used to name a
// file.
bool isPackageName(const std::string& name)
{
    const auto lowerOrDigit = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
    return name.size() >= 2 && lowerOrDigit(name.front()) &&
           std::all_of(name.begin(), name.end(),
                       [&](char c) { return lowerOrDigit(c) || c == '+' || c == '-' || c == '.'; });
}

// An architecture name: lower-case letters, digits and "-".
bool isArchitecture(const std::string& arch)
{
    return !arch.empty() && std::all_of(arch.begin(), arch.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
}

// One configuration file of a package as the status file records it.
struct Conffile
{
    std::string path; // absolute, as the package installs it
    QByteArray md5;   // as written: 32 hex digits, or a word such as "newconffile"
    bool obsolete = false;
};

// One installed package of the status file.
struct StatusPackage
{
    std::string name;
    std::string arch;           // empty when the paragraph names none
    bool multiArchSame = false; // its files in info/ carry the architecture ("<name>:<arch>.list")
    QString version;
    std::vector<Conffile> conffiles;
};

// A "Conffiles" line: "<path> <md5>" and an optional flag, the path possibly holding spaces.
std::optional<Conffile> parseConffile(QByteArray line)
{
    line = line.trimmed();
    Conffile conffile;
    // dpkg writes a file's flags after its checksum, each a word of its own.
    for (int flags = 0; flags < 2; ++flags) {
        const qsizetype space = line.lastIndexOf(' ');
        const QByteArray last = space < 0 ? QByteArray() : line.mid(space + 1);
        if (last == "obsolete")
            conffile.obsolete = true;
        else if (last != "remove-on-upgrade")
            break;
        line = line.left(space).trimmed();
    }
    const qsizetype space = line.lastIndexOf(' ');
    if (space < 1 || !line.startsWith('/'))
        return std::nullopt;
    conffile.path = line.left(space).trimmed().toStdString();
    conffile.md5 = line.mid(space + 1);
    return conffile;
}

// What a status file's text holds: its installed packages, in its order, and whether it has the shape
// dpkg writes: paragraphs each naming a package and its state, the last one closed by an empty line.
struct StatusText
{
    std::vector<StatusPackage> installed;
    bool wellFormed = true;
};

StatusText parseStatusText(const QByteArray& status)
{
    StatusText text;
    std::vector<StatusPackage>& installed = text.installed;
    StatusPackage package;
    bool isInstalled = false;
    bool hasPackage = false;
    bool hasStatus = false;
    bool hasLines = false;
    QByteArray field;
    const auto finish = [&] {
        if (hasLines && (!hasPackage || !hasStatus))
            text.wellFormed = false;
        if (!package.name.empty() && isInstalled)
            installed.push_back(std::move(package));
        package = StatusPackage{};
        isInstalled = hasPackage = hasStatus = hasLines = false;
        field.clear();
    };
    for (const QByteArray& line : status.split('\n')) {
        if (line.trimmed().isEmpty()) {
            finish();
            continue;
        }
        hasLines = true;
        if (line.startsWith(' ') || line.startsWith('\t')) {
            // A continuation line of a long field.
            if (field == "Conffiles") {
                if (std::optional<Conffile> conffile = parseConffile(line))
                    package.conffiles.push_back(std::move(*conffile));
            }
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        if (colon < 1) {
            field.clear();
            continue;
        }
        field = line.left(colon);
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (field == "Package") {
            package.name = value.toStdString();
            hasPackage = true;
        } else if (field == "Version") {
            package.version = QString::fromUtf8(value);
        } else if (field == "Architecture") {
            package.arch = value.toStdString();
        } else if (field == "Multi-Arch") {
            package.multiArchSame = value == "same";
        } else if (field == "Status") {
            isInstalled = value.endsWith(" installed");
            hasStatus = true;
        }
    }
    // dpkg closes every paragraph with an empty line: a file that stops elsewhere was cut short.
    if (!status.isEmpty() && !status.endsWith("\n\n"))
        text.wellFormed = false;
    finish();
    return text;
}

// The installed packages of a database, and whether the list is all of them.
struct Installed
{
    std::vector<StatusPackage> packages;
    bool complete = true;
};

// What reading one of a package's files in info/ gave.
struct InfoFile
{
    std::optional<QByteArray> bytes; // none when the package has no such file or it could not be read
    bool failed = false;             // it is there (or cannot be told) but could not be read whole
};

// Whether `text` is an MD5 as dpkg writes it: 32 lower-case hex digits.
bool isMd5(const QByteArray& text)
{
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Which package's record answers for one file on disk, by its merged-/usr key.
struct Lookup
{
    Path file;               // the path asked about
    std::string recordedKey; // the key the package recorded it under
    QString onlyPackage;     // when set, only this package's record counts
    QString notPackage;      // when set, this package's record does not count
};

// dpkg's diversions file: three lines per diversion, the path the package installs to, the path
// its file was moved to, and the diverting package (":" for the administrator).
struct Diversion
{
    std::string from;
    std::string to;
    QString by;
};

std::vector<Diversion> parseDiversions(const QByteArray& text)
{
    std::vector<Diversion> diversions;
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i + 2 < lines.size(); i += 3) {
        if (!lines[i].startsWith('/') || !lines[i + 1].startsWith('/'))
            continue;
        diversions.push_back({DpkgDatabase::mergedUsrKey(lines[i].toStdString()),
                              DpkgDatabase::mergedUsrKey(lines[i + 1].toStdString()),
                              QString::fromUtf8(lines[i + 2])});
    }
    return diversions;
}

// How many names of the info folder are looked at, at most, for a package's file list when the status
// file is missing; a folder holding more without one cannot be told apart from a database.
constexpr int kInfoNamesLooked = 10'000;

// Whether the info folder under `root` holds no package's file list: true when it is missing or holds
// none among its names; false when it holds one, cannot be read, or holds more names than are looked at.
bool infoHoldsNoList(const Path& root)
{
    const Path info = root / kInfo;
    const auto close = [](DIR* d) { ::closedir(d); };
    const std::unique_ptr<DIR, decltype(close)> dir(::opendir(info.c_str()), close);
    if (!dir)
        return errno == ENOENT;
    for (int looked = 0; looked < kInfoNamesLooked; ++looked) {
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (!entry)
            return errno == 0;
        const std::string_view name(entry->d_name);
        if (name.size() > 5 && name.ends_with(".list"))
            return false;
    }
    return false;
}

// The installed packages under `root`, read once: at most `limits.packages` of them, each with a name
// that can name its files. A database that is missing altogether (no status file and no package's file
// list) means none. The list is incomplete when the status file cannot be read whole, is not shaped as
// dpkg writes it (cut inside a paragraph, a paragraph without its package or state), names no installed
// package, names one by a name dpkg would not write, or names more packages than are kept, and when it is
// missing beside the packages' file lists.
Installed readInstalled(const Path& root, const DpkgDatabase::Limits& limits)
{
    Installed installed;
    const Result<QByteArray> status = readBounded(root / kStatus, limits.statusBytes);
    if (!status) {
        installed.complete = status.error().isPosix(ENOENT) && infoHoldsNoList(root);
        return installed;
    }
    StatusText text = parseStatusText(*status);
    installed.packages = std::move(text.installed);
    // A name dpkg would never write cannot name its files: what that package installed cannot be told.
    const std::size_t unnamable = std::erase_if(installed.packages, [](const StatusPackage& package) {
        return !isPackageName(package.name) || (!package.arch.empty() && !isArchitecture(package.arch));
    });
    installed.complete = text.wellFormed && unnamable == 0 && !installed.packages.empty();
    if (installed.packages.size() > limits.packages) {
        installed.packages.resize(limits.packages);
        installed.complete = false;
    }
    return installed;
}

// The package's file in info/ with `suffix` (".list", ".md5sums"), opened by name: "<name>:<arch>" for a
// package installed for several architectures at once, "<name>" otherwise, each trying the other
// name when its own is missing (older databases).
InfoFile readInfo(const Path& root, const StatusPackage& package, const char* suffix, qint64 maxBytes)
{
    std::vector<std::string> stems{package.name};
    if (!package.arch.empty()) {
        const std::string qualified = package.name + ":" + package.arch;
        if (package.multiArchSame)
            stems.insert(stems.begin(), qualified);
        else
            stems.push_back(qualified);
    }
    for (const std::string& stem : stems) {
        Result<QByteArray> bytes = readBounded(root / kInfo / Path(stem + suffix), maxBytes);
        if (bytes)
            return InfoFile{std::move(*bytes), false};
        if (!bytes.error().isPosix(ENOENT))
            return InfoFile{std::nullopt, true};
    }
    return InfoFile{};
}

} // namespace

PackageDatabase::~PackageDatabase() = default;

DpkgDatabase::DpkgDatabase(Path systemRoot, Limits limits) : m_root(std::move(systemRoot)), m_limits(limits)
{}

std::map<QString, QString> DpkgDatabase::parseStatus(const QByteArray& status)
{
    std::map<QString, QString> versions;
    for (const StatusPackage& package : parseStatusText(status).installed)
        versions[QString::fromStdString(package.name)] = package.version;
    return versions;
}

std::map<Path, InstalledPackage> DpkgDatabase::owners(const std::vector<Path>& files) const
{
    std::map<Path, InstalledPackage> found;
    if (files.empty())
        return found;
    std::set<std::string> wanted;
    for (const Path& file : files)
        wanted.insert(file.native());

    for (const StatusPackage& package : readInstalled(m_root, m_limits).packages) {
        const InfoFile list = readInfo(m_root, package, ".list", m_limits.listBytes);
        if (!list.bytes)
            continue;
        for (const QByteArray& line : list.bytes->split('\n')) {
            if (line.isEmpty())
                continue;
            const std::string path = line.toStdString();
            if (wanted.contains(path) && !found.contains(Path(path)))
                found.emplace(Path(path),
                              InstalledPackage{QString::fromStdString(package.name), package.version});
        }
        if (found.size() == wanted.size())
            break;
    }
    return found;
}

std::vector<Path> DpkgDatabase::filesOf(const QString& package) const
{
    std::vector<Path> files;
    const std::string name = package.toStdString();
    if (!isPackageName(name))
        return files;
    for (const StatusPackage& installed : readInstalled(m_root, m_limits).packages) {
        if (installed.name != name)
            continue;
        const InfoFile list = readInfo(m_root, installed, ".list", m_limits.listBytes);
        if (!list.bytes)
            continue;
        for (const QByteArray& line : list.bytes->split('\n')) {
            if (!line.isEmpty() && line.startsWith('/'))
                files.emplace_back(line.toStdString());
        }
    }
    return files;
}

std::string DpkgDatabase::mergedUsrKey(const std::string& file)
{
    std::string key = file;
    while (!key.empty() && key.front() == '/')
        key.erase(0, 1);
    if (key.starts_with("usr/")) {
        const std::string rest = key.substr(4);
        const std::string top = rest.substr(0, rest.find('/'));
        if (rest.size() > top.size() && (top == "bin" || top == "sbin" || top.starts_with("lib")))
            return rest;
    }
    return key;
}

RecordedFiles DpkgDatabase::recordedFiles(const std::vector<Path>& files) const
{
    RecordedFiles result;
    std::map<Path, RecordedFile>& found = result.files;
    std::vector<Diversion> diversions;
    if (const auto text = readBounded(m_root / kDiversions, m_limits.diversionsBytes))
        diversions = parseDiversions(*text);
    else if (!text.error().isPosix(ENOENT))
        result.complete = false;

    // What each asked file is recorded as, and by whom. A diversion's own path holds the diverting
    // package's file (the administrator's, recorded by none); the path it diverted to holds the file
    // another package recorded under the diverted path.
    std::multimap<std::string, Lookup> lookups;
    for (const Path& file : files) {
        if (!file.is_absolute())
            continue;
        const std::string key = mergedUsrKey(file.native());
        Lookup lookup{file, key, {}, {}};
        for (const Diversion& diversion : diversions) {
            if (diversion.from == key) {
                lookup.onlyPackage = diversion.by;
                break;
            }
            if (diversion.to == key) {
                lookup.recordedKey = diversion.from;
                lookup.notPackage = diversion.by;
                break;
            }
        }
        if (lookup.onlyPackage == QLatin1String(":"))
            continue;
        std::string recordedKey = lookup.recordedKey;
        lookups.emplace(std::move(recordedKey), std::move(lookup));
    }
    // The package `package` recorded `md5` for the file it installs at `recordedKey`; an empty `md5`: it
    // lists the file but keeps no checksum of it.
    const auto record = [&](const QString& package, const std::string& recordedKey, const QByteArray& md5) {
        const auto [first, last] = lookups.equal_range(recordedKey);
        for (auto it = first; it != last; ++it) {
            const Lookup& lookup = it->second;
            if (found.contains(lookup.file) ||
                (!lookup.onlyPackage.isEmpty() && lookup.onlyPackage != package) ||
                (!lookup.notPackage.isEmpty() && lookup.notPackage == package))
                continue;
            if (md5.isEmpty() || isMd5(md5))
                found.emplace(lookup.file, RecordedFile{package, md5});
        }
    };

    const Installed installed = readInstalled(m_root, m_limits);
    result.complete = result.complete && installed.complete;
    for (const StatusPackage& package : installed.packages) {
        if (found.size() == files.size())
            break;
        const QString name = QString::fromStdString(package.name);
        for (const Conffile& conffile : package.conffiles) {
            if (!conffile.obsolete)
                record(name, mergedUsrKey(conffile.path), conffile.md5);
        }
        const InfoFile md5sums = readInfo(m_root, package, ".md5sums", m_limits.listBytes);
        if (md5sums.failed)
            result.complete = false;
        if (md5sums.bytes) {
            for (const QByteArray& line : md5sums.bytes->split('\n')) {
                // "<md5>  <path without its leading slash>"
                if (line.size() < 35 || line[32] != ' ' || line[33] != ' ')
                    continue;
                const QByteArray md5 = line.left(32);
                if (isMd5(md5))
                    record(name, mergedUsrKey(line.mid(34).toStdString()), md5);
            }
        }
        // What the package installed without a checksum in either place (it keeps no checksum list,
        // or the list leaves the file out) is still its file: recorded, with nothing to compare.
        if (found.size() == files.size())
            break;
        const InfoFile list = readInfo(m_root, package, ".list", m_limits.listBytes);
        if (list.failed)
            result.complete = false;
        if (!list.bytes)
            continue;
        for (const QByteArray& line : list.bytes->split('\n')) {
            if (line.startsWith('/'))
                record(name, mergedUsrKey(line.toStdString()), QByteArray());
        }
    }
    return result;
}

} // namespace qm
