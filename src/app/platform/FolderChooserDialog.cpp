#include "app/platform/FolderChooserDialog.h"

#include "app/models/PostToModel.h"
#include "core/jobs/JobPool.h"
#include "protocol/ShownText.h"

#include <QCollator>
#include <QFile>
#include <QPointer>
#include <QThreadPool>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <numeric>
#include <utility>

namespace qm {

FolderChooserDialog::Listing FolderChooserDialog::listSubfolders(const Path& folder, std::size_t limit)
{
    Listing listing;
    const FileSystem fs;
    Result<UniqueFd> opened = fs.openFolderForReading(folder);
    if (!opened) {
        listing.error = opened.error().domain() == ErrorDomain::Posix ? opened.error().code() : EIO;
        return listing;
    }
    Result<FileSystem::Listing> read = fs.listOpened(opened->get(), folder, limit);
    if (!read) {
        listing.error = read.error().domain() == ErrorDomain::Posix ? read.error().code() : EIO;
        return listing;
    }
    listing.truncated = read->truncated;
    std::vector<std::pair<QString, Path>> shown;
    for (std::size_t i = 0; i < read->names.size(); ++i) {
        const Path& name = read->names[i];
        if (name.native().empty() || name.native().front() == '.')
            continue;
        FileSystem::EntryType type = i < read->types.size() ? read->types[i] : FileSystem::EntryType::unknown;
        if (type == FileSystem::EntryType::unknown) {
            struct stat st
            {
            };
            if (::fstatat(opened->get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
                type = FileSystem::EntryType::folder;
        }
        if (type == FileSystem::EntryType::folder)
            shown.emplace_back(ShownText::fromPath(name), name);
    }
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(shown.begin(), shown.end(), [&](const auto& a, const auto& b) {
        const int order = collator.compare(a.first, b.first);
        return order != 0 ? order < 0 : a.second.native() < b.second.native();
    });
    listing.names.reserve(shown.size());
    for (auto& [text, name] : shown)
        listing.names.push_back(std::move(name));
    return listing;
}

FolderChooserDialog::FolderChooserDialog(const QString& title, const QString& acceptLabel, const Path& start,
                                         QObject* parent)
    : QObject(parent), m_title(title), m_acceptLabel(acceptLabel)
{
    show(FileSystem::standardize(start));
}

QString FolderChooserDialog::shownFolder() const
{
    return ShownText::fromPath(m_shown);
}

bool FolderChooserDialog::canGoUp() const
{
    return m_shown.has_relative_path();
}

QString FolderChooserDialog::note() const
{
    if (m_reading)
        //: Said in the folder chooser's list while it reads the folder shown.
        return tr("Reading…");
    switch (m_listing.error) {
    case 0:
        break;
    case ENOENT:
    case ENOTDIR:
        return tr("There is no folder at this place.");
    case EACCES:
    case EPERM:
        return tr("Quillmere can't read this folder.");
    default:
        return tr("This folder could not be read.");
    }
    if (m_listing.truncated)
        return tr("Not every folder inside is shown.");
    if (m_rowNames.empty())
        return tr("No folders inside.");
    return {};
}

bool FolderChooserDialog::canAccept() const
{
    return !m_finished && (m_chosenRow >= 0 || (m_listing.error != ENOENT && m_listing.error != ENOTDIR));
}

void FolderChooserDialog::chooseRow(int row)
{
    if (row < 0 || row >= int(m_rowNames.size()))
        row = -1;
    if (row == m_chosenRow)
        return;
    m_chosenRow = row;
    emit chosenRowChanged();
    emit stateChanged();
}

void FolderChooserDialog::enterRow(int row)
{
    if (row >= 0 && row < int(m_rowNames.size()))
        show(m_shown / m_rowNames[std::size_t(row)]);
}

void FolderChooserDialog::goUp()
{
    if (canGoUp())
        show(m_shown.parent_path());
}

bool FolderChooserDialog::enterTyped(const QString& text)
{
    // The folder shown, as shown: its name may not be text, so it is taken as it is, not re-encoded.
    if (text == shownFolder()) {
        show(m_shown);
        return true;
    }
    const QByteArray raw = QFile::encodeName(text.trimmed());
    if (raw.isEmpty() || raw.contains('\0'))
        return false;
    Path typed(raw.toStdString());
    if (raw == "~" || raw.startsWith("~/"))
        typed = FileSystem::homeDirectory() / Path(raw.mid(raw.size() > 1 ? 2 : 1).toStdString());
    else if (typed.is_relative())
        typed = m_shown / typed;
    show(FileSystem::standardize(typed));
    return true;
}

Path FolderChooserDialog::folderToAccept() const
{
    return m_chosenRow >= 0 ? m_shown / m_rowNames[std::size_t(m_chosenRow)] : m_shown;
}

void FolderChooserDialog::accept()
{
    if (canAccept())
        finish(folderToAccept());
}

void FolderChooserDialog::cancel()
{
    finish(std::nullopt);
}

void FolderChooserDialog::finish(std::optional<Path> answer)
{
    if (m_finished)
        return;
    m_finished = true;
    ++m_generation;
    m_answer = std::move(answer);
    emit stateChanged();
    emit finished();
}

void FolderChooserDialog::show(const Path& folder)
{
    if (m_finished)
        return;
    m_shown = folder.empty() ? Path("/") : folder;
    m_rowNames.clear();
    m_rowTexts.clear();
    m_listing = {};
    m_reading = true;
    m_chosenRow = -1;
    const unsigned generation = ++m_generation;
    emit shownFolderChanged();
    emit chosenRowChanged();
    emit rowsChanged();
    emit stateChanged();
    QPointer<FolderChooserDialog> self(this);
    jobPool()->start([self, generation, folder = m_shown] {
        Listing listing = listSubfolders(folder);
        postTo(self, [generation, listing = std::move(listing)](FolderChooserDialog& dialog) mutable {
            dialog.applyListing(generation, std::move(listing));
        });
    });
}

void FolderChooserDialog::applyListing(unsigned generation, Listing listing)
{
    if (generation != m_generation)
        return;
    m_reading = false;
    m_listing = std::move(listing);
    m_rowNames = std::move(m_listing.names);
    m_listing.names.clear();
    for (const Path& name : m_rowNames)
        m_rowTexts.append(ShownText::fromPath(name));
    emit rowsChanged();
    emit stateChanged();
}

} // namespace qm
