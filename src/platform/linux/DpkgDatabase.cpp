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

// dpkg's three words of a package's state ("install ok installed"): what is wanted of it, its flag and
// where it stands.
bool isWant(std::string_view word)
{
    return word == "unknown" || word == "install" || word == "hold" || word == "deinstall" || word == "purge";
}

bool isFlag(std::string_view word)
{
    return word == "ok" || word == "reinstreq";
}

// The states in which a package's files are on disk, unpacked, and its file lists name them: every state
// but "not-installed" and "config-files".
bool hasFilesOnDisk(std::string_view state)
{
    return state == "half-installed" || state == "unpacked" || state == "half-configured" ||
           state == "triggers-awaited" || state == "triggers-pending" || state == "installed";
}

bool isState(std::string_view state)
{
    return hasFilesOnDisk(state) || state == "not-installed" || state == "config-files";
}

// The last word of a "Status:" value when it is three words of dpkg's, one space apart; nothing else.
std::optional<std::string_view> stateOf(std::string_view status)
{
    const std::size_t first = status.find(' ');
    const std::size_t second = first == std::string_view::npos ? first : status.find(' ', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const std::string_view state = status.substr(second + 1);
    if (!isWant(status.substr(0, first)) || !isFlag(status.substr(first + 1, second - first - 1)) ||
        !isState(state))
        return std::nullopt;
    return state;
}

// A field name as dpkg writes one: printable ASCII without a space or colon, not starting with "#" or "-".
bool isFieldName(std::string_view name)
{
    return !name.empty() && name.front() != '#' && name.front() != '-' &&
           std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c < 0x7f && c != ':'; });
}

// One paragraph of the status file as a line-by-line walk sees it, and whether the text read so far is
// shaped as dpkg writes it: no NUL or control byte but a TAB in it, each line of a paragraph a field
// ("Name: value") or a continuation of the field before it, no field twice in one paragraph, and a state
// of three of dpkg's words. Damage (a block of zeros from a crash, garbage from a disk) breaks one of
// these; a paragraph glued to the one before it by a lost line repeats that one's fields.
class StatusWalk
{
public:
    // One line of the text, without its line end. Answers the field it belongs to ("" for none): the
    // line's own for a field line, the one before it for a continuation.
    QByteArrayView line(QByteArrayView line, QByteArrayView& value)
    {
        value = {};
        if (std::any_of(line.begin(), line.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; }))
            m_damaged = true;
        if (line.startsWith(' ') || line.startsWith('\t')) {
            if (m_field.isEmpty())
                m_damaged = true; // a continuation of nothing
            value = line;
            return m_field;
        }
        const qsizetype colon = line.indexOf(':');
        const QByteArrayView name = colon < 0 ? QByteArrayView() : line.first(colon);
        if (!isFieldName(std::string_view(name.data(), std::size_t(name.size())))) {
            m_damaged = true;
            m_field = {};
            return m_field;
        }
        m_field = name;
        if (!m_seen.insert(name.toByteArray().toLower()).second)
            m_damaged = true;
        value = line.sliced(colon + 1).trimmed();
        if (m_field == "Status" && !stateOf(std::string_view(value.data(), std::size_t(value.size()))))
            m_damaged = true;
        return m_field;
    }
    // The paragraph ended (an empty line or the end of the text).
    void paragraphEnded()
    {
        m_field = {};
        m_seen.clear();
    }
    bool damaged() const { return m_damaged; }

private:
    QByteArrayView m_field;
    std::set<QByteArray> m_seen;
    bool m_damaged = false;
};

// Calls `each(line)` for every line of `text` (split at "\n", the last one possibly empty).
template <typename Each> void forEachLine(const QByteArray& text, Each each)
{
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        each(QByteArrayView(text).sliced(start, end - start));
        start = end + 1;
    }
}

