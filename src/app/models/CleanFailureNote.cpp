/*
 * Builds the failure-alert text for the items a clean could not move to the Trash, with `lead` put
 * in front. A permission denial names the item and, when the read-access probe says no, adds the
 * folder-permissions sentence. Any other failure gives the generic sentence followed by the first
 * failure's text.
 */
#include "app/models/CleanFailureNote.h"

#include "app/models/PluralCount.h"

#include <QCoreApplication>

namespace qm {

CleanFailureNote CleanFailureNote::word(const QString& lead, qint64 n, const QString& first,
                                        const std::optional<CleanFailure>& permissionDenied,
                                        const std::function<bool()>& fullDiskAccess)
{
    CleanFailureNote note;
    if (permissionDenied) {
        // The probe is called only when a permission denial is present; the generic branch never
        // asks it.
        const bool granted = fullDiskAccess();
        // The flag mirrors the probe's answer, so it is true exactly when the probe says no.
        note.needsFullDiskAccess = !granted;
        //: %1 is the name of the first item that could not be moved.
        note.text =
            lead + QCoreApplication::translate("CleanFailureNote",
                                               "%n item(s) couldn't be moved to the Trash automatically: "
                                               "%1. It lives in a protected location.",
                                               nullptr, pluralCount(n))
                       .arg(permissionDenied->name);
        // The permissions sentence is added after a single space, and only when the probe says no.
        if (!granted) {
            note.text += QLatin1Char(' ') +
                         QCoreApplication::translate(
                             "Shared", "Quillmere can only remove what your user may change: fixing "
                                       "that folder's permissions lets it remove items like this for "
                                       "you next time.");
        }
    } else {
        //: %1 is why the first of them could not be moved.
        note.text = lead + QCoreApplication::translate("CleanFailureNote",
                                                       "%n item(s) couldn't be moved to the Trash.\n%1",
                                                       nullptr, pluralCount(n))
                               .arg(first);
    }
    // In the generic branch the flag keeps its default of false. For example, n = 1 reads "1 item
    // couldn't be moved to the Trash.", then a line break, then `first`.
    return note;
}

} // namespace qm
