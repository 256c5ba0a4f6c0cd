#include "core/apps/DesktopAppScanner.h"

#include "core/apps/AppVersion.h"
#include "core/packages/SnapPackages.h"
#include "core/startup/ProgramSearch.h"
#include "core/xdg/DesktopEntry.h"
#include "platform/BoundedReader.h"
#include "platform/OpenAt2.h"
#include "platform/UniqueFd.h"

#include <QCollator>
#include <QFileInfo>
#include <QLocale>
#include <QXmlStreamReader>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace qm {
namespace {

const Path kApplications("applications");
const Path kExports("exports/share");

bool isHidden(const Path& name)
{
    const std::string& text = name.native();
    return !text.empty() && text.front() == '.';
}

bool endsWith(const std::string& text, std::string_view suffix)
{
    return text.size() > suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// `path` lies strictly below `folder` (both standardised, compared byte for byte).
bool isBelow(const Path& path, const Path& folder)
{
    const std::string p = FileSystem::standardize(path).native();
    std::string f = FileSystem::standardize(folder).native();
    if (!f.empty() && f.back() != '/')
        f += '/';
    return p.size() > f.size() && p.compare(0, f.size(), f) == 0;
}

// What an installation's "product-info.json" (an IDE's of the JetBrains platform) says: the
// "dataDirectoryName" its data folders are named by ("IdeaIC2023.3") and the "productVendor" folder that
// holds them ("JetBrains", "Google"), each when it is one plain folder name, and its "version"
// ("2023.3.2"), empty when none. Nothing when there is no such file or it is no JSON object.
struct ProductInfo
{
    std::optional<QString> dataName;
    QString vendor;
    QString version;
};

// The string `key` of `info` when it is one plain folder name (not empty, ".", "..", nor holding a slash
// or a NUL, at most 255 bytes).
std::optional<QString> folderName(const nlohmann::json& info, const char* key)
{
    const auto found = info.find(key);
    if (found == info.end() || !found->is_string())
        return std::nullopt;
    const std::string& name = found->get_ref<const std::string&>();
    if (name.empty() || name.size() > 255 || name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
        return std::nullopt;
    return QString::fromStdString(name);
}

std::optional<ProductInfo> productInfo(const Path& installation)
{
    const auto bytes =
        readBounded(installation / "product-info.json", DesktopAppScanner::kMaxProductInfoBytes);
    if (!bytes)
        return std::nullopt;
    const nlohmann::json info =
        nlohmann::json::parse(bytes->constData(), bytes->constData() + bytes->size(), nullptr, false);
    if (!info.is_object())
        return std::nullopt;
    ProductInfo product;
    if (const auto version = info.find("version"); version != info.end() && version->is_string())
        product.version = QString::fromStdString(version->get_ref<const std::string&>());
    product.dataName = folderName(info, "dataDirectoryName");
    product.vendor = folderName(info, "productVendor").value_or(QString());
    return product;
}

// The first release version a Flatpak's metainfo names, or empty.
QString metainfoVersion(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement &&
            reader.name() == QLatin1String("release")) {
            return reader.attributes().value(QLatin1String("version")).toString();
        }
    }
    return {};
}

// The largest icon file a link may lead to, in bytes.
constexpr qint64 kMaxLinkedIconBytes = 8 * 1024 * 1024;

// The icon file the link `link` leads to, resolved as if `root` were "/" (an absolute target, and any
// ".." above it, stay inside `root`), as its real path: only a regular file of at most
// kMaxLinkedIconBytes lying strictly below one of `places` (real paths). Nothing for a link outside
// `root`, one that dangles or loops, or anything else at its end.
std::optional<Path> linkedIcon(const Path& link, const Path& root, const std::vector<Path>& places)
{
    const Path relative = FileSystem::standardize(link).lexically_relative(FileSystem::standardize(root));
    if (relative.empty() || *relative.begin() == ".." || relative.is_absolute())
        return std::nullopt;
    const UniqueFd rootFd(::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!rootFd)
        return std::nullopt;
    open_how how{};
    how.flags = O_PATH | O_CLOEXEC;
    how.resolve = RESOLVE_IN_ROOT | RESOLVE_NO_MAGICLINKS;
    const UniqueFd file(openat2Settled(rootFd.get(), relative.c_str(), how));
    struct stat status
    {
    };
    if (!file || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size > kMaxLinkedIconBytes)
        return std::nullopt;
    std::array<char, 4096> target{};
    const std::string self = "/proc/self/fd/" + std::to_string(file.get());
    const ssize_t length = ::readlink(self.c_str(), target.data(), target.size());
    if (length <= 0 || std::size_t(length) >= target.size())
        return std::nullopt;
    const Path resolved(std::string(target.data(), std::size_t(length)));
    if (std::none_of(places.begin(), places.end(),
                     [&](const Path& place) { return isBelow(resolved, place); }))
        return std::nullopt;
    return resolved;
}

} // namespace

