#pragma once

#include <QString>

#include <optional>

// The codes the helper answers beside its English sentence, so that the application words the outcome
// in the user's language. Compiled into both programs. The helper words nothing for the user: a code
// names what happened and the reply's values carry what the message needs (keys below). A code the
// application does not know, or no code at all (an older helper), leaves the English sentence to show.
namespace qm::HelperMessage {

enum class Code {
    // A removal was not done: the user dismissed the administrator's prompt ("approval-dismissed").
    approvalDismissed,
    // A removal was not done: no administrator approved it (a wrong password, no authentication agent to
    // ask, or the prompt left unanswered past the helper's limit) ("approval-not-given").
    approvalNotGiven,
    // A removal was refused: a file it names is one an installed package recorded and still vouches
    // for, or a link to one ("package-vouched"; value kName: the file's name).
    packageVouched,
    // A removal was refused: the package records could be read only in part, so a file it names may be
    // one a package installed ("package-records-incomplete"; value kName: the file's name).
    packageRecordsIncomplete,

    // The maintenance actions ("page-cache-dropped", "drop-caches-failed" with kStatus, …). A run stopped
    // at its time limit carries kStoppedAfter beside its own values.
    pageCacheDropped,
    dropCachesFailed,
    dnsCacheFlushed,
    // The resolver's cache was flushed but the name service cache daemon's was not.
    dnsCacheFlushedResolverOnly,
    dnsFlushFailed,
    maintenanceScriptsRan,
    maintenanceScriptsFailed,
    // The request named no action the helper knows ("unknown-action").
    unknownAction,

    // A removal's outcome: every item removed ("removed"; kCount, kStillRunning), some failed
    // ("removed-in-part"; kCount, kFailed, kDetail: the helper's English list of what failed and why,
    // kStillRunning), or the request refused before anything ran: paths outside the allowed system
    // locations ("refused-outside"; kCount), paths whose names hold a control or direction character,
    // which could make a name read as another ("refused-name"; kCount), a path resolving outside them
    // ("resolves-outside"), too many paths ("too-many-paths"), nothing to remove ("nothing-to-remove").
    // Paths that are all gone already are answered "removed" without anyone being asked.
    removed,
    removedInPart,
    refusedOutside,
    refusedName,
    resolvesOutside,
    tooManyPaths,
    nothingToRemove,
};

// The value that names the item a message is about (a file's name), a string.
inline constexpr char kName[] = "name";
// A count of items (an int): removed, or refused.
inline constexpr char kCount[] = "count";
// How many items failed (an int).
inline constexpr char kFailed[] = "failed";
// A command's exit status (an int; -1 when it could not start).
inline constexpr char kStatus[] = "status";
// The seconds after which a run was stopped (an int).
inline constexpr char kStoppedAfter[] = "stoppedAfter";
// A removed service's process may run on until it exits or the computer restarts (a bool).
inline constexpr char kStillRunning[] = "stillRunning";
// The helper's own English words of what failed, shown as a detail (a string).
inline constexpr char kDetail[] = "detail";

// The code's spelling on the bus, and back (exact, case-sensitive); nothing for any other text.
QString toRaw(Code code);
std::optional<Code> fromRaw(const QString& raw);

} // namespace qm::HelperMessage
