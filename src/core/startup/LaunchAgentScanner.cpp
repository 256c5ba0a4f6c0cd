#include "core/startup/LaunchAgentScanner.h"

#include "core/cleaning/RootOnlyPath.h"
#include "core/startup/LaunchAgentParser.h"
#include "core/startup/ProgramSearch.h"
#include "core/startup/ShellCommandLine.h"
#include "core/startup/SystemdUnit.h"
#include "core/xdg/DesktopEntry.h"
#include "platform/BoundedReader.h"
#include "platform/MayExist.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>
#include <system_error>

namespace qm {
namespace {

QString nameWithoutExtension(const Path& file)
{
    return FileSystem::displayName(file.filename().stem());
}

// The coverage gathered during one scan.
class Coverage
{
public:
    // Notes a gap in `domain` at `path`: the domain is unreadable, and it stays root-only only while
    // every gap in it is one that only another owner may read.
    void gap(LaunchDomain domain, const Path& path)
    {
        if (std::find(m_unreadable.begin(), m_unreadable.end(), domain) == m_unreadable.end())
            m_unreadable.push_back(domain);
        if (!RootOnlyPath::denies(path))
            m_explainedOtherwise.insert(domain);
    }

    const std::vector<LaunchDomain>& unreadable() const { return m_unreadable; }