bool DesktopAppScanner::isLauncher(const QString& name)
{
    static const std::set<QString> launchers{QStringLiteral("env"),    QStringLiteral("sh"),
                                             QStringLiteral("bash"),   QStringLiteral("flatpak"),
                                             QStringLiteral("exec"),   QStringLiteral("python3"),
                                             QStringLiteral("python"), QStringLiteral("java"),
                                             QStringLiteral("gjs"),    QStringLiteral("xdg-open")};
    return launchers.contains(name);
}

struct DesktopAppScanner::Walk
{
    std::stop_token stop;
    std::set<QString> seenIds; // desktop file ids, first wins
    std::vector<InstalledApp> apps;
    std::vector<Path> programs; // parallel to apps: the resolved program, or empty
    std::vector<Path> roots;    // parallel to apps: the entry folder the entry came from
    bool complete = true;
    std::size_t entries = 0;
};

DesktopAppScanner::DesktopAppScanner(Places places, std::shared_ptr<const PackageDatabase> packages,
                                     QString localeName, QString iconTheme, std::size_t maxEntries)
    : m_places(std::move(places)),
      m_packages(packages ? std::move(packages) : std::make_shared<DpkgDatabase>(m_places.systemRoot())),
      m_locale(localeName.isEmpty() ? QLocale::system().name() : std::move(localeName)),
      m_iconTheme(std::move(iconTheme)), m_maxEntries(maxEntries)
{}

std::vector<Path> DesktopAppScanner::entryFolders() const
{
    std::vector<Path> bases{m_places.dataHome()};
    const std::vector<Path>& dirs = m_places.dataDirs();
    for (const Path& exports : {m_places.userFlatpak() / kExports, m_places.systemFlatpak() / kExports,
                                m_places.snapState() / "desktop"}) {
        if (std::find(dirs.begin(), dirs.end(), exports) == dirs.end())
            bases.push_back(exports);
    }
    bases.insert(bases.end(), dirs.begin(), dirs.end());
    std::vector<Path> folders;
    for (const Path& base : bases) {
        Path folder = FileSystem::standardize(base / kApplications);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(std::move(folder));
    }
    return folders;
}

