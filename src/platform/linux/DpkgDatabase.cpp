#include "platform/BoundedReader.h"
#include "platform/PackageDatabase.h"

#include <QList>

#include <algorithm>
#include <set>
#include <string>

namespace qm {
namespace {

const Path kInfo("var/lib/dpkg/info");
const Path kStatus("var/lib/dpkg/status");
const Path kDiversions("var/lib/dpkg/diversions");

// The package a list file names: "<name>.list" or "<name>:<arch>.list" (another `suffix` for the
// package's other files).
std::optional<QString> packageOfList(const std::string& fileName, const std::string& suffix = ".list")
{
    if (fileName.size() <= suffix.size() ||
        fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    std::string name = fileName.substr(0, fileName.size() - suffix.size());
    if (const auto colon = name.find(':'); colon != std::string::npos)
        name.resize(colon);
    if (name.empty())
        return std::nullopt;
    return QString::fromUtf8(name);
}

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

} // namespace

PackageDatabase::~PackageDatabase() = default;

DpkgDatabase::DpkgDatabase(Path systemRoot) : m_root(std::move(systemRoot)) {}

std::map<QString, QString> DpkgDatabase::parseStatus(const QByteArray& status)
{
    std::map<QString, QString> versions;
    QString package;
    QString version;
    bool installed = false;
    const auto finish = [&] {
        if (!package.isEmpty() && installed)
            versions[package] = version;
        package.clear();
        version.clear();
        installed = false;
    };
    for (const QByteArray& line : status.split('\n')) {
        if (line.trimmed().isEmpty()) {
            finish();
            continue;
        }
        if (line.startsWith(' ') || line.startsWith('\t'))
            continue; // a continuation line of a long field
        const qsizetype colon = line.indexOf(':');
        if (colon < 1)
            continue;
        const QByteArray key = line.left(colon);
        const QString value = QString::fromUtf8(line.mid(colon + 1).trimmed());
        if (key == "Package")
            package = value;
        else if (key == "Version")
            version = value;
        else if (key == "Status")
            installed = value.endsWith(QLatin1String(" installed"));
    }
    finish();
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

    const FileSystem fs;
    const auto listing = fs.list(m_root / kInfo, kMaxLists);
    if (!listing)
        return found;
    for (const Path& name : listing->names) {
        const auto package = packageOfList(name.native());
        if (!package)
            continue;
        const auto bytes = readBounded(m_root / kInfo / name, kMaxListBytes);
        if (!bytes)
            continue;
        for (const QByteArray& line : bytes->split('\n')) {
            if (line.isEmpty())
                continue;
            const std::string path = line.toStdString();
            if (wanted.contains(path) && !found.contains(Path(path)))
                found.emplace(Path(path), InstalledPackage{*package, {}});
        }
        if (found.size() == wanted.size())
            break;
    }
    if (found.empty())
        return found;
    const auto status = readBounded(m_root / kStatus, kMaxStatusBytes);
    if (status) {
        const std::map<QString, QString> versions = parseStatus(*status);
        for (auto& [path, package] : found) {
            if (const auto v = versions.find(package.name); v != versions.end())
                package.version = v->second;
        }
    }
    return found;
}

std::vector<Path> DpkgDatabase::filesOf(const QString& package) const
{
    std::vector<Path> files;
    if (package.isEmpty() || package.contains(QLatin1Char('/')) || package.startsWith(QLatin1Char('.')))
        return files;
    const FileSystem fs;
    const auto listing = fs.list(m_root / kInfo, kMaxLists);
    if (!listing)
        return files;
    for (const Path& name : listing->names) {
        if (packageOfList(name.native()) != package)
            continue;
        const auto bytes = readBounded(m_root / kInfo / name, kMaxListBytes);
        if (!bytes)
            continue;
        for (const QByteArray& line : bytes->split('\n')) {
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

std::map<Path, RecordedFile> DpkgDatabase::recordedFiles(const std::vector<Path>& files) const
{
    std::map<Path, RecordedFile> found;
    if (files.empty())
        return found;
    std::vector<Diversion> diversions;
    if (const auto text = readBounded(m_root / kDiversions, kMaxDiversionsBytes))
        diversions = parseDiversions(*text);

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

    const FileSystem fs;
    const auto listing = fs.list(m_root / kInfo, kMaxLists);
    if (!listing)
        return found;
    for (const Path& name : listing->names) {
        if (found.size() == files.size())
            break;
        const auto package = packageOfList(name.native(), ".md5sums");
        if (!package)
            continue;
        const auto bytes = readBounded(m_root / kInfo / name, kMaxListBytes);
        if (!bytes)
            continue;
        for (const QByteArray& line : bytes->split('\n')) {
            // "<md5>  <path without its leading slash>"
            if (line.size() < 35 || line[32] != ' ' || line[33] != ' ')
                continue;
            const auto [first, last] = lookups.equal_range(mergedUsrKey(line.mid(34).toStdString()));
            for (auto it = first; it != last; ++it) {
                const Lookup& lookup = it->second;
                if (found.contains(lookup.file) ||
                    (!lookup.onlyPackage.isEmpty() && lookup.onlyPackage != *package) ||
                    (!lookup.notPackage.isEmpty() && lookup.notPackage == *package))
                    continue;
                const QByteArray md5 = line.left(32);
                if (isMd5(md5))
                    found.emplace(lookup.file, RecordedFile{*package, md5});
            }
        }
    }
    return found;
}

} // namespace qm
