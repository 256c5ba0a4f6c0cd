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

// The names whose "<name>.d" folders hold drop-ins for the unit `name` in each folder, as systemd
// looks them up: its own, its template's, then the "-" prefixes of its stem ("a-b-.service" and
// "a-.service" for "a-b-c.service"), most specific first. Its type's ("service") is apart, read after
// every folder's others.
std::vector<std::string> dropInNames(const std::string& name)
{
    std::vector<std::string> names{name};
    if (const std::optional<std::string> templateName = templateOf(name))
        names.push_back(*templateName);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return names;
    const std::string type = name.substr(dot);
    std::string stem = name.substr(0, std::min(name.find('@'), dot));
    // A trailing dash is chopped off once before the prefixes are taken.
    if (stem.size() > 1 && stem.back() == '-')
        stem.pop_back();
    for (std::size_t dash = stem.rfind('-'); dash != std::string::npos && dash > 0; dash = stem.rfind('-')) {
        std::string prefix = stem.substr(0, dash + 1) + type;
        if (std::find(names.begin(), names.end(), prefix) == names.end())
            names.push_back(std::move(prefix));
        stem.resize(dash);
    }
    return names;
}

// The type of the unit `name` as the folder of its type's drop-ins names it ("service"), or nothing.
std::optional<std::string> typeOf(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot + 1 >= name.size())
        return std::nullopt;
    return name.substr(dot + 1);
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
    std::optional<std::vector<Path>> list(const Path& folder, LaunchDomain domain)
    {
        const auto listing = m_fs.list(folder / ".", LaunchAgentScanner::kMaxEntries);
        if (!listing) {
            if (mayExist(m_fs, folder))
                coverage.gap(domain, folder);
            return std::nullopt;
        }
        if (listing->truncated)
            coverage.gap(domain, folder);
        return listing->names;
    }

    // `overridden` holds the file ids read in earlier autostart folders, which hide the same ids here.
    void autostartEntries(const LaunchAgentScanner::Folder& dir, std::set<std::string>& overridden)
    {
        const auto names = list(dir.url, dir.domain);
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

    // The units `dir`'s own "*.wants" folders enable, each a job of its domain.
    void units(const LaunchAgentScanner::Folder& dir)
    {
        std::map<std::string, std::vector<Path>> enabled;
        if (!enableLinks(dir.url, dir.domain, enabled))
            return;
        for (auto& [unitName, links] : enabled) {
            std::sort(links.begin(), links.end(),
                      [](const Path& a, const Path& b) { return a.native() < b.native(); });
            const std::optional<Started> started =
                startedUnit(unitName, links, dir.unitPath, [&](const Path&) { return dir.domain; });
            if (!started)
                continue;
            LaunchAgent agent =
                unitJob(unitName, *started, dir, [](const SystemdUnit::ExecCommand&) { return true; });
            agent.domain = dir.domain;
            agent.enableLinks = links;
            agents.push_back(std::move(agent));
        }
    }

    // The units of one manager, whose listed folders are `group` (all with the same `enablePath`).
    void managerUnits(const std::vector<const LaunchAgentScanner::Folder*>& group)
    {
        const LaunchAgentScanner::Folder& first = *group.front();
        std::map<std::string, LaunchDomain> listed; // a listed folder, standardised -> its domain
        for (const LaunchAgentScanner::Folder* folder : group)
            listed.emplace(FileSystem::standardize(folder->url).native(), folder->domain);
        // The domain of `folder` when it is a listed folder; nothing otherwise.
        const auto listedDomain = [&](const Path& folder) -> std::optional<LaunchDomain> {
            const auto found = listed.find(FileSystem::standardize(folder).native());
            return found == listed.end() ? std::nullopt : std::optional<LaunchDomain>(found->second);
        };
        // A gap at `path` is the domain of the listed folder it lies in (a unit, a link in a "*.wants"
        // folder or a drop-in in a ".d" folder of it); else the last listed folder's (the system's).
        const auto gapDomain = [&](const Path& path) {
            Path folder = path;
            for (int up = 0; up < 3 && folder.has_relative_path(); ++up) {
                folder = folder.parent_path();
                if (const std::optional<LaunchDomain> domain = listedDomain(folder))
                    return *domain;
            }
            return group.back()->domain;
        };

        std::map<std::string, std::vector<Path>> enabled;
        for (const Path& folder : first.enablePath)
            enableLinks(folder, listedDomain(folder).value_or(group.back()->domain), enabled);

        // A user's drop-in -> the units it adds commands to, and the first of them as read.
        struct DropIn
        {
            std::vector<std::string> units;
            SystemdUnit unit;
            const LaunchAgentScanner::Folder* folder = nullptr;
        };
        std::map<std::string, DropIn> dropIns;
        const auto usersDropIn = [&](const Path& file) {
            return !file.empty() &&
                   listedDomain(file.parent_path().parent_path()) == LaunchDomain::userAgent &&
                   file.parent_path().extension() == ".d";
        };

        for (auto& [unitName, links] : enabled) {
            std::sort(links.begin(), links.end(),
                      [](const Path& a, const Path& b) { return a.native() < b.native(); });
            const std::optional<Started> started = startedUnit(unitName, links, first.unitPath, gapDomain);
            if (!started)
                continue;
            // The user's drop-ins among the files of the commands it runs.
            for (const SystemdUnit::ExecCommand& command : started->command.commands) {
                if (!usersDropIn(command.file))
                    continue;
                DropIn& dropIn = dropIns[command.file.native()];
                if (dropIn.units.empty()) {
                    dropIn.unit = started->command;
                    dropIn.folder = &folderOf(group, command.file.parent_path().parent_path());
                }
                if (std::find(dropIn.units.begin(), dropIn.units.end(), started->commandName) ==
                    dropIn.units.end())
                    dropIn.units.push_back(started->commandName);
            }

            // The job is of the first domain that holds its file or one of its links, if any does.
            std::optional<LaunchDomain> domain = listedDomain(started->found.url.parent_path());
            for (const Path& link : links) {
                if (const std::optional<LaunchDomain> linkDomain =
                        listedDomain(link.parent_path().parent_path()))
                    domain = domain ? std::min(*domain, *linkDomain) : *linkDomain;
            }
            if (!domain)
                continue;
            const LaunchAgentScanner::Folder* folder = group.front();
            for (const LaunchAgentScanner::Folder* candidate : group) {
                if (candidate->domain == *domain) {
                    folder = candidate;
                    break;
                }
            }
            LaunchAgent agent =
                unitJob(unitName, *started, *folder,
                        [&](const SystemdUnit::ExecCommand& command) { return !usersDropIn(command.file); });
            agent.domain = *domain;
            for (const Path& link : links) {
                if (listedDomain(link.parent_path().parent_path()) == domain)
                    agent.enableLinks.push_back(link);
            }
            agents.push_back(std::move(agent));
        }

        for (auto& [file, dropIn] : dropIns) {
            std::sort(dropIn.units.begin(), dropIn.units.end());
            const Path path(file);
            QList<SystemdUnit::ExecCommand> commands;
            for (const SystemdUnit::ExecCommand& command : dropIn.unit.commands) {
                if (command.file == path)
                    commands.append(command);
            }
            LaunchAgent agent;
            agent.url = path;
            agent.source = LaunchSource::systemdUnit;
            agent.domain = LaunchDomain::userAgent;
            agent.runAtLoad = true;
            agent.label = FileSystem::displayName(path.parent_path().filename().stem());
            // Its first command, whatever its key, is the one it is shown by.
            setCommands(agent, commands, 0, dropIn.unit.execSearchPath, *dropIn.folder);
            agent.description = dropIn.unit.description;
            agent.dropInUnits = std::move(dropIn.units);
            agents.push_back(std::move(agent));
        }
    }

private:
    // A unit that starts, as read: its file with its drop-ins, and the unit whose commands it runs
    // (itself, or the service of a timer's, socket's or path's name) with that one's name and file.
    struct Started
    {
        FoundUnit found;
        SystemdUnit command;
        std::string commandName;
        std::optional<Path> commandUnit;
    };

    // The listed folder of `group` that is `folder`; `group`'s first when none is.
    static const LaunchAgentScanner::Folder&
    folderOf(const std::vector<const LaunchAgentScanner::Folder*>& group, const Path& folder)
    {
        const Path wanted = FileSystem::standardize(folder);
        for (const LaunchAgentScanner::Folder* candidate : group) {
            if (FileSystem::standardize(candidate->url) == wanted)
                return *candidate;
        }
        return *group.front();
    }

    // Adds to `enabled` the units the "*.wants" folders of `folder` name, each with its link; a gap in
    // `domain` where something there cannot be read. False when `folder` cannot be listed.
    bool enableLinks(const Path& folder, LaunchDomain domain,
                     std::map<std::string, std::vector<Path>>& enabled)
    {
        const auto names = list(folder, domain);
        if (!names)
            return false;
        for (const Path& name : *names) {
            if (!endsWith(name.native(), ".wants"))
                continue;
            const Path wants = folder / name;
            const auto status = m_fs.status(wants);
            if (!status || !status->isDirectory()) {
                // A "*.wants" link is not followed out of its folder.
                if (status || mayExist(m_fs, wants))
                    coverage.gap(domain, wants);
                continue;
            }
            const auto links = m_fs.list(wants, LaunchAgentScanner::kMaxEntries);
            if (!links || links->truncated) {
                if (links || mayExist(m_fs, wants))
                    coverage.gap(domain, wants);
                if (!links)
                    continue;
            }
            for (const Path& link : links->names) {
                if (isUnitName(link.native()))
                    enabled[link.native()].push_back(wants / link);
            }
        }
        return true;
    }

    // The unit `unitName` enabled by `links` as found in `unitPath`, or nothing when it is masked,
    // missing or unreadable (a gap in the domain `domainOf` gives the path that could not be read).
    template <typename DomainOf>
    std::optional<Started> startedUnit(const std::string& unitName, const std::vector<Path>& links,
                                       const std::vector<Path>& unitPath, DomainOf domainOf)
    {
        FoundUnit found = findUnit(unitName, unitPath);
        switch (found.kind) {
        case FoundUnit::Kind::masked:
            return std::nullopt;
        case FoundUnit::Kind::unreadable:
            coverage.gap(domainOf(found.url), found.url);
            return std::nullopt;
        case FoundUnit::Kind::missing:
            // A link to a unit outside the folders units are read from is not followed there.
            for (const Path& link : links) {
                if (m_fs.statusFollowingLinks(link)) {
                    coverage.gap(domainOf(link), link);
                    break;
                }
            }
            return std::nullopt;
        case FoundUnit::Kind::read:
            break;
        }
        for (const Path& dropIn : found.unreadableDropIns)
            coverage.gap(domainOf(dropIn), dropIn);
        Started started{found, found.unit, unitName, std::nullopt};
        // A timer, socket or path unit starts the service of its own name: its command is that one's.
        if (found.unit.commands.isEmpty() && !endsWith(unitName, ".service")) {
            const std::string serviceName = unitName.substr(0, unitName.rfind('.')) + ".service";
            const FoundUnit service = findUnit(serviceName, unitPath);
            if (service.kind == FoundUnit::Kind::read) {
                started.command = service.unit;
                started.commandName = serviceName;
                started.commandUnit = service.url;
            }
            for (const Path& dropIn : service.unreadableDropIns)
                coverage.gap(domainOf(dropIn), dropIn);
        }
        return started;
    }

    // The job of the started unit `unitName`, read in `dir`, with the commands `keep` accepts.
    template <typename Keep>
    LaunchAgent unitJob(const std::string& unitName, const Started& started,
                        const LaunchAgentScanner::Folder& dir, Keep keep) const
    {
        LaunchAgent agent;
        agent.url = started.found.url;
        agent.source = LaunchSource::systemdUnit;
        agent.runAtLoad = true;
        agent.label = FileSystem::displayName(unitName);
        agent.commandUnit = started.commandUnit;
        QList<SystemdUnit::ExecCommand> commands;
        for (const SystemdUnit::ExecCommand& command : started.command.commands) {
            if (keep(command))
                commands.append(command);
        }
        // The main command is the first of "ExecStart".
        qsizetype main = 0;
        while (main < commands.size() && commands[main].key != u"ExecStart")
            ++main;
        setCommands(agent, commands, main, started.command.execSearchPath, dir);
        agent.description = started.found.unit.description;
        return agent;
    }

    // Gives `agent` `commands`: the one at `main` (none when out of range) as its program, every other
    // one among `otherCommands`, each expanded by `dir`'s specifiers and its program looked up by
    // `dir`'s programs (or `execSearchPath`'s folders).
    void setCommands(LaunchAgent& agent, const QList<SystemdUnit::ExecCommand>& commands, qsizetype main,
                     const std::optional<QStringList>& execSearchPath,
                     const LaunchAgentScanner::Folder& dir) const
    {
        const ProgramSearch programs =
            execSearchPath ? dir.programs.withFolders(*execSearchPath) : dir.programs;
        for (qsizetype i = 0; i < commands.size(); ++i) {
            SystemdUnit single;
            single.command = commands[i].words;
            std::optional<QStringList> words = single.expandedCommand(dir.specifiers);
            if (i != main) {
                if (words)
                    addCommand(agent, std::move(*words), programs, m_fs, dir.specifiers.expand(u"%h"));
                continue;
            }
            if (words) {
                setCommand(agent, std::move(*words), programs, m_fs, dir.specifiers.expand(u"%h"));
                agent.programMissing = programMissing(agent);
            } else {
                agent.program = SystemdSpecifiers::asWritten(single.command.first());
                for (qsizetype w = 1; w < single.command.size(); ++w)
                    agent.arguments.append(SystemdSpecifiers::asWritten(single.command[w]));
                agent.programAsWritten = true;
            }
        }
    }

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
                readDropIns(found, name, unitPath);
                return found;
            }
        }
        return FoundUnit{};
    }

    // Reads after `found`'s unit its drop-ins as systemd does: every "*.conf" of a "<name>.d" folder,
    // for each name of `dropInNames(unitName)` in each folder of `unitPath`, then for its type's name
    // in each; one name met in an earlier folder hides it in later ones, and one linked to /dev/null is
    // masked. They are read in byte order of their names. One that exists but cannot be read, or is
    // no unit file, is noted in `found` and changes nothing.
    void readDropIns(FoundUnit& found, const std::string& unitName, const std::vector<Path>& unitPath) const
    {
        std::vector<Path> folders;
        const std::vector<std::string> names = dropInNames(unitName);
        for (const Path& folder : unitPath) {
            for (const std::string& name : names)
                folders.push_back(folder / (name + ".d"));
        }
        if (const std::optional<std::string> type = typeOf(unitName)) {
            for (const Path& folder : unitPath)
                folders.push_back(folder / (*type + ".d"));
        }
        // Name -> its file and whether that is a link to follow; nothing when masked.
        std::map<std::string, std::optional<std::pair<Path, bool>>> dropIns;
        for (const Path& dropInFolder : folders) {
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
                unit = found.unit.withDropIn(*bytes, file);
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
    const SystemdSpecifiers::Account account = SystemdSpecifiers::Account::current();
    // The user manager's runtime folder, where %t leads.
    const Path runtime = places.system("run/user") / account.uid.toStdString() / "systemd";
    const Path control = places.configHome() / "systemd/user.control";
    const Path config = places.configHome() / "systemd/user";
    const Path data = places.dataHome() / "systemd/user";
    std::vector<Path> adminUnits;
    for (const Path& configDir : places.configDirs())
        adminUnits.push_back(configDir / "systemd/user");
    adminUnits.push_back(places.system("etc/systemd/user"));
    // The user manager's search path, in systemd's order.
    std::vector<Path> userUnits{control, runtime / "user.control", runtime / "transient",
                                runtime / "generator.early", config};
    userUnits.insert(userUnits.end(), adminUnits.begin(), adminUnits.end());
    userUnits.insert(userUnits.end(),
                     {runtime / "user", places.system("run/systemd/user"), runtime / "generator", data});
    for (const Path& dataDir : places.dataDirs())
        userUnits.push_back(dataDir / "systemd/user");
    userUnits.insert(userUnits.end(), {places.system("usr/local/lib/systemd/user"),
                                       places.system("usr/lib/systemd/user"), runtime / "generator.late"});
    const std::vector<Path> systemUnits{
        places.system("etc/systemd/system"), places.system("usr/local/lib/systemd/system"),
        places.system("usr/lib/systemd/system"), places.system("lib/systemd/system")};
    // Units enabled for every user run in each user's own manager, as the user's units do.
    const SystemdSpecifiers userManager = SystemdSpecifiers::forUser(places, account);
    const ProgramSearch entryPrograms = ProgramSearch::forDesktopEntries(places);
    const ProgramSearch unitPrograms = ProgramSearch::forSystemd(places);
    // An entry's command runs in the user's session: its shell strings' "~" is the user's home.
    const auto userManagerFolder = [&](LaunchDomain domain, const Path& url) {
        return Folder{domain,       url,      LaunchSource::systemdUnit, userUnits, userManager,
                      unitPrograms, userUnits};
    };
    std::vector<Folder> dirs{{LaunchDomain::userAgent,
                              places.configHome() / "autostart",
                              LaunchSource::autostartEntry,
                              {},
                              userManager,
                              entryPrograms}};
    for (const Path& folder : {control, config, data})
        dirs.push_back(userManagerFolder(LaunchDomain::userAgent, folder));
    for (const Path& configDir : places.configDirs())
        dirs.push_back({LaunchDomain::systemAgent,
                        configDir / "autostart",
                        LaunchSource::autostartEntry,
                        {},
                        userManager,
                        entryPrograms});
    for (const Path& folder : adminUnits)
        dirs.push_back(userManagerFolder(LaunchDomain::systemAgent, folder));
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
    std::set<std::vector<Path>> managersRead;
    for (const Folder& dir : m_dirs) {
        switch (dir.source) {
        case LaunchSource::autostartEntry:
            gathering.autostartEntries(dir, autostartIds);
            break;
        case LaunchSource::systemdUnit:
            if (dir.enablePath.empty()) {
                gathering.units(dir);
            } else if (managersRead.insert(dir.enablePath).second) {
                // A manager's folders are read together, at the first of them.
                std::vector<const Folder*> group;
                for (const Folder& other : m_dirs) {
                    if (other.source == LaunchSource::systemdUnit && other.enablePath == dir.enablePath)
                        group.push_back(&other);
                }
                gathering.managerUnits(group);
            }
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
