#include "app/platform/FolderChooserDialog.h"

#include "core/jobs/OwnThread.h"
#include "core/jobs/PostTo.h"
#include "core/jobs/ProbeWithinLimit.h"
#include "platform/SystemClock.h"
#include "protocol/ShownText.h"

#include <QCollator>
#include <QFile>
#include <QPointer>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <numeric>
#include <optional>
#include <utility>

namespace qm {

namespace {

// The subfolders of `folder` as read, unsorted: system calls only, so a read stuck on a share that
// stopped answering and left to finish on its own touches nothing but what it owns.
FolderChooserDialog::Listing readSubfolders(const FileSystem& fs, const Path& folder, std::size_t limit)
{
    FolderChooserDialog::Listing listing;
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
    for (std::size_t i = 0; i < read->names.size(); ++i) {
        Path& name = read->names[i];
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
            listing.names.push_back(std::move(name));
    }
    return listing;
}

// Puts the names in the order shown: by their text, numbers by value, case aside.
void sortForShowing(FolderChooserDialog::Listing& listing)
{
    std::vector<std::pair<QString, Path>> shown;
    shown.reserve(listing.names.size());
    for (Path& name : listing.names)
        shown.emplace_back(ShownText::fromPath(name), std::move(name));
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(shown.begin(), shown.end(), [&](const auto& a, const auto& b) {
        const int order = collator.compare(a.first, b.first);
        return order != 0 ? order < 0 : a.second.native() < b.second.native();
    });
    listing.names.clear();
    for (auto& [text, name] : shown)
        listing.names.push_back(std::move(name));
}

} // namespace

FolderChooserDialog::Listing FolderChooserDialog::listSubfolders(const Path& folder, std::size_t limit)
{
    return listSubfolders(FileSystem(), folder, limit);
}

FolderChooserDialog::Listing FolderChooserDialog::listSubfolders(const FileSystem& fs, const Path& folder,
                                                                 std::size_t limit)
{
    Listing listing = readSubfolders(fs, folder, limit);
    sortForShowing(listing);
    return listing;
}

FolderChooserDialog::FolderChooserDialog(const QString& title, const QString& acceptLabel, const Path& start,
                                         QObject* parent, FileSystem fs, std::shared_ptr<const Clock> clock)
    : QObject(parent), m_title(title), m_acceptLabel(acceptLabel), m_fs(std::move(fs)),
      m_clock(clock ? std::move(clock) : SystemClock::shared())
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
    if (m_listing.unanswered)
        //: Said in the folder chooser's list when the folder shown (a network share, say) did not answer
        //: in time.
        return tr("This folder does not answer.");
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
    return !m_finished && !m_listing.unanswered &&
           (m_chosenRow >= 0 || (m_listing.error != ENOENT && m_listing.error != ENOTDIR));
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
    // The wait is paced by the share the folder may lie on: never on the job pool. Everything the read
    // uses is its own (it makes system calls only), as it may return long after the dialog is gone; the
    // names are put in order only once it answered in time.
    startOnOwnThread([self, generation, folder = m_shown, fs = m_fs, clock = m_clock] {
        std::string probeKey = "chooser list";
        probeKey += '\n' + folder.native();
        std::optional<Listing> listed = probeWithinLimit<Listing>(
            probeKey, [fs, folder] { return readSubfolders(fs, folder, maxEntries); }, *clock, listingLimit);
        Listing listing;
        if (listed) {
            listing = std::move(*listed);
            sortForShowing(listing);
        } else {
            listing.unanswered = true;
        }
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