// Whether `line` holds nothing but spaces and tabs: the end of a paragraph.
bool isBlank(QByteArrayView line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// What a status file's text holds: its packages whose files are on disk (hasFilesOnDisk), in its order,
// and whether it has the shape dpkg writes: paragraphs each naming a package and its state, the last one
// closed by an empty line, and nothing a StatusWalk reads as damage.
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
    StatusWalk walk;
    const auto finish = [&] {
        if (hasLines && (!hasPackage || !hasStatus))
            text.wellFormed = false;
        if (!package.name.empty() && isInstalled)
            installed.push_back(std::move(package));
        package = StatusPackage{};
        isInstalled = hasPackage = hasStatus = hasLines = false;
        walk.paragraphEnded();
    };
    forEachLine(status, [&](QByteArrayView line) {
        if (isBlank(line)) {
            finish();
            return;
        }
        hasLines = true;
        const bool continuation = line.startsWith(' ') || line.startsWith('\t');
        QByteArrayView value;
        const QByteArrayView field = walk.line(line, value);
        if (continuation) {
            // A continuation line of a long field.
            if (field == "Conffiles") {
                if (std::optional<Conffile> conffile = parseConffile(value.toByteArray()))
                    package.conffiles.push_back(std::move(*conffile));
            }
            return;
        }
        if (field == "Package") {
            package.name = value.toByteArray().toStdString();
            hasPackage = true;
        } else if (field == "Version") {
            package.version = QString::fromUtf8(value);
        } else if (field == "Architecture") {
            package.arch = value.toByteArray().toStdString();
        } else if (field == "Multi-Arch") {
            package.multiArchSame = value == "same";
        } else if (field == "Status") {
            const std::optional<std::string_view> state =
                stateOf(std::string_view(value.data(), std::size_t(value.size())));
            isInstalled = state && hasFilesOnDisk(*state);
            hasStatus = true;
        }
    });
    // dpkg closes every paragraph with an empty line: a file that stops elsewhere was cut short.
    if (!status.isEmpty() && !status.endsWith("\n\n"))
        text.wellFormed = false;
    finish();
    if (walk.damaged())
        text.wellFormed = false;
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

// The installed packages under `root` (every state with its files on disk: an upgrade cut short leaves
// them unpacked or half-configured, with their files in place), read once: at most `limits.packages` of
// them, each with a name that can name its files. A database that is missing altogether (no status file
// and no package's file list) means none. The list is incomplete when the status file cannot be read
// whole, is not shaped as dpkg writes it (cut inside a paragraph, a paragraph without its package or
// state, damaged as a StatusWalk tells), names no installed package, names one by a name dpkg would not
// write, or names more packages than are kept, and when it is missing beside the packages' file lists.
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

PackageStates PackageDatabase::packageStates() const
{
    return PackageStates{{}, {}, false};
}

PackageStates DpkgDatabase::parsePackageStates(const QByteArray& status, std::size_t maxPackages)
{
    PackageStates states;
    std::set<QString> configFiles;
    std::size_t paragraphs = 0;
    std::string name;
    QByteArray state; // the last word of "Status:"
    const auto finish = [&] {
        if (!name.empty() || !state.isEmpty())
            ++paragraphs;
        if (isPackageName(name) && !state.isEmpty()) {
            const QString package = QString::fromStdString(name);
            if (state == "config-files")
                configFiles.insert(package);
            else if (state != "not-installed")
                states.present.insert(package);
        } else if (!name.empty() || !state.isEmpty()) {
            // A paragraph that names no package or no state cannot be judged: it may be an instance.
            states.complete = false;
        }
        name.clear();
        state.clear();
    };
    StatusWalk walk;
    forEachLine(status, [&](QByteArrayView line) {
        if (isBlank(line)) {
            finish();
            walk.paragraphEnded();
            return;
        }
        QByteArrayView value;
        const bool continuation = line.startsWith(' ') || line.startsWith('\t');
        const QByteArrayView field = walk.line(line, value);
        if (continuation)
            return;
        if (field == "Package") {
            name = value.toByteArray().toStdString();
        } else if (field == "Status") {
            const qsizetype space = value.lastIndexOf(' ');
            state = value.sliced(space + 1).toByteArray();
        }
    });
    finish();
    for (const QString& package : configFiles) {
        if (!states.present.contains(package))
            states.configFilesOnly.insert(package);
    }
    if (paragraphs > maxPackages || walk.damaged())
        states.complete = false;
    return states;
}

PackageStates DpkgDatabase::packageStates() const
{
    const Result<QByteArray> status = readBounded(m_root / kStatus, m_limits.statusBytes);
    if (!status)
        return PackageStates{{}, {}, status.error().isPosix(ENOENT)};
    return parsePackageStates(*status, m_limits.packages);
}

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
