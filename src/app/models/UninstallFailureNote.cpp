#include "app/models/UninstallFailureNote.h"

#include "app/models/PluralCount.h"

#include <QCoreApplication>

namespace qm {
namespace {

QString worded(const char* source, int n)
{
    return QCoreApplication::translate("UninstallFailureNote", source, nullptr, n);
}

// The sentence of `leftovers` by lead and by whether a denial is named: %1 the application, %n the
// items left, %2 the first failure's text or the denied item's name.
constexpr const char* kLeftovers[2][2] = {
    {
        //: %1 is the application's name; %2 why the first of its leftovers could not be moved.
        QT_TRANSLATE_N_NOOP("UninstallFailureNote",
                            "\u201c%1\u201d was removed, but %n item(s) couldn\u2019t be trashed:\n%2"),
        //: %1 is the application's name; %2 the name of a leftover in a protected folder.
        QT_TRANSLATE_N_NOOP(
            "UninstallFailureNote",
            "\u201c%1\u201d was removed, but %n item(s) couldn\u2019t be trashed automatically: "
            "%2. It lives in a protected location (the app\u2019s Flatpak data folder). Show "
            "it in your file manager and move it to the Trash there to finish removing it."),
    },
    {
        //: %1 is the application's name; %2 why the first of its leftovers could not be moved.
        QT_TRANSLATE_N_NOOP("UninstallFailureNote",
                            "Some leftovers of \u201c%1\u201d couldn't be moved to the Trash. %n item(s) "
                            "couldn\u2019t be trashed:\n%2"),
        //: %1 is the application's name; %2 the name of a leftover in a protected folder.
        QT_TRANSLATE_N_NOOP("UninstallFailureNote",
                            "Some leftovers of \u201c%1\u201d couldn't be moved to the Trash. %n item(s) "
                            "couldn\u2019t be trashed automatically: %2. It lives in a protected location "
                            "(the app\u2019s Flatpak data folder). Show it in your file manager and move it "
                            "to the Trash there to finish removing it."),
    },
};

} // namespace

UninstallFailureNote UninstallFailureNote::notTrashed(const QString& name, const Path& itself,
                                                      const QString& firstFailure)
{
    const QString why =
        firstFailure.isEmpty()
            ? QCoreApplication::translate("UninstallFailureNote", "You may not have permission to remove it.")
            : firstFailure;
    //: %1 is the application's name, %2 why it could not be moved.
    return {QCoreApplication::translate("UninstallFailureNote",
                                        "\u201c%1\u201d couldn't be moved to the Trash.\n%2")
                .arg(name, why),
            itself, std::nullopt};
}

UninstallFailureNote UninstallFailureNote::ownedByOthers(const QString& name, const Path& item)
{
    //: %1 is the application's name.
    return {QCoreApplication::translate(
                "UninstallFailureNote",
                "\u201c%1\u201d is owned by the system or its package manager, so Quillmere can't move it to "
                "the Trash without administrator rights. Show it in your file manager and remove it there, "
                "or uninstall it with your package manager \u2014 the system will ask for your password.")
                .arg(name),
            item, std::nullopt};
}

UninstallFailureNote UninstallFailureNote::adminFailed(const QString& name, const QString& message,
                                                       const Path& url)
{
    //: %1 is the application's name, %2 why the administrator's move failed.
    return {
        QCoreApplication::translate("UninstallFailureNote",
                                    "Couldn't uninstall \u201c%1\u201d: %2\nShow it in your file manager and "
                                    "remove it there instead.")
            .arg(name, message),
        url, std::nullopt};
}

UninstallFailureNote UninstallFailureNote::leftovers(const Lead& lead, const CleanReport& report,
                                                     const std::function<bool()>& fullDiskAccess)
{
    const int n = pluralCount(qint64(report.failures.size()));
    const std::size_t kind = lead.kind == Lead::Kind::removedBut ? 0 : 1;
    const std::vector<CleanFailure> denied = report.permissionDenied();
    if (denied.empty()) {
        return {worded(kLeftovers[kind][0], n)
                    .arg(lead.name, report.failures.empty() ? QString() : report.failures.front()),
                std::nullopt, false};
    }
    const bool granted = fullDiskAccess();
    QString note = worded(kLeftovers[kind][1], n).arg(lead.name, denied.front().name);
    if (!granted) {
        note += QLatin1Char(' ') + QCoreApplication::translate(
                                       "Shared",
                                       "Quillmere can only remove what your user may change: fixing that "
                                       "folder's permissions lets it remove items like this for you next "
                                       "time.");
    }
    return {note, denied.front().url, !granted};
}

UninstallFailureNote::Lead UninstallFailureNote::removedButLead(const QString& name)
{
    return {Lead::Kind::removedBut, name};
}

UninstallFailureNote::Lead UninstallFailureNote::leftoversOnlyLead(const QString& name)
{
    return {Lead::Kind::leftoversOnly, name};
}

QString UninstallFailureNote::quitRefused(const QString& name)
{
    //: %1 is the application's name.
    return QCoreApplication::translate("UninstallFailureNote",
                                       "%1 didn't quit, so nothing was removed. If it asked to save changes, "
                                       "finish that, then try again.")
        .arg(name);
}

} // namespace qm
