#pragma once

#include "platform/FileSystem.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class Clock;

// What Quillmere's own folder chooser shows and answers, where the desktop has no chooser of its own
// to lend (its window is `FolderChooserWindow.qml`): the folder shown, its subfolders as rows, the
// row the user chose, and what "Scan" answers — the row chosen since the folder shown was entered,
// else the folder shown. Entering a folder (a row, a typed path, going up) chooses no row. Subfolders
// are listed at most `maxEntries` entries read, hidden ones and links left out (a link is never
// followed from the list; a typed path or the start folder may be one); a listing started before the
// last folder change is dropped. A folder on a share that stopped answering holds its listing in the
// kernel, so each listing is a probe of its own (`probeWithinLimit`, one per folder) waited for on a
// thread of its own, never on the job pool the modules' jobs share: after `listingLimit` the folder
// "does not answer", and while its listing is still out, a new visit says so at once. Names read from disk
// are shown as text only, with control and layout characters replaced. Lives on the GUI thread.
class FolderChooserDialog final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString acceptLabel READ acceptLabel CONSTANT)
    // The folder shown, as text.
    Q_PROPERTY(QString shownFolder READ shownFolder NOTIFY shownFolderChanged)
    Q_PROPERTY(bool canGoUp READ canGoUp NOTIFY shownFolderChanged)
    // The subfolders of the folder shown, as text, in the order shown.
    Q_PROPERTY(QStringList rows READ rows NOTIFY rowsChanged)
    // The row the user chose, -1 for none.
    Q_PROPERTY(int chosenRow READ chosenRow NOTIFY chosenRowChanged)
    // What the list says in words: reading, no subfolders, can't be read, does not answer, not all shown;
    // else empty.
    Q_PROPERTY(QString note READ note NOTIFY stateChanged)
    // Whether the folder shown is being read.
    Q_PROPERTY(bool reading READ reading NOTIFY stateChanged)
    // Whether "Scan" has a folder to answer: not while the folder shown is known not to be one, nor once
    // it did not answer (a scan of it would wait on the same share).
    Q_PROPERTY(bool canAccept READ canAccept NOTIFY stateChanged)

public:
    // The most entries one listing reads.
    static constexpr std::size_t maxEntries = 20'000;
    // How long a listing is waited for before its folder counts as not answering.
    static constexpr std::chrono::milliseconds listingLimit{5'000};

    // Shows `start`, and starts listing it through `fs`, each listing waited for at most `listingLimit`
    // on `clock` (null: the system's); both are shared with listings that outlive the dialog.
    FolderChooserDialog(const QString& title, const QString& acceptLabel, const Path& start,
                        QObject* parent = nullptr, FileSystem fs = FileSystem(),
                        std::shared_ptr<const Clock> clock = nullptr);

    // The subfolders of `folder` that the list shows (raw names, sorted as shown), read through at most
    // `limit` entries: hidden ones and links left out. `truncated` when more entries were there; an
    // error when the folder cannot be opened or read. A final link of `folder` itself is followed.
    // `unanswered` when the folder did not answer within the time limit (then nothing else is known).
    struct Listing
    {
        std::vector<Path> names;
        bool truncated = false;
        int error = 0;
        bool unanswered = false;
    };
    static Listing listSubfolders(const Path& folder, std::size_t limit = maxEntries);
    // `listSubfolders` through `fs`.
    static Listing listSubfolders(const FileSystem& fs, const Path& folder, std::size_t limit = maxEntries);

    QString title() const { return m_title; }
    QString acceptLabel() const { return m_acceptLabel; }
    QString shownFolder() const;
    bool canGoUp() const;
    QStringList rows() const { return m_rowTexts; }
    int chosenRow() const { return m_chosenRow; }
    QString note() const;
    bool reading() const { return m_reading; }
    bool canAccept() const;
    // The folder shown, raw.
    const Path& shownPath() const { return m_shown; }

    // Chooses the row `row` (-1: none); a row out of range chooses none.
    Q_INVOKABLE void chooseRow(int row);
    // Shows the subfolder of row `row`.
    Q_INVOKABLE void enterRow(int row);
    // Shows the folder that holds the one shown.
    Q_INVOKABLE void goUp();
    // Shows the folder a typed path names: absolute, "~" or "~/…" below the home folder, or relative
    // to the folder shown. The folder shown's own text shows that folder again (its raw name, which may
    // not be text). False, changing nothing, for an empty text.
    Q_INVOKABLE bool enterTyped(const QString& text);
    // Answers what "Scan" answers, and closes.
    Q_INVOKABLE void accept();
    // Answers nothing, and closes.
    Q_INVOKABLE void cancel();

    // What "Scan" answers now: the row chosen, else the folder shown.
    Path folderToAccept() const;
    // Once finished: the folder accepted, or nothing when cancelled.
    const std::optional<Path>& answer() const { return m_answer; }
    bool isFinished() const { return m_finished; }

signals:
    void shownFolderChanged();
    void rowsChanged();
    void chosenRowChanged();
    // The note or whether "Scan" can answer changed.
    void stateChanged();
    // Accepted or cancelled (once).
    void finished();

private:
    void show(const Path& folder);
    void applyListing(unsigned generation, Listing listing);
    void finish(std::optional<Path> answer);

    QString m_title;
    QString m_acceptLabel;
    FileSystem m_fs;
    std::shared_ptr<const Clock> m_clock;
    Path m_shown;
    std::vector<Path> m_rowNames;
    QStringList m_rowTexts;
    int m_chosenRow = -1;
    bool m_reading = false;
    Listing m_listing;
    unsigned m_generation = 0;
    std::optional<Path> m_answer;
    bool m_finished = false;
};

} // namespace qm
