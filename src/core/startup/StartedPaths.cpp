#include "core/startup/StartedPaths.h"

#include "platform/BoundedReader.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace qm::StartedPaths {

std::vector<Path> pathsUnderHome(const QByteArray& text, const Path& home)
{
    std::string base = home.native();
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    const std::string prefixes[] = {base + '/', "$HOME/", "${HOME}/", "~/"};
    const auto ends = [](char c) {
        return static_cast<unsigned char>(c) <= ' ' ||
               std::string_view("'\"`;|&<>()$*?[]{}\\").find(c) != std::string_view::npos;
    };
    std::vector<Path> paths;
    const std::string_view view(text.constData(), std::size_t(text.size()));
    for (std::size_t i = 0; i < view.size() && paths.size() < kMaxNamedPaths; ++i) {
        for (const std::string& prefix : prefixes) {
            if (view.compare(i, prefix.size(), prefix) != 0)
                continue;
            // A match inside a longer word ("/x/home/u/...") names something else.
            if (i > 0 && !ends(view[i - 1]) && view[i - 1] != '=')
                break;
            std::size_t end = i + prefix.size();
            while (end < view.size() && !ends(view[end]))
                ++end;
            const std::string rest(view.substr(i + prefix.size(), end - i - prefix.size()));
            const Path relative = Path(rest).lexically_normal();
            if (!rest.empty() && !relative.empty() && *relative.begin() != ".." && relative != ".") {
                const Path path = Path(base) / relative;
                if (std::find(paths.begin(), paths.end(), path) == paths.end())
                    paths.push_back(path);
            }
            i = end;
            break;
        }
    }
    return paths;
}

std::optional<Path> scriptOf(const LaunchAgent& agent, const Path& home)
{
    if (agent.script)
        return Path(agent.script->toStdString());
    if (!agent.program.startsWith(u'/') || agent.programAsWritten)
        return std::nullopt;
    const Path program(agent.program.toStdString());
    const Path relative = program.lexically_relative(home);
    if (relative.empty() || *relative.begin() == ".." || relative == ".")
        return std::nullopt;
    return program;
}

std::vector<Path> namedByScript(const LaunchAgent& agent, const Path& home)
{
    const std::optional<Path> script = scriptOf(agent, home);
    if (!script)
        return {};
    const Result<QByteArray> text = readBounded(*script, kMaxScriptBytes, ReadExtent::prefix);
    if (!text)
        return {};
    std::vector<Path> paths = pathsUnderHome(*text, home);
    std::erase(paths, *script);
    return paths;
}

std::vector<Path> of(const LaunchAgent& agent, const Path& home)
{
    std::vector<Path> paths;
    if (agent.program.startsWith(u'/') && !agent.programAsWritten)
        paths.emplace_back(agent.program.toStdString());
    if (agent.script)
        paths.emplace_back(agent.script->toStdString());
    for (Path& path : namedByScript(agent, home))
        paths.push_back(std::move(path));
    return paths;
}

} // namespace qm::StartedPaths
