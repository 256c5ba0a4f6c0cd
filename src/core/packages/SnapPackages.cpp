/*
 * Reads a snap's name, version, package files and current revision from the snap layout on disk.
 * Names pass `isValidName` before they build a path or a file prefix, and the target of the
 * `current` link passes `isRevisionName` before it is joined to the folder.
 */
#include "core/packages/SnapPackages.h"

#include "core/text/PlainText.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace qm::SnapPackages {
namespace {

bool isLowerOrDigit(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

} // namespace

bool isValidName(const QString& name)
{
    // A name is 1 to 40 characters of lowercase ASCII letters, digits and single hyphens, neither
    // starting nor ending with a hyphen, e.g. "my-app2".
    if (name.isEmpty() || name.size() > 40 || name.front() == QLatin1Char('-') ||
        name.back() == QLatin1Char('-') || name.contains(QLatin1String("--")))
        return false;
    bool letter = false;
    for (const QChar c : name) {
        if (c == QLatin1Char('-') || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            letter = letter || c != QLatin1Char('-');
        else if (!isLowerOrDigit(c))
            return false;
    }
    // At least one letter is needed: "2048" is rejected.
    return letter;
}

QString versionFromMetadata(const QByteArray& yaml)
{
    const std::string_view text(yaml.constData(), std::size_t(yaml.size()));
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Only a key at the very start of a line counts, so an indented "version:" in a nested map
        // is skipped; the first match wins.
        if (!line.starts_with("version:"))
            continue;
        std::string_view value = PlainText::trimmedBlankBytes(line.substr(8));
        // A value wrapped in one matching pair of quotes loses them ("'1.2'" gives "1.2"); an
        // unquoted one loses a trailing comment ("1.2 # beta" gives "1.2").
        if (value.size() >= 2 && (value.front() == '\'' || value.front() == '"') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        else if (const std::size_t comment = value.find(" #"); comment != std::string_view::npos)
            value = PlainText::trimmedBlankBytes(value.substr(0, comment));
        return QString::fromUtf8(value.data(), qsizetype(value.size()));
    }
    return {};
}

QString nameOfCommand(const QString& program)
{
    static const QString kCommands = QStringLiteral("/snap/bin/");
    if (!program.startsWith(kCommands))
        return {};
    const QString command = program.mid(kCommands.size());
    // The text before the first dot: "/snap/bin/foo.bar" names "foo", while "/usr/bin/foo" names
    // nothing.
    const QString name = command.section(QLatin1Char('.'), 0, 0);
    return isValidName(name) ? name : QString();
}

std::vector<Path> packageFiles(const Path& snapsFolder, const QString& name)
{
    std::vector<Path> out;
    if (!isValidName(name))
        return out;
    const FileSystem fs;
    const auto listing = fs.list(snapsFolder, kMaxPackageFiles);
    if (!listing)
        return out;
    const std::string prefix = name.toStdString() + '_';
    for (const Path& entry : listing->names) {
        const std::string& file = entry.native();
        // The length test leaves at least one byte between "<name>_" and ".snap".
        if (file.size() <= prefix.size() + 5 || !file.starts_with(prefix) || !file.ends_with(".snap"))
            continue;
        // "<name>_<revision>.snap": a parallel instance's files ("<name>_<key>_<revision>.snap") are
        // another snap's.
        const std::string_view revision =
            std::string_view(file).substr(prefix.size(), file.size() - prefix.size() - 5);
        if (revision.empty() || revision.find('_') != std::string_view::npos)
            continue;
        const auto status = fs.status(snapsFolder / entry);
        // Only regular files count; a symbolic link is left out even when it leads to one.
        if (status && status->isRegular() && !status->isSymlink())
            out.push_back(snapsFolder / entry);
    }
    // Sorted by path, so the result does not depend on the listing's order.
    std::sort(out.begin(), out.end());
    return out;
}

bool isRevisionName(std::string_view name)
{
    // One optional leading 'x', then 1 to 20 ASCII digits: "42" and "x3" pass, while "x" and "4a"
    // do not.
    if (!name.empty() && name.front() == 'x')
        name.remove_prefix(1);
    return !name.empty() && name.size() <= 20 &&
           std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<Path> currentRevision(const Path& snapFolder)
{
    std::array<char, 64> target{};
    const ssize_t length = ::readlink((snapFolder / "current").c_str(), target.data(), target.size());
    // readlink writes no terminating NUL; a length that fills the buffer may have been cut short,
    // so it is refused along with errors and an empty target.
    if (length <= 0 || std::size_t(length) >= target.size())
        return std::nullopt;
    const std::string_view name(target.data(), std::size_t(length));
    // The target must be a bare revision name inside the same folder; any target holding a slash
    // fails here.
    if (!isRevisionName(name))
        return std::nullopt;
    const Path revision = snapFolder / std::string(name);
    const auto status = FileSystem().status(revision);
    if (!status || !status->isDirectory())
        return std::nullopt;
    return revision;
}

} // namespace qm::SnapPackages
