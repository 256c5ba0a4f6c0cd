#pragma once

#include "core/model/CleanFailure.h"

#include <QString>

#include <functional>
#include <optional>

namespace qm {

// The sentence a cleaning page's failure alert shows for the items a clean could not move, shared by
// every page that cleans junk so they word it alike. A plain value; it shows nothing itself.
struct CleanFailureNote
{
    QString text;
    // The note names an item in a protected location and the read-access probe found a folder unreadable.
    bool needsFullDiskAccess = false;

    // Words `n` failed items ("1 item", "2 items": a plural message). With `permissionDenied` (the
    // first failure that was a permission denial) it names that item, says it lives in a protected
    // location and, when `fullDiskAccess` answers no, adds the folder-permissions sentence
    // (`withPermissionsAdvice`); `fullDiskAccess` is asked only then. Otherwise it is the generic
    // sentence, a line break and `first` (the first failure's text). Names and texts are used exactly
    // as given, never interpreted.
    static CleanFailureNote word(qint64 n, const QString& first,
                                 const std::optional<CleanFailure>& permissionDenied,
                                 const std::function<bool()>& fullDiskAccess);

    // `sentence` (a failure note's own) followed by the sentence that says Quillmere removes only what
    // the user may change (`twoSentences`), for every page whose failure names an item in a protected
    // location.
    static QString withPermissionsAdvice(const QString& sentence);
    // Two sentences of a failure note, `first` then `second`, joined as the reader's language joins
    // two sentences: a message of its own ("%1 %2" in English), never a space put between translations.
    static QString twoSentences(const QString& first, const QString& second);
};

} // namespace qm
