/*
 * Collects the absolute paths a job starts: the programs and interpreter scripts its commands
 * name, then the paths under the home that those scripts' text names. `of` puts `commandPaths`
 * first and appends `namedByScript`. `namedByScript` picks scripts through `scriptOfCommand`,
 * reads a bounded prefix of each with `readBounded`, and scans the bytes with `pathsUnderHome`.
 * `addOnce` keeps each list free of repeats and in order of first appearance. kMaxScripts and
 * kMaxNamedPaths bound both the files read and the paths returned.
 */
#include "core/startup/StartedPaths.h"

#include "platform/BoundedReader.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace qm::StartedPaths {

namespace {

// Whether `c` ends a shell word, or a path written in one.
bool endsWord(char c)
{
    // Any byte up to the space, including controls, ends a word, and so does a shell
    // metacharacter: "$HOME/a;b" names only "a". UTF-8 bytes above 0x7F never end one.
    return static_cast<unsigned char>(c) <= ' ' ||
           std::string_view("'\"`;|&<>()$*?[]{}\\").find(c) != std::string_view::npos;
}

// The script of one command: the one an interpreter is given, else the program itself when it lies
// in `home`.
std::optional<Path> scriptOfCommand(const QString& program, const std::optional<QString>& script,
                                    bool programAsWritten, const Path& home)
{
    // An interpreter's script is taken as given, even when it is relative or lies outside the
    // home.
    if (script)
        return Path(script->toStdString());
    if (!program.startsWith(u'/') || programAsWritten)
        return std::nullopt;
    const Path path(program.toStdString());
    // For a home of /home/u, the program /home/u/bin/x gives "bin/x" and is kept. /usr/bin/x gives
    // "../../usr/bin/x", and the home itself gives "."; both are dropped. An empty result, where
    // no relative form exists, is dropped too.
    const Path relative = path.lexically_relative(home);
    if (relative.empty() || *relative.begin() == ".." || relative == ".")
        return std::nullopt;
    return path;
}

// A linear search: quadratic, but the lists it serves are capped.
void addOnce(std::vector<Path>& paths, Path path)
{
    if (std::find(paths.begin(), paths.end(), path) == paths.end())
        paths.push_back(std::move(path));
}

} // namespace

std::vector<Path> pathsUnderHome(const QByteArray& text, const Path& home)
{
    std::string base = home.native();
    // Trailing slashes are trimmed so the written-out prefix is "/home/u/" and not "/home/u//". A
    // root of "/" stays "/".
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    const std::string prefixes[] = {base + '/', "$HOME/", "${HOME}/", "~/"};
    // The bytes a prefix can start with: every other byte is passed over without a comparison.
    std::array<bool, 256> starts{};
    for (const std::string& prefix : prefixes)
        starts[static_cast<unsigned char>(prefix.front())] = true;
    std::vector<Path> paths;
    const std::string_view view(text.constData(), std::size_t(text.size()));
    // The scan ends as soon as kMaxNamedPaths paths are held.
    for (std::size_t i = 0; i < view.size() && paths.size() < kMaxNamedPaths; ++i) {
        if (!starts[static_cast<unsigned char>(view[i])])
            continue;
        for (const std::string& prefix : prefixes) {
            if (view.compare(i, prefix.size(), prefix) != 0)
                continue;
            // A match inside a longer word ("/x/home/u/...") names something else.
            if (i > 0 && !endsWord(view[i - 1]) && view[i - 1] != '=')
                break;
            std::size_t end = i + prefix.size();
            while (end < view.size() && !endsWord(view[end]))
                ++end;
            // "~//.x/a/" leaves "/.x/a/" after the prefix. Stripping the leading slashes gives
            // ".x/a/", and the trailing slash leaves no filename, so the parent ".x/a" is taken.
            std::string_view rest = view.substr(i + prefix.size(), end - i - prefix.size());
            // The shell reads "~//a" as "~/a": the slashes after the home's are one.
            while (!rest.empty() && rest.front() == '/')
                rest.remove_prefix(1);
            Path relative = Path(rest).lexically_normal();
            if (!relative.has_filename())
                relative = relative.parent_path(); // "a/" names the folder a
            // An empty rest, "." or a path climbing above the home ("a/../..") adds nothing.
            if (!rest.empty() && !relative.empty() && *relative.begin() != ".." && relative != ".")
                addOnce(paths, Path(base) / relative);
            // The scan resumes after the character that ended the word.
            i = end;
            break;
        }
    }
    return paths;
}

std::optional<Path> scriptOf(const LaunchAgent& agent, const Path& home)
{
    return scriptOfCommand(agent.program, agent.script, agent.programAsWritten, home);
}

std::vector<Path> namedByScript(const LaunchAgent& agent, const Path& home)
{
    std::vector<Path> scripts;
    if (std::optional<Path> script = scriptOf(agent, home))
        scripts.push_back(std::move(*script));
    for (const LaunchCommand& command : agent.otherCommands) {
        if (std::optional<Path> script = scriptOfCommand(command.program, command.script, false, home))
            addOnce(scripts, std::move(*script));
    }
    // The main command's script sits first, so it survives the cut to kMaxScripts.
    if (scripts.size() > kMaxScripts)
        scripts.resize(kMaxScripts);
    std::vector<Path> paths;
    for (const Path& script : scripts) {
        const Result<QByteArray> text = readBounded(script, kMaxScriptBytes, ReadExtent::prefix);
        // A script that cannot be read adds nothing, and the others are still read.
        if (!text)
            continue;
        for (Path& path : pathsUnderHome(*text, home)) {
            // A path that is itself one of the scripts is left out.
            if (paths.size() < kMaxNamedPaths &&
                std::find(scripts.begin(), scripts.end(), path) == scripts.end())
                addOnce(paths, std::move(path));
        }
    }
    return paths;
}

std::vector<Path> commandPaths(const LaunchAgent& agent)
{
    std::vector<Path> paths;
    // Only the main program is skipped when written as given; other commands' absolute programs
    // are always taken.
    if (agent.program.startsWith(u'/') && !agent.programAsWritten)
        addOnce(paths, Path(agent.program.toStdString()));
    if (agent.script)
        addOnce(paths, Path(agent.script->toStdString()));
    for (const LaunchCommand& command : agent.otherCommands) {
        if (command.program.startsWith(u'/'))
            addOnce(paths, Path(command.program.toStdString()));
        if (command.script)
            addOnce(paths, Path(command.script->toStdString()));
    }
    return paths;
}

std::vector<Path> of(const LaunchAgent& agent, const Path& home)
{
    std::vector<Path> paths = commandPaths(agent);
    for (Path& path : namedByScript(agent, home))
        paths.push_back(std::move(path));
    return paths;
}

} // namespace qm::StartedPaths