void DesktopAppScanner::readFolder(const Path& root, const Path& folder, const QString& prefix, int depth,
                                   Walk& walk) const
{
    const FileSystem fs;
    // The exports of a Flatpak installation are links into its deployments; the folders themselves
    // are not, so no linked folder is entered.
    const auto listing = fs.list(folder, m_maxEntries);
    if (!listing) {
        if (fs.exists(folder))
            walk.complete = false;
        return;
    }
    if (listing->truncated)
        walk.complete = false;
    std::vector<Path> names = listing->names;
    std::sort(names.begin(), names.end());
    for (const Path& name : names) {
        if (walk.stop.stop_requested()) {
            walk.complete = false;
            return;
        }
        if (isHidden(name))
            continue;
        if (++walk.entries > m_maxEntries) {
            walk.complete = false; // an application may lie among the entries left unread
            continue;
        }
        const Path file = folder / name;
        const QString fileName = QString::fromUtf8(name.native());
        if (!endsWith(name.native(), ".desktop")) {
            const auto status = fs.status(file);
            if (status && status->isDirectory() && !status->isSymlink() && depth < 3)
                readFolder(root, file, prefix + fileName + QLatin1Char('-'), depth + 1, walk);
            continue;
        }
        const QString fileId = prefix + fileName;
        if (walk.seenIds.contains(fileId))
            continue;
        const auto bytes = readBoundedFollowingLinks(file, DesktopEntry::kMaxBytes);
        if (!bytes) {
            // A dangling export (an uninstalled Flatpak's) is no application; a denial may hide one.
            if (!bytes.error().isPosix(ENOENT))
                walk.complete = false;
            continue;
        }
        const auto entry = DesktopEntry::parse(*bytes);
        if (!entry)
            continue; // not an entry: the desktop ignores it, and so a later one of that id counts
        walk.seenIds.insert(fileId);
        if (entry->string(QStringLiteral("Type")) != QLatin1String("Application") ||
            entry->boolean(QStringLiteral("NoDisplay")).value_or(false) ||
            entry->boolean(QStringLiteral("Hidden")).value_or(false))
            continue;

        InstalledApp app;
        app.url = file;
        app.desktopId = fileId.chopped(8);
        const QString language = m_locale.section(QLatin1Char('_'), 0, 0);
        std::optional<QString> appName;
        for (const QString& key :
             {QStringLiteral("Name[") + m_locale + QLatin1Char(']'),
              QStringLiteral("Name[") + language + QLatin1Char(']'), QStringLiteral("Name")}) {
            if ((appName = entry->string(key)))
                break;
        }
        app.name = appName.value_or(app.desktopId);
        app.iconName = entry->string(QStringLiteral("Icon")).value_or(QString());
        app.windowClass = entry->string(QStringLiteral("StartupWMClass")).value_or(QString());
        app.handlesAppstream = entry->stringList(QStringLiteral("MimeType"))
                                   .contains(QStringLiteral("x-scheme-handler/appstream"));
        app.version =
            AppVersion::sanitize(entry->string(QStringLiteral("X-AppImage-Version")).value_or(QString()));
        app.flatpakId = entry->string(QStringLiteral("X-Flatpak")).value_or(QString());
        if (app.flatpakId.isEmpty() &&
            (isBelow(root, m_places.userFlatpak()) || isBelow(root, m_places.systemFlatpak())))
            app.flatpakId = app.desktopId;

        Path program;
        QString snapCommand; // the snap whose command Exec starts
        // Whether the program the entry starts is there: its TryExec, or else the program of Exec (the
        // Desktop Entry Specification's rule). One that cannot be named counts as there.
        std::optional<bool> programThere;
        if (const auto tryExec = entry->string(QStringLiteral("TryExec")); tryExec && !tryExec->isEmpty()) {
            const QByteArray raw = tryExec->toUtf8();
            if (raw.startsWith('/') || !raw.contains('/'))
                programThere = !programPath(raw).empty();
        }
        if (const auto args = entry->execArguments(file)) {
            QStringList words = *args;
            // "env VAR=value program …" and "pkexec program …" start the program; a shell or Flatpak
            // command names none.
            static const QStringList prefixes{QStringLiteral("env"), QStringLiteral("pkexec"),
                                              QStringLiteral("sudo")};
            while (!words.isEmpty() && (prefixes.contains(QFileInfo(words.front()).fileName()) ||
                                        words.front().contains(QLatin1Char('='))))
                words.removeFirst();
            if (!words.isEmpty() && !isLauncher(QFileInfo(words.front()).fileName())) {
                const QByteArray raw = words.front().toUtf8();
                app.programName = QFileInfo(words.front()).fileName();
                snapCommand = SnapPackages::nameOfCommand(words.front());
                if (raw.startsWith('/') || !raw.contains('/')) {
                    program = programPath(raw);
                    if (!programThere)
                        programThere = !program.empty();
                }
            }
        }
        // A snap's entry names its snap, or starts one of its commands; it is there while the snap is
        // mounted.
        if (app.flatpakId.isEmpty()) {
            QString snap = snapCommand;
            if (snap.isEmpty() && isBelow(root, m_places.snapState()))
                snap = entry->string(QStringLiteral("X-SnapInstanceName")).value_or(QString());
            if (SnapPackages::isValidName(snap)) {
                app.snapName = snap;
                programThere = fs.exists(m_places.snapMounts() / snap.toStdString());
            }
        }
        // A Flatpak's entry is there while the Flatpak is.
        if (!app.flatpakId.isEmpty()) {
            const std::string id = app.flatpakId.toStdString();
            programThere = id.find('/') == std::string::npos && id != "." && id != ".." &&
                           (fs.exists(m_places.userFlatpak() / "app" / id) ||
                            fs.exists(m_places.systemFlatpak() / "app" / id));
        }
        if (!programThere.value_or(true))
            continue; // a launcher whose program is gone: no installed application
        app.bundleID = app.flatpakId.isEmpty() ? app.desktopId : app.flatpakId;
        walk.apps.push_back(std::move(app));
        walk.programs.push_back(std::move(program));
        walk.roots.push_back(root);
    }
}