    std::vector<LaunchDomain> rootOnly() const
    {
        std::vector<LaunchDomain> domains;
        for (LaunchDomain domain : m_unreadable) {
            if (!m_explainedOtherwise.contains(domain))
                domains.push_back(domain);
        }
        return domains;
    }

private:
    std::vector<LaunchDomain> m_unreadable;
    std::set<LaunchDomain> m_explainedOtherwise;
};

bool endsWith(const std::string& text, std::string_view suffix)
{
    return text.size() > suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Whether `name` reads as a unit name: a stem, a dot and a type ("sync.service").
bool isUnitName(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    return dot != std::string::npos && dot > 0 && dot + 1 < name.size();
}

// The template a unit instance comes from ("a@.service" for "a@b.service"), or nothing.
std::optional<std::string> templateOf(const std::string& name)
{
    const std::size_t at = name.find('@');
    const std::size_t dot = name.rfind('.');
    if (at == std::string::npos || dot == std::string::npos || dot <= at + 1)
        return std::nullopt;
    return name.substr(0, at + 1) + name.substr(dot);
}

// The command `words` (the program first, never empty) runs, and the script an interpreter among
// them is given. A program named without a path is the file `programs` finds, as its runner would
// start it, when one does.
LaunchCommand commandOf(QStringList words, const ProgramSearch& programs, const FileSystem& fs)
{
    LaunchCommand command;
    command.program = words.takeFirst();
    if (std::optional<QString> found = programs.findText(fs, command.program))
        command.program = std::move(*found);
    command.arguments = std::move(words);
    command.script = LaunchAgentParser::scriptFor(command.program, command.arguments);
    // A script the shell reads into itself runs as an interpreter's does.
    if ((command.program == u"." || command.program == u"source") && !command.arguments.isEmpty() &&
        command.arguments.front().startsWith(u'/'))
        command.script = command.arguments.front();
    return command;
}

// How deep shells started by shell strings are followed.
constexpr int kMaxShellDepth = 2;

// Appends to `commands` what `command` runs when it is a shell given a "-c" string: each command of
// the string, read as the shell reads it (`home` standing for "~" and "$HOME") and found on the
// same search path, a shell among them followed in turn; at most ShellCommandLine::kMaxCommands in
// all. Clears `whole` when a string could not be read whole.
void addShellCommands(const LaunchCommand& command, const ProgramSearch& programs, const FileSystem& fs,
                      const std::optional<QString>& home, std::vector<LaunchCommand>& commands, bool& whole,
                      int depth = 0)
{
    if (!ShellCommandLine::isShell(command.program))
        return;
    const std::optional<QString> text = ShellCommandLine::commandString(command.arguments);
    if (!text)
        return;
    if (depth >= kMaxShellDepth) {
        whole = false;
        return;
    }
    const ShellCommandLine::Reading reading = ShellCommandLine::read(*text, home);
    whole = whole && reading.whole;
    for (const QStringList& words : reading.commands) {
        LaunchCommand inner = commandOf(words, programs, fs);
        commands.push_back(inner);
        addShellCommands(inner, programs, fs, home, commands, whole, depth + 1);
    }
}

// Gives `agent` the command `words` runs as its main one (see `commandOf`), and appends to its other
// commands what a shell string of it runs.
void setCommand(LaunchAgent& agent, QStringList words, const ProgramSearch& programs, const FileSystem& fs,
                const std::optional<QString>& home)
{
    LaunchCommand command = commandOf(std::move(words), programs, fs);
    bool whole = true;
    addShellCommands(command, programs, fs, home, agent.otherCommands, whole);
    agent.shellStringCut = agent.shellStringCut || !whole;
    agent.program = std::move(command.program);
    agent.arguments = std::move(command.arguments);
    agent.script = std::move(command.script);
}

// Appends to `agent`'s other commands the command `words` runs and what a shell string of it runs.
void addCommand(LaunchAgent& agent, QStringList words, const ProgramSearch& programs, const FileSystem& fs,
                const std::optional<QString>& home)
{
    agent.otherCommands.push_back(commandOf(std::move(words), programs, fs));
    bool whole = true;
    addShellCommands(LaunchCommand(agent.otherCommands.back()), programs, fs, home, agent.otherCommands,
                     whole);
    agent.shellStringCut = agent.shellStringCut || !whole;
}

// Where a unit was found by name.
struct FoundUnit
{
    enum class Kind { missing, masked, unreadable, read } kind = Kind::missing;
    Path url;                                 // the file read, or the entry that could not be
    SystemdUnit unit;                         // with its drop-ins read after it
    std::vector<Path> unreadableDropIns = {}; // drop-ins that exist but could not be read
};

// The jobs and coverage of one scan, filled folder by folder.
class Gathering
{
public:
    explicit Gathering(const FileSystem& fs) : m_fs(fs) {}

    std::vector<LaunchAgent> agents;
    Coverage coverage;

    // The folder's names, or nothing when it cannot be listed (a gap unless nothing is there). "/."
    // makes the listing follow a folder that is itself a symbolic link.
    std::optional<std::vector<Path>> list(const LaunchAgentScanner::Folder& dir)
    {
        const auto listing = m_fs.list(dir.url / ".", LaunchAgentScanner::kMaxEntries);
        if (!listing) {
            if (mayExist(m_fs, dir.url))
                coverage.gap(dir.domain, dir.url);
            return std::nullopt;
        }
        if (listing->truncated)
            coverage.gap(dir.domain, dir.url);
        return listing->names;
    }

    // `overridden` holds the file ids read in earlier autostart folders, which hide the same ids here.
    void autostartEntries(const LaunchAgentScanner::Folder& dir, std::set<std::string>& overridden)
    {
        const auto names = list(dir);
        if (!names)
            return;
        std::set<std::string> readHere;
        for (const Path& name : *names) {
            if (name.extension() != ".desktop" || overridden.contains(name.native()))
                continue;
            const Path file = dir.url / name;
            const Result<DesktopEntry> entry = DesktopEntry::read(file, LaunchAgentScanner::kMaxFileBytes);
            if (!entry) {
                // An entry that cannot be read hides nothing: the one it may override is still listed.
                if (mayExist(m_fs, file))
                    coverage.gap(dir.domain, file);
                continue;
            }
            readHere.insert(name.native());
            if (entry->boolean(QStringLiteral("Hidden")) == true ||
                entry->boolean(QStringLiteral("X-GNOME-Autostart-enabled")) == false)
                continue;
            LaunchAgent agent;
            agent.url = file;
            agent.source = LaunchSource::autostartEntry;
            agent.domain = dir.domain;
            agent.runAtLoad = true;
            const QString shownName = entry->string(QStringLiteral("Name")).value_or(QString());
            agent.label = shownName.isEmpty() ? nameWithoutExtension(file) : shownName;
            if (std::optional<QStringList> arguments = entry->execArguments(file))
                setCommand(agent, std::move(*arguments), dir.programs, m_fs, dir.specifiers.expand(u"%h"));
            agent.programMissing = programMissing(agent);
            agent.description = entry->string(QStringLiteral("Comment")).value_or(QString());
            agent.onlyShowIn = entry->stringList(QStringLiteral("OnlyShowIn"));
            agent.notShowIn = entry->stringList(QStringLiteral("NotShowIn"));
            agents.push_back(std::move(agent));
        }
        overridden.merge(readHere);
    }

    void units(const LaunchAgentScanner::Folder& dir)
    {
        const auto names = list(dir);
        if (!names)
            return;
        // Unit name -> its enable links, ordered by name so the jobs come out the same every time.
        std::map<std::string, std::vector<Path>> enabled;
        for (const Path& name : *names) {
            if (!endsWith(name.native(), ".wants"))
                continue;
            const Path wants = dir.url / name;
            const auto status = m_fs.status(wants);
            if (!status || !status->isDirectory()) {
                // A "*.wants" link is not followed out of its folder.
                if (status || mayExist(m_fs, wants))
                    coverage.gap(dir.domain, wants);
                continue;
            }
            const auto links = m_fs.list(wants, LaunchAgentScanner::kMaxEntries);
            if (!links || links->truncated) {
                if (links || mayExist(m_fs, wants))
                    coverage.gap(dir.domain, wants);
                if (!links)
                    continue;
            }
            for (const Path& link : links->names) {
                if (isUnitName(link.native()))
                    enabled[link.native()].push_back(wants / link);
            }
        }

        for (auto& [unitName, links] : enabled) {
            std::sort(links.begin(), links.end(),
                      [](const Path& a, const Path& b) { return a.native() < b.native(); });
            const FoundUnit found = findUnit(unitName, dir.unitPath);
            switch (found.kind) {
            case FoundUnit::Kind::masked:
                continue;
            case FoundUnit::Kind::unreadable:
                coverage.gap(dir.domain, found.url);
                continue;
            case FoundUnit::Kind::missing:
                // A link to a unit outside the folders units are read from is not followed there.
                for (const Path& link : links) {
                    if (m_fs.statusFollowingLinks(link)) {
                        coverage.gap(dir.domain, link);
                        break;
                    }
                }
                continue;
            case FoundUnit::Kind::read:
                break;
            }
            for (const Path& dropIn : found.unreadableDropIns)
                coverage.gap(dir.domain, dropIn);
            LaunchAgent agent;
            agent.url = found.url;
            agent.source = LaunchSource::systemdUnit;
            agent.domain = dir.domain;
            agent.runAtLoad = true;
            agent.label = FileSystem::displayName(unitName);
            // A timer, socket or path unit starts the service of its own name: its command is that one's.
            SystemdUnit command = found.unit;
            if (command.commands.isEmpty() && !endsWith(unitName, ".service")) {
                const FoundUnit service =
                    findUnit(unitName.substr(0, unitName.rfind('.')) + ".service", dir.unitPath);
                if (service.kind == FoundUnit::Kind::read) {
                    command = service.unit;
                    agent.commandUnit = service.url;
                }
                for (const Path& dropIn : service.unreadableDropIns)
                    coverage.gap(dir.domain, dropIn);
            }
            const ProgramSearch programs =
                command.execSearchPath ? dir.programs.withFolders(*command.execSearchPath) : dir.programs;
            if (!command.program.isEmpty()) {
                if (std::optional<QStringList> words = command.expandedCommand(dir.specifiers)) {
                    setCommand(agent, std::move(*words), programs, m_fs, dir.specifiers.expand(u"%h"));
                    agent.programMissing = programMissing(agent);
                } else {
                    agent.program = command.program;
                    agent.arguments = command.arguments;
                    agent.programAsWritten = true;
                }
            }
            // Every other command the unit runs, the main one (the first of "ExecStart") left out once.
            const auto main =
                std::find_if(command.commands.cbegin(), command.commands.cend(),
                             [](const SystemdUnit::ExecCommand& c) { return c.key == u"ExecStart"; });
            for (auto it = command.commands.cbegin(); it != command.commands.cend(); ++it) {
                if (it == main)
                    continue;
                SystemdUnit single;
                single.command = it->words;
                if (std::optional<QStringList> words = single.expandedCommand(dir.specifiers))
                    addCommand(agent, std::move(*words), programs, m_fs, dir.specifiers.expand(u"%h"));
            }
            agent.description = found.unit.description;
            agent.enableLinks = links;
            agents.push_back(std::move(agent));
        }
    }

private:
    // Whether the program or script `agent` names by absolute path is gone: nothing stands there, even
    // through links (a folder on the way that is missing counts; one that cannot be read does not).
    bool programMissing(const LaunchAgent& agent) const
    {
        const auto gone = [this](const QString& text) {
            if (!text.startsWith(u'/'))
                return false;
            const auto status = m_fs.statusFollowingLinks(Path(text.toStdString()));
            return !status && (status.error().isPosix(ENOENT) || status.error().isPosix(ENOTDIR));
        };
        return gone(agent.program) || (agent.script && gone(*agent.script));
    }

    // The unit `name` as systemd finds it: the first folder of `unitPath` holding it, else its template.
    FoundUnit findUnit(const std::string& name, const std::vector<Path>& unitPath) const
    {
        std::vector<std::string> candidates{name};
        if (const std::optional<std::string> templateName = templateOf(name))
            candidates.push_back(*templateName);
        std::set<std::string> folders;
        for (const Path& folder : unitPath)
            folders.insert(FileSystem::standardize(folder).native());

        for (const std::string& candidate : candidates) {
            for (const Path& folder : unitPath) {
                Path entry = folder / candidate;
                const auto status = m_fs.status(entry);
                if (!status) {
                    if (status.error().isPosix(ENOENT) || status.error().isPosix(ENOTDIR))
                        continue;
                    return FoundUnit{FoundUnit::Kind::unreadable, entry, {}};
                }
                if (status->isSymlink()) {
                    std::error_code error;
                    const Path target = std::filesystem::read_symlink(entry, error);
                    if (error)
                        return FoundUnit{FoundUnit::Kind::unreadable, entry, {}};
                    if (target == "/dev/null")
                        return FoundUnit{FoundUnit::Kind::masked, entry, {}};
                    const Path resolved =
                        FileSystem::standardize(target.is_absolute() ? target : folder / target);
                    if (!folders.contains(resolved.parent_path().native())) {
                        if (!mayExist(m_fs, entry))
                            continue; // a dangling alias names nothing
                        return FoundUnit{FoundUnit::Kind::unreadable, entry, {}};
                    }
                    entry = resolved;
                }
                Result<SystemdUnit> unit = SystemdUnit::read(entry, LaunchAgentScanner::kMaxFileBytes);
                if (!unit) {
                    if (!mayExist(m_fs, entry))
                        continue;
                    return FoundUnit{FoundUnit::Kind::unreadable, entry, {}};
                }
                FoundUnit found{FoundUnit::Kind::read, entry, std::move(unit).value()};
                readDropIns(found, candidates, unitPath);
                return found;
            }
        }
        return FoundUnit{};
    }

    // Reads after `found`'s unit its drop-ins as systemd does: every "*.conf" of a "<name>.d" folder,
    // for each name of `names` (the unit's and its template's), in the folders of `unitPath`; one
    // name met in an earlier folder hides it in later ones, and one linked to /dev/null is masked.
    // They are read in byte order of their names. One that exists but cannot be read, or is no unit
    // file, is noted in `found` and changes nothing.
    void readDropIns(FoundUnit& found, const std::vector<std::string>& names,
                     const std::vector<Path>& unitPath) const
    {
        // Name -> its file and whether that is a link to follow; nothing when masked.
        std::map<std::string, std::optional<std::pair<Path, bool>>> dropIns;
        for (const Path& folder : unitPath) {
            for (const std::string& name : names) {
                const Path dropInFolder = folder / (name + ".d");
                const auto listing = m_fs.list(dropInFolder / ".", LaunchAgentScanner::kMaxEntries);
                if (!listing) {
                    if (mayExist(m_fs, dropInFolder))
                        found.unreadableDropIns.push_back(dropInFolder);
                    continue;
                }
                if (listing->truncated)
                    found.unreadableDropIns.push_back(dropInFolder);
                for (const Path& entry : listing->names) {
                    if (entry.extension() != ".conf" || dropIns.contains(entry.native()))
                        continue;
                    const Path file = dropInFolder / entry;
                    const auto status = m_fs.status(file);
                    const bool link = status && status->isSymlink();
                    std::error_code error;
                    if (link && std::filesystem::read_symlink(file, error) == "/dev/null" && !error)
                        dropIns.emplace(entry.native(), std::nullopt);
                    else
                        dropIns.emplace(entry.native(), std::pair(file, link));
                }
            }
        }
        for (const auto& [name, dropIn] : dropIns) {
            if (!dropIn)
                continue;
            const auto& [file, link] = *dropIn;
            // A read never writes: a drop-in linked from elsewhere is read where it lies, as systemd does.
            const Result<QByteArray> bytes =
                link ? readBoundedFollowingLinks(file, LaunchAgentScanner::kMaxFileBytes)
                     : readBounded(file, LaunchAgentScanner::kMaxFileBytes);
            std::optional<SystemdUnit> unit;
            if (bytes)
                unit = found.unit.withDropIn(*bytes);
            if (unit)
                found.unit = std::move(*unit);
            else if (bytes || (link ? m_fs.statusFollowingLinks(file).ok() : mayExist(m_fs, file)))
                found.unreadableDropIns.push_back(file);
        }
    }

    const FileSystem& m_fs;
};

} // namespace

LaunchAgentScanner::LaunchAgentScanner(FileSystem fileSystem, std::vector<Folder> dirs)
    : m_fs(std::move(fileSystem)), m_dirs(std::move(dirs))
{}

std::vector<LaunchAgentScanner::Folder> LaunchAgentScanner::standardDirs(const Places& places)
{
    const std::vector<Path> userUnits{places.configHome() / "systemd/user", places.system("etc/systemd/user"),
                                      places.dataHome() / "systemd/user",
                                      places.system("usr/local/lib/systemd/user"),
                                      places.system("usr/lib/systemd/user")};
    const std::vector<Path> systemUnits{
        places.system("etc/systemd/system"), places.system("usr/local/lib/systemd/system"),
        places.system("usr/lib/systemd/system"), places.system("lib/systemd/system")};
    // Units enabled for every user run in each user's own manager, as the user's units do.
    const SystemdSpecifiers userManager =
        SystemdSpecifiers::forUser(places, SystemdSpecifiers::Account::current());
    const ProgramSearch entryPrograms = ProgramSearch::forDesktopEntries(places);
    const ProgramSearch unitPrograms = ProgramSearch::forSystemd(places);
    // An entry's command runs in the user's session: its shell strings' "~" is the user's home.
    std::vector<Folder> dirs{{LaunchDomain::userAgent,
                              places.configHome() / "autostart",
                              LaunchSource::autostartEntry,
                              {},
                              userManager,
                              entryPrograms},
                             {LaunchDomain::userAgent, places.configHome() / "systemd/user",
                              LaunchSource::systemdUnit, userUnits, userManager, unitPrograms}};
    for (const Path& configDir : places.configDirs())
        dirs.push_back({LaunchDomain::systemAgent,
                        configDir / "autostart",
                        LaunchSource::autostartEntry,
                        {},
                        userManager,
                        entryPrograms});
    dirs.push_back({LaunchDomain::systemAgent, places.system("etc/systemd/user"), LaunchSource::systemdUnit,
                    userUnits, userManager, unitPrograms});
    dirs.push_back({LaunchDomain::systemDaemon, places.system("etc/systemd/system"),
                    LaunchSource::systemdUnit, systemUnits, SystemdSpecifiers::forSystem(places),
                    unitPrograms});
    return dirs;
}

std::vector<LaunchAgentScanner::Folder> LaunchAgentScanner::standardDirsOf(const Path& home,
                                                                           const Path& systemRoot)
{
    const Places current = Places::current();
    if (FileSystem::standardize(home) == current.home() && FileSystem::standardize(systemRoot) == Path("/"))
        return standardDirs(current);
    return standardDirs(Places::resolve(home, {}, systemRoot));
}

LaunchAgentScanner::Scan LaunchAgentScanner::scanWithCoverage() const
{
    Gathering gathering(m_fs);
    std::set<std::string> autostartIds;
    for (const Folder& dir : m_dirs) {
        switch (dir.source) {
        case LaunchSource::autostartEntry:
            gathering.autostartEntries(dir, autostartIds);
            break;
        case LaunchSource::systemdUnit:
            gathering.units(dir);
            break;
        }
    }
    std::vector<LaunchAgent>& agents = gathering.agents;
    const Coverage& coverage = gathering.coverage;

    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<std::pair<QString, LaunchAgent>> keyed;
    keyed.reserve(agents.size());
    for (LaunchAgent& agent : agents) {
        // Never empty: an entry without a name goes by its file's, a unit by its own name.
        QString key = agent.label;
        keyed.emplace_back(std::move(key), std::move(agent));
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [&](const auto& a, const auto& b) { return collator.compare(a.first, b.first) < 0; });

    Scan scan;
    scan.agents.reserve(keyed.size());
    for (auto& [key, agent] : keyed)
        scan.agents.push_back(std::move(agent));
    scan.unreadableDomains = coverage.unreadable();
    scan.rootOnlyDomains = coverage.rootOnly();
    return scan;
}

} // namespace qm
