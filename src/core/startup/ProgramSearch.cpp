/*
 * Builds the ordered folder lists that each starter searches, all below the places' system root
 * except the home's ~/.local/bin. It then resolves a bare program name to the first matching entry
 * through the file system. `withFolders` and `withPathList` keep the root and swap in other
 * absolute folders.
 */
#include "core/startup/ProgramSearch.h"

namespace qm {

ProgramSearch::ProgramSearch(Path systemRoot, std::vector<Path> folders)
    : m_systemRoot(std::move(systemRoot)), m_folders(std::move(folders))
{}

ProgramSearch ProgramSearch::forDesktopEntries(const Places& places)
{
    return ProgramSearch(places.system("/"),
                         {places.home() / ".local/bin", places.system("usr/local/bin"),
                          places.system("usr/bin"), places.system("bin"), places.system("usr/games")});
}

ProgramSearch ProgramSearch::forSystemd(const Places& places)
{
    return ProgramSearch(places.system("/"), {places.system("usr/local/sbin"), places.system("usr/local/bin"),
                                              places.system("usr/sbin"), places.system("usr/bin")});
}

ProgramSearch ProgramSearch::forCron(const Places& places)
{
    return ProgramSearch(places.system("/"), {places.system("usr/bin"), places.system("bin")});
}

ProgramSearch ProgramSearch::withFolders(const QStringList& folders) const
{
    std::vector<Path> paths;
    for (const QString& folder : folders) {
        // Relative folders and those holding NUL are skipped, never resolved against the current
        // directory.
        if (!folder.startsWith(u'/') || folder.contains(QChar(0)))
            continue;
        // Dropping the leading "/" puts the folder below the system root: with root "/fx",
        // "/opt/bin" becomes "/fx/opt/bin", and "/" alone becomes the root itself.
        const std::string relative = folder.toStdString().substr(1);
        paths.push_back(relative.empty() ? m_systemRoot : m_systemRoot / relative);
    }
    return ProgramSearch(m_systemRoot, std::move(paths));
}

ProgramSearch ProgramSearch::withPathList(QStringView list) const
{
    // Empty items kept by the split do not start with "/", so "/usr/bin::/bin" yields two folders.
    return withFolders(list.toString().split(u':'));
}

bool ProgramSearch::isBareName(QStringView name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(QChar(0)) && name != u"." &&
           name != u"..";
}

std::optional<Path> ProgramSearch::find(const FileSystem& fs, QStringView name) const
{
    if (!isBareName(name))
        return std::nullopt;
    const std::string file = name.toString().toStdString();
    for (const Path& folder : m_folders) {
        Path candidate = folder / file;
        // A missing or unreadable entry moves the search to the next folder; a folder is never a
        // match.
        if (const auto status = fs.status(candidate); status && !status->isDirectory())
            return candidate;
    }
    return std::nullopt;
}

std::optional<QString> ProgramSearch::findText(const FileSystem& fs, QStringView name) const
{
    const std::optional<Path> found = find(fs, name);
    if (!found)
        return std::nullopt;
    return QString::fromStdString(found->native());
}

} // namespace qm