Path DesktopAppScanner::programPath(const QByteArray& program) const
{
    const FileSystem fs;
    if (program.isEmpty() || program.contains('\0'))
        return {};
    if (program.startsWith('/')) {
        const Path absolute(program.toStdString());
        const Path file = isBelow(absolute, m_places.home()) ? absolute : m_places.system(absolute);
        return fs.exists(file) ? file : Path();
    }
    return ProgramSearch::forDesktopEntries(m_places).find(fs, QString::fromUtf8(program)).value_or(Path());
}

std::optional<Path> DesktopAppScanner::iconFile(const QString& icon) const
{
    if (icon.isEmpty() || icon.contains(QChar(0)))
        return std::nullopt;
    const FileSystem fs;
    // The icon theme folders, by their bases: ~/.icons, the data home's and every entry folder's
    // share folder's "icons"; then the pixmaps.
    std::vector<Path> bases{m_places.home() / ".icons", m_places.dataHome() / "icons"};
    std::vector<Path> pixmaps{m_places.dataHome() / "pixmaps"};
    for (const Path& folder : entryFolders()) {
        bases.push_back(folder.parent_path() / "icons");
        pixmaps.push_back(folder.parent_path() / "pixmaps");
    }
    // Flatpak exports its applications' icons as links into their deployments (through "current" and
    // "active"), and a theme may link one icon to another: a link is followed where it leads into a
    // deployment, a snap or an icon folder, resolved inside the system root (or the home, for a home
    // that lies outside it) so that nothing outside it is ever reached. Where a link may lead is read
    // once a link is met.
    std::optional<std::vector<Path>> linkTargets;
    const auto targets = [&]() -> const std::vector<Path>& {
        if (!linkTargets) {
            linkTargets.emplace();
            for (const Path& install : {m_places.systemFlatpak(), m_places.userFlatpak()}) {
                linkTargets->push_back(FileSystem::resolveLinks(install / "app"));
                linkTargets->push_back(FileSystem::resolveLinks(install / "runtime"));
            }
            linkTargets->push_back(FileSystem::resolveLinks(m_places.snapMounts()));
            for (const auto* folders : {&bases, &pixmaps}) {
                for (const Path& folder : *folders)
                    linkTargets->push_back(FileSystem::resolveLinks(folder));
            }
        }
        return *linkTargets;
    };
    const auto drawable = [&](const Path& file) -> std::optional<Path> {
        if (file.extension() != ".png" && file.extension() != ".svg")
            return std::nullopt;
        const auto status = fs.status(file);
        if (status && status->isRegular())
            return file;
        if (!status || !status->isSymlink())
            return std::nullopt;
        const Path& root = isBelow(file, m_places.systemRoot()) ? m_places.systemRoot() : m_places.home();
        return linkedIcon(file, root, targets());
    };
    if (icon.startsWith(QLatin1Char('/'))) {
        const Path absolute(icon.toStdString());
        return drawable(isBelow(absolute, m_places.home()) ? absolute : m_places.system(absolute));
    }
    if (icon.contains(QLatin1Char('/')) || icon.startsWith(QLatin1Char('.')))
        return std::nullopt;
    // Some entries name the file ("editor.png") where a theme name is meant.
    QString base = icon;
    if (base.endsWith(QLatin1String(".png")) || base.endsWith(QLatin1String(".svg")))
        base.chop(4);
    const std::string name = base.toStdString();
    const auto firstOf = [&](const Path& folder, bool vectorFirst) -> std::optional<Path> {
        for (const char* suffix : {vectorFirst ? ".svg" : ".png", vectorFirst ? ".png" : ".svg"}) {
            if (auto file = drawable(folder / (name + suffix)))
                return file;
        }
        return std::nullopt;
    };

    // The icon theme lookup: the current theme, then hicolor, which every desktop falls back to; in
    // each, the scalable folder first (drawn at any size), then the sized ones, largest first; then
    // the pixmaps.
    QStringList themes;
    if (!m_iconTheme.isEmpty() && !m_iconTheme.contains(QLatin1Char('/')) &&
        !m_iconTheme.startsWith(QLatin1Char('.')) && !m_iconTheme.contains(QChar(0)) &&
        m_iconTheme != QLatin1String("hicolor"))
        themes.push_back(m_iconTheme);
    themes.push_back(QStringLiteral("hicolor"));
    static const char* const sizes[] = {"512x512", "256x256", "192x192", "128x128", "96x96", "72x72",
                                        "64x64",   "48x48",   "32x32",   "24x24",   "22x22", "16x16"};
    for (const QString& theme : themes) {
        const std::string themeName = theme.toStdString();
        for (const Path& root : bases) {
            if (const auto file = firstOf(root / themeName / "scalable/apps", true))
                return file;
        }
        for (const char* size : sizes) {
            for (const Path& root : bases) {
                if (const auto file = firstOf(root / themeName / size / "apps", false))
                    return file;
            }
        }
    }
    for (const Path& folder : pixmaps) {
        if (const auto file = firstOf(folder, false))
            return file;
    }
    return std::nullopt;
}

