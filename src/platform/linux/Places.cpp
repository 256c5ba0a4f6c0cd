/*
 * Works out the XDG base folders, search lists and user folders for a home and a system root.
 * current gathers the XDG_ variables of the process; resolve first resolves with them alone to
 * learn the config home, then reads user-dirs.dirs from there with a bound and resolves again with
 * its entries. Environment values that are relative, contain NUL or hold the home fall back to
 * defaults, and user-dirs entries must lie strictly inside the home.
 */
#include "platform/Places.h"

#include "platform/BoundedReader.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

extern char** environ;

namespace qm {
namespace {

// The order in which the folders are resolved; m_userFolders is sized by this count and indexed by
// the enum's value.
constexpr std::array<Places::UserFolder, 8> kUserFolders = {
    Places::UserFolder::desktop,     Places::UserFolder::downloads, Places::UserFolder::templates,
    Places::UserFolder::publicShare, Places::UserFolder::documents, Places::UserFolder::music,
    Places::UserFolder::pictures,    Places::UserFolder::videos};

// An unset variable gives nothing, while a set but empty one gives an empty string.
std::optional<std::string> lookup(const Places::Environment& environment, const char* name)
{
    const auto it = environment.find(name);
    if (it == environment.end())
        return std::nullopt;
    return it->second;
}

// True when `path` (standardised) is `home` or a folder that holds it.
bool holdsHome(const Path& path, const Path& home)
{
    const std::string& p = path.native();
    const std::string& h = home.native();
    if (p == "/" || p == h)
        return true;
    // The character after the prefix must be '/': "/home" holds "/home/ann", but "/home/an" does
    // not.
    return h.size() > p.size() && h.compare(0, p.size(), p) == 0 && h[p.size()] == '/';
}

// A base directory: the variable's value when it is an absolute path that does not hold the home,
// else `fallback`.
Path baseDirectory(const Places::Environment& environment, const char* name, const Path& home,
                   const Path& fallback)
{
    const auto value = lookup(environment, name);
    // For example a value of "/" or the home itself would hold the home and so gives the fallback.
    if (!value || value->empty() || value->front() != '/' || value->find('\0') != std::string::npos)
        return fallback;
    const Path path = FileSystem::standardize(Path(*value));
    return holdsHome(path, home) ? fallback : path;
}

// Splits on ':' and drops empty and relative entries; "/opt/share::rel:/usr/share/" gives
// "/opt/share" and "/usr/share". When none remain, or the variable is unset, the fallback list is
// returned.
std::vector<Path> searchList(const Places::Environment& environment, const char* name,
                             const std::vector<Path>& fallback)
{
    std::vector<Path> out;
    if (const auto value = lookup(environment, name)) {
        std::string_view rest = *value;
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            const std::string_view entry = rest.substr(0, colon);
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
            if (!entry.empty() && entry.front() == '/' && entry.find('\0') == std::string_view::npos)
                out.push_back(FileSystem::standardize(Path(std::string(entry))));
        }
    }
    return out.empty() ? fallback : out;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// Only the front is trimmed; the quoted-value parser checks what follows the closing quote itself.
std::string_view trimmedFront(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

// The components of `relative` joined below `base`, or nothing when one of them is "." or "..";
// repeated slashes are one.
std::optional<Path> joinStrictly(const Path& base, std::string_view relative)
{
    // For example, base "/home/ann" with "/Music//x" gives "/home/ann/Music/x", while "/../etc"
    // gives nothing.
    Path out = base;
    while (!relative.empty()) {
        const std::size_t slash = relative.find('/');
        const std::string_view part = relative.substr(0, slash);
        relative = slash == std::string_view::npos ? std::string_view() : relative.substr(slash + 1);
        if (part.empty())
            continue;
        if (part == "." || part == "..")
            return std::nullopt;
        out /= std::string(part);
    }
    return out;
}

// The path one user-dirs value names, or nothing when it is refused.
std::optional<Path> userDirPath(const std::string& value, const Path& home)
{
    if (value.find('\0') != std::string::npos)
        return std::nullopt;
    std::optional<Path> path;
    constexpr std::string_view kHome = "$HOME";
    const std::string_view view = value;
    // "$HOME" must be followed by nothing or a '/'.
    if (view.substr(0, kHome.size()) == kHome) {
        const std::string_view rest = view.substr(kHome.size());
        if (!rest.empty() && rest.front() != '/')
            return std::nullopt; // "$HOMEX", "${HOME}"-like text, another variable
        path = joinStrictly(home, rest);
    } else if (!view.empty() && view.front() == '/') {
        path = joinStrictly(Path("/"), view);
    }
    // The home itself is refused, so "$HOME" and "$HOME/" both fall back to the default.
    if (!path || path->native() == home.native())
        return std::nullopt;
    const std::string& p = path->native();
    const std::string& h = home.native();
    // Strictly below the home; a home of "/" ends in the slash itself, so it needs its own case.
    const bool inside =
        p.size() > h.size() && p.compare(0, h.size(), h) == 0 && (h == "/" || p[h.size()] == '/');
    return inside ? path : std::nullopt;
}

std::optional<Places::UserFolder> folderForKey(std::string_view key)
{
    for (const Places::UserFolder which : kUserFolders) {
        if (key == Places::userDirsKey(which))
            return which;
    }
    return std::nullopt;
}

// A folder named relative to the working folder, as the folder it names: every path a scanner
// compares with or reports is absolute (a program named by an absolute path lies in an absolute home).
// Left as it is when the working folder cannot be read.
Path absoluteOf(const Path& path)
{
    if (path.empty() || path.is_absolute())
        return path;
    std::error_code error;
    Path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute;
}

} // namespace

// Only XDG_ variables are kept and entries without '=' are skipped; emplace leaves the first value
// when a name repeats.
Places Places::current()
{
    Environment environment;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view text(*entry);
        if (text.substr(0, 4) != "XDG_")
            continue;
        const std::size_t equals = text.find('=');
        if (equals != std::string_view::npos)
            environment.emplace(std::string(text.substr(0, equals)), std::string(text.substr(equals + 1)));
    }
    return resolve(FileSystem::homeDirectory(), environment, Path("/"));
}

Places Places::of(const Path& home, const Path& systemRoot)
{
    // The current user's places follow the session's XDG variables; another home takes the defaults.
    Places session = current();
    // Only the current user's home under the real root reuses the session's places; anything else
    // resolves with no variables.
    if (FileSystem::standardize(home) == session.home() && systemRoot == Path("/"))
        return session;
    return resolve(home, {}, systemRoot);
}

Places Places::resolve(const Path& home, const Environment& environment, const Path& systemRoot)
{
    // Two passes are needed because the config home, which XDG_CONFIG_HOME may move, decides where
    // user-dirs.dirs is read; when readBounded gives nothing, the first pass stands.
    Places shell = resolveWith(home, environment, systemRoot, std::nullopt);
    std::optional<QByteArray> file;
    if (auto contents = readBounded(shell.configHome() / "user-dirs.dirs", kUserDirsLimit))
        file = std::move(*contents);
    return file ? resolveWith(home, environment, systemRoot, file) : shell;
}

Places Places::resolveWith(const Path& home, const Environment& environment, const Path& systemRoot,
                           const std::optional<QByteArray>& userDirsFile)
{
    Places p;
    // Made absolute and standardised before anything is derived from them, because baseDirectory
    // and userDirPath compare with m_home as text.
    p.m_home = FileSystem::standardize(absoluteOf(home));
    p.m_systemRoot = FileSystem::standardize(absoluteOf(systemRoot));
    p.m_cacheHome = baseDirectory(environment, "XDG_CACHE_HOME", p.m_home, p.m_home / ".cache");
    p.m_configHome = baseDirectory(environment, "XDG_CONFIG_HOME", p.m_home, p.m_home / ".config");
    p.m_dataHome = baseDirectory(environment, "XDG_DATA_HOME", p.m_home, p.m_home / ".local/share");
    p.m_stateHome = baseDirectory(environment, "XDG_STATE_HOME", p.m_home, p.m_home / ".local/state");
    // p.system needs m_systemRoot, so the root must be set before these lists.
    p.m_dataDirs =
        searchList(environment, "XDG_DATA_DIRS", {p.system("usr/local/share"), p.system("usr/share")});
    p.m_configDirs = searchList(environment, "XDG_CONFIG_DIRS", {p.system("etc/xdg")});

    const std::map<UserFolder, Path> chosen =
        userDirsFile ? parseUserDirs(*userDirsFile, p.m_home) : std::map<UserFolder, Path>{};
    p.m_userFolders.resize(kUserFolders.size());
    // Each folder comes from the file when an entry survived parsing, else the home joined with
    // the default name, for example home/"Downloads".
    for (const UserFolder which : kUserFolders) {
        const auto it = chosen.find(which);
        p.m_userFolders[std::size_t(which)] =
            it != chosen.end() ? it->second : p.m_home / defaultFolderName(which);
    }
    return p;
}

const Path& Places::userFolder(UserFolder which) const
{
    // at throws std::out_of_range for a value outside the vector.
    return m_userFolders.at(std::size_t(which));
}

Path Places::system(const Path& relative) const
{
    const std::string& text = relative.native();
    std::size_t start = 0;
    while (start < text.size() && text[start] == '/')
        ++start;
    // Leading slashes are stripped because joining an absolute path would replace the root: root
    // "/mnt/sys" with "/etc/xdg" gives "/mnt/sys/etc/xdg", and "" or "///" gives the root.
    return start == text.size() ? m_systemRoot : m_systemRoot / text.substr(start);
}

const char* Places::userDirsKey(UserFolder which)
{
    switch (which) {
    case UserFolder::desktop:
        return "XDG_DESKTOP_DIR";
    case UserFolder::downloads:
        return "XDG_DOWNLOAD_DIR";
    case UserFolder::templates:
        return "XDG_TEMPLATES_DIR";
    case UserFolder::publicShare:
        return "XDG_PUBLICSHARE_DIR";
    case UserFolder::documents:
        return "XDG_DOCUMENTS_DIR";
    case UserFolder::music:
        return "XDG_MUSIC_DIR";
    case UserFolder::pictures:
        return "XDG_PICTURES_DIR";
    case UserFolder::videos:
        return "XDG_VIDEOS_DIR";
    }
    // Reached only for a value outside the enum.
    return "";
}

const char* Places::defaultFolderName(UserFolder which)
{
    switch (which) {
    case UserFolder::desktop:
        return "Desktop";
    case UserFolder::downloads:
        return "Downloads";
    case UserFolder::templates:
        return "Templates";
    case UserFolder::publicShare:
        return "Public";
    case UserFolder::documents:
        return "Documents";
    case UserFolder::music:
        return "Music";
    case UserFolder::pictures:
        return "Pictures";
    case UserFolder::videos:
        return "Videos";
    }
    return "";
}

// Reads KEY="value" lines: later lines override earlier ones, and a malformed line for a known key
// erases any earlier value, so the default applies.
std::map<Places::UserFolder, Path> Places::parseUserDirs(const QByteArray& contents, const Path& home)
{
    std::map<UserFolder, Path> out;
    const Path standardHome = FileSystem::standardize(home);
    std::string_view rest(contents.constData(), std::size_t(contents.size()));
    while (!rest.empty()) {
        const std::size_t newline = rest.find('\n');
        std::string_view line = trimmedFront(rest.substr(0, newline));
        rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
        if (line.empty() || line.front() == '#')
            continue;

        std::size_t keyEnd = 0;
        // The key ends at '=' or at a blank.
        while (keyEnd < line.size() && line[keyEnd] != '=' && !isBlank(line[keyEnd]))
            ++keyEnd;
        const auto which = folderForKey(line.substr(0, keyEnd));
        if (!which)
            continue; // a name this file may carry that no folder here uses
        line = trimmedFront(line.substr(keyEnd));
        // A known key without '=' drops what the key had.
        if (line.empty() || line.front() != '=') {
            out.erase(*which);
            continue;
        }
        line = trimmedFront(line.substr(1));

        // The quoted value: "\" escapes the next character, the closing quote ends it and only
        // blanks may follow.
        std::optional<std::string> value;
        if (!line.empty() && line.front() == '"') {
            std::string text;
            std::size_t i = 1;
            for (; i < line.size(); ++i) {
                if (line[i] == '\\') {
                    // A backslash at the end of the line ends the loop with no closing quote, so
                    // the line gives no value.
                    if (++i == line.size())
                        break;
                    text.push_back(line[i]);
                } else if (line[i] == '"') {
                    break;
                } else {
                    text.push_back(line[i]);
                }
            }
            // An unquoted value, or text after the closing quote, gives no value; for example,
            // XDG_MUSIC_DIR="$HOME/My\"Music" gives $HOME/My"Music.
            if (i < line.size() && line[i] == '"' && trimmedFront(line.substr(i + 1)).empty())
                value = std::move(text);
        }
        std::optional<Path> path = value ? userDirPath(*value, standardHome) : std::nullopt;
        if (path)
            out[*which] = std::move(*path);
        else
            out.erase(*which);
    }
    return out;
}

} // namespace qm
