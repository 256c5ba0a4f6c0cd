/*
 * Maps each message code to its fixed hyphenated spelling and back. `toRaw` spells a code through
 * a switch, and `fromRaw` finds a code by spelling each entry of `kCodes` and comparing. The two
 * directions therefore agree only while every enumerator has both a case in the switch and a place
 * in `kCodes`. A code left out of `kCodes` still spells correctly but never reads back.
 */
#include "protocol/HelperMessage.h"

#include <array>

namespace qm::HelperMessage {

namespace {

// Every enumerator in declaration order, so `fromRaw` can walk the codes without the enum itself
// being iterable. If an entry were repeated, the first match would win.
constexpr std::array kCodes{Code::approvalDismissed,
                            Code::approvalNotGiven,
                            Code::packageVouched,
                            Code::packageRecordsIncomplete,
                            Code::pageCacheDropped,
                            Code::dropCachesFailed,
                            Code::dnsCacheFlushed,
                            Code::dnsCacheFlushedResolverOnly,
                            Code::dnsFlushFailed,
                            Code::maintenanceScriptsRan,
                            Code::maintenanceScriptsFailed,
                            Code::unknownAction,
                            Code::removed,
                            Code::removedInPart,
                            Code::refusedOutside,
                            Code::refusedName,
                            Code::resolvesOutside,
                            Code::tooManyPaths,
                            Code::nothingToRemove};

} // namespace

// There is no default case, so each enumerator needs a case of its own, or it falls through to the
// empty answer below.
QString toRaw(Code code)
{
    switch (code) {
    case Code::approvalDismissed:
        return QStringLiteral("approval-dismissed");
    case Code::approvalNotGiven:
        return QStringLiteral("approval-not-given");
    case Code::packageVouched:
        return QStringLiteral("package-vouched");
    case Code::packageRecordsIncomplete:
        return QStringLiteral("package-records-incomplete");
    case Code::pageCacheDropped:
        return QStringLiteral("page-cache-dropped");
    case Code::dropCachesFailed:
        return QStringLiteral("drop-caches-failed");
    case Code::dnsCacheFlushed:
        return QStringLiteral("dns-cache-flushed");
    case Code::dnsCacheFlushedResolverOnly:
        return QStringLiteral("dns-cache-flushed-resolver-only");
    case Code::dnsFlushFailed:
        return QStringLiteral("dns-flush-failed");
    case Code::maintenanceScriptsRan:
        return QStringLiteral("maintenance-scripts-ran");
    case Code::maintenanceScriptsFailed:
        return QStringLiteral("maintenance-scripts-failed");
    case Code::unknownAction:
        return QStringLiteral("unknown-action");
    case Code::removed:
        return QStringLiteral("removed");
    case Code::removedInPart:
        return QStringLiteral("removed-in-part");
    case Code::refusedOutside:
        return QStringLiteral("refused-outside");
    case Code::refusedName:
        return QStringLiteral("refused-name");
    case Code::resolvesOutside:
        return QStringLiteral("resolves-outside");
    case Code::tooManyPaths:
        return QStringLiteral("too-many-paths");
    case Code::nothingToRemove:
        return QStringLiteral("nothing-to-remove");
    }
    // Reached only for a value outside the enumerators, such as an integer cast to Code. The empty
    // string it gives matches no spelling, so `fromRaw` turns it back into nothing.
    return {};
}

// A linear scan over the nineteen codes with an exact, case-sensitive comparison. "removed" gives
// Code::removed, while "Removed", " removed" or an empty string give std::nullopt.
std::optional<Code> fromRaw(const QString& raw)
{
    for (const Code code : kCodes) {
        if (toRaw(code) == raw)
            return code;
    }
    return std::nullopt;
}

} // namespace qm::HelperMessage