void DesktopAppScanner::finish(Walk& walk) const
{
    const FileSystem fs;
    const Path& root = m_places.systemRoot();
    const bool rootIsSlash = FileSystem::standardize(root) == Path("/");
    // The path the package manager records for a file under the system root.
    const auto recorded = [&](const Path& file) -> std::optional<Path> {
        if (rootIsSlash)
            return FileSystem::standardize(file);
        if (!isBelow(file, root))
            return std::nullopt;
        const std::string r = FileSystem::standardize(root).native();
        return Path(FileSystem::standardize(file).native().substr(r.size() == 1 ? 0 : r.size()));
    };

    std::vector<Path> asked;
    for (std::size_t i = 0; i < walk.apps.size(); ++i) {
        if (const auto p = recorded(walk.apps[i].url))
            asked.push_back(*p);
        if (!walk.programs[i].empty())
            if (const auto p = recorded(walk.programs[i]))
                asked.push_back(*p);
    }
    const std::map<Path, InstalledPackage> owners = m_packages->owners(asked);
    const auto ownerOf = [&](const Path& file) -> std::optional<InstalledPackage> {
        const auto p = recorded(file);
        if (!p)
            return std::nullopt;
        const auto found = owners.find(*p);
        return found == owners.end() ? std::nullopt : std::optional<InstalledPackage>(found->second);
    };

    // AppImages in ~/Applications; one an entry launches is that entry's application.
    std::set<std::string> launchedImages;
    const Path images = m_places.userApplications();
    for (std::size_t i = 0; i < walk.apps.size(); ++i) {
        InstalledApp& app = walk.apps[i];
        const Path& program = walk.programs[i];
        // An IDE's installation: "<installation>/bin/<program>" beside its "product-info.json".
        Path installation;
        if (!program.empty() && program.parent_path().filename() == "bin") {
            const Path folder = program.parent_path().parent_path();
            if (std::optional<ProductInfo> product = productInfo(folder)) {
                if (product->dataName) {
                    app.productDataName = std::move(*product->dataName);
                    app.productVendor = std::move(product->vendor);
                    installation = folder;
                }
                // A package's own version, where one installed it, is read below and wins.
                if (app.version.isEmpty())
                    app.version = AppVersion::sanitize(product->version);
            }
        }
        if (!app.flatpakId.isEmpty()) {
            const bool user = isBelow(walk.roots[i], m_places.userFlatpak()) ||
                              fs.exists(m_places.userFlatpak() / "app" / app.flatpakId.toStdString());
            const Path install = user ? m_places.userFlatpak() : m_places.systemFlatpak();
            app.origin = user ? AppOrigin::userFlatpak : AppOrigin::systemFlatpak;
            const Path deployment = install / "app" / app.flatpakId.toStdString();
            app.sizeRoots = {deployment};
            const Path share = deployment / "current/active/files/share";
            for (const char* folder : {"metainfo", "appdata"}) {
                for (const char* suffix : {".metainfo.xml", ".appdata.xml"}) {
                    const auto xml = readBoundedFollowingLinks(
                        share / folder / (app.flatpakId.toStdString() + suffix), kMaxMetainfoBytes);
                    if (xml && app.version.isEmpty())
                        app.version = AppVersion::sanitize(metainfoVersion(*xml));
                }
            }
            continue;
        }
        if (!app.snapName.isEmpty()) {
            const std::string snap = app.snapName.toStdString();
            app.origin = AppOrigin::snap;
            app.sizeRoots = SnapPackages::packageFiles(m_places.snapState() / "snaps", app.snapName);
            const auto yaml = readBoundedFollowingLinks(
                m_places.snapMounts() / snap / "current/meta/snap.yaml", SnapPackages::kMaxMetadataBytes);
            if (yaml)
                app.version = AppVersion::sanitize(SnapPackages::versionFromMetadata(*yaml));
            continue;
        }
        if (const auto package = ownerOf(app.url)) {
            app.origin = AppOrigin::debianPackage;
            app.packageName = package->name;
            app.version = AppVersion::sanitize(AppVersion::debianUpstream(package->version));
            continue;
        }
        if (!program.empty() && isBelow(program, m_places.home())) {
            const bool image = isBelow(program, images);
            app.origin = image ? AppOrigin::appImage : AppOrigin::homeFile;
            if (isBelow(app.url, m_places.home())) {
                // An installation in the home goes whole: its program alone would leave the rest.
                std::optional<FileStatus> folder;
                if (!installation.empty())
                    if (auto status = fs.status(installation))
                        folder = *status;
                const auto holdsAPlace = [&] {
                    for (const Path& place :
                         {m_places.dataHome(), m_places.configHome(), m_places.cacheHome(),
                          m_places.stateHome(), m_places.userApplications()}) {
                        if (FileSystem::standardize(place) == FileSystem::standardize(installation) ||
                            isBelow(place, installation))
                            return true;
                    }
                    return false;
                };
                if (folder && folder->isDirectory() && !folder->isSymlink() &&
                    isBelow(installation, m_places.home()) && !holdsAPlace())
                    app.removal = {installation, app.url};
                else
                    app.removal = {program, app.url};
            } else {
                app.origin = AppOrigin::other; // a system entry for a user's program: not ours to move
            }
            if (image)
                launchedImages.insert(FileSystem::standardize(program).native());
            app.sizeRoots = app.removal;
            continue;
        }
        if (!program.empty()) {
            if (const auto package = ownerOf(program)) {
                app.origin = AppOrigin::debianPackage;
                app.packageName = package->name;
                app.version = AppVersion::sanitize(AppVersion::debianUpstream(package->version));
                continue;
            }
            const Path opt = m_places.optionalSoftware();
            if (isBelow(program, opt)) {
                const std::string rest = FileSystem::standardize(program).native().substr(
                    FileSystem::standardize(opt).native().size() + 1);
                const Path top = opt / rest.substr(0, rest.find('/'));
                const auto status = fs.status(top);
                if (status && !status->isSymlink() && status->owner != ::getuid()) {
                    app.origin = AppOrigin::administrator;
                    app.removal = {top};
                    app.sizeRoots = {top};
                    continue;
                }
            }
        }
        app.origin =
            isBelow(app.url, m_places.home()) && program.empty() ? AppOrigin::homeFile : AppOrigin::other;
        if (app.origin == AppOrigin::homeFile) {
            app.removal = {app.url};
            app.sizeRoots = app.removal;
        }
    }

    for (InstalledApp& app : walk.apps)
        app.icon = iconFile(app.iconName);

    if (const auto listing = fs.list(images, m_maxEntries)) {
        if (listing->truncated)
            walk.complete = false;
        std::vector<Path> names = listing->names;
        std::sort(names.begin(), names.end());
        for (const Path& name : names) {
            const std::string& text = name.native();
            if (isHidden(name) || !(endsWith(text, ".AppImage") || endsWith(text, ".appimage")))
                continue;
            const Path file = images / name;
            if (launchedImages.contains(FileSystem::standardize(file).native()))
                continue;
            const auto status = fs.status(file);
            if (!status || !(status->isRegular() || status->isSymlink()))
                continue;
            InstalledApp app;
            app.url = file;
            app.name = FileSystem::displayName(Path(text.substr(0, text.size() - 9)));
            app.origin = AppOrigin::appImage;
            app.programName = FileSystem::displayName(name);
            app.removal = {file};
            app.sizeRoots = {file};
            walk.apps.push_back(std::move(app));
        }
    } else if (fs.exists(images)) {
        walk.complete = false;
    }
}

