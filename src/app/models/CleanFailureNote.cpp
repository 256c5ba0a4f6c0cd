#include "app/models/CleanFailureNote.h"

#include "app/models/PluralCount.h"

#include <QCoreApplication>

namespace qm {

CleanFailureNote CleanFailureNote::word(qint64 n, const QString& first,
                                        const std::optional<CleanFailure>& permissionDenied,
                                        const std::function<bool()>& fullDiskAccess)
{
    CleanFailureNote note;
    if (permissionDenied) {
        const bool granted = fullDiskAccess();
        note.needsFullDiskAccess = !granted;
        //: %1 is the name of the first item that could not be moved.
        note.text = QCoreApplication::translate("CleanFailureNote",
                                                "%n item(s) couldn't be moved to the Trash automatically: "
                                                "%1. It lives in a protected location.",
                                                nullptr, pluralCount(n))
                        .arg(permissionDenied->name);
        if (!granted)
            note.text = withPermissionsAdvice(note.text);
    } else {
        //: %1 is why the first of them could not be moved.
        note.text =
            QCoreApplication::translate("CleanFailureNote", "%n item(s) couldn't be moved to the Trash.\n%1",
                                        nullptr, pluralCount(n))
                .arg(first);
    }
    return note;
}

QString CleanFailureNote::withPermissionsAdvice(const QString& sentence)
{
    const QString advice = QCoreApplication::translate(
        "Shared", "Quillmere can only remove what your user may change: fixing that folder's "
                  "permissions lets it remove items like this for you next time.");
    return twoSentences(sentence, advice);
}

QString CleanFailureNote::twoSentences(const QString& first, const QString& second)
{
    //: Two sentences of a failure note, one after the other: %1 says what failed, %2 adds what became of
    //: it or what helps next time. Join them as your language joins two sentences.
    return QCoreApplication::translate("CleanFailureNote", "%1 %2").arg(first, second);
}

} // namespace qm