AppScanner::Listing DesktopAppScanner::listApps(std::stop_token stop) const
{
    Walk walk;
    walk.stop = std::move(stop);
    for (const Path& folder : entryFolders())
        readFolder(folder, folder, {}, 0, walk);
    finish(walk);

    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(walk.apps.begin(), walk.apps.end(), [&](const InstalledApp& a, const InstalledApp& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    return AppScanner::Listing{std::move(walk.apps), walk.complete};
}

qint64 DesktopAppScanner::measure(const InstalledApp& app, const BoundedSizer& sizer,
                                  std::stop_token stop) const
{
    qint64 total = 0;
    if (app.origin == AppOrigin::debianPackage) {
        const FileSystem fs;
        std::set<std::pair<quint64, quint64>> seen;
        for (const Path& file : m_packages->filesOf(app.packageName)) {
            if (stop.stop_requested())
                break;
            const auto status = fs.status(m_places.system(file));
            if (status && status->isRegular() && seen.insert({status->id.device, status->id.inode}).second)
                total += status->allocated;
        }
        return total;
    }
    for (const Path& root : app.sizeRoots)
        total += sizer.size(root, {}, BoundedSizer::kNodeLimit, false, BoundedSizer::kDeadlineSeconds,
                            nullptr, stop);
    return total;
}

} // namespace qm
