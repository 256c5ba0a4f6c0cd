#pragma once

#include <QDBusMessage>
#include <QString>
#include <QStringList>

// The helper's side of polkit: the questions it asks polkit's authority on the system bus and how it
// reads the answers. Only messages are built and read here; sending them (never waiting on the
// dispatch thread) is the caller's business.
namespace qm::PolkitAuthority {

// The action a maintenance action and the version call are authorised under:
// "com.vellora.helper.maintenance".
QString maintenanceAction();
// The action a removal is authorised under: "com.vellora.helper.remove-threat".
QString removeThreatAction();

// org.freedesktop.PolicyKit1.Authority.CheckAuthorization for the bus connection `busName` (subject
// "system-bus-name") and `actionId`, with no details, no cancellation id and no flags: polkit never
// asks anyone for a password on the helper's behalf, so whatever needs one is refused.
QDBusMessage checkAuthorizationCall(const QString& busName, const QString& actionId);

// The most of a removal's paths the prompt names (`removalPromptText`), in characters; what is left
// out is marked with "…".
inline constexpr qsizetype kMaxPromptPathText = 1024;
// What the prompt's `$(path)` stands for: the paths one to a line, each with its control, format and
// separator characters shown as U+FFFD (ShownText::fromText), cut at kMaxPromptPathText.
QString removalPromptText(const QStringList& paths);

// CheckAuthorization for `busName` and `actionId` that lets polkit ask an administrator through the
// subject's authentication agent (the AllowUserInteraction flag), with `promptPaths` as the detail
// "path" that the action's message names, and `cancellationId` to end the question with
// `cancelCheckAuthorizationCall` (sent on the same bus connection).
QDBusMessage interactiveCheckAuthorizationCall(const QString& busName, const QString& actionId,
                                               const QStringList& promptPaths, const QString& cancellationId);
// org.freedesktop.PolicyKit1.Authority.CancelCheckAuthorization for `cancellationId`: the prompt closes
// and the question is answered with polkit's Cancelled error.
QDBusMessage cancelCheckAuthorizationCall(const QString& cancellationId);

// polkit's answer read in full.
enum class Decision {
    authorized,    // is_authorized
    dismissed,     // not authorised: the user dismissed the prompt (the detail polkit.dismissed)
    challenge,     // not authorised without a password, and no prompt was shown (no agent, or none asked)
    notAuthorized, // not authorised: a wrong password, or polkit says no
    noAnswer       // an error (polkit's Cancelled included), silence, or a reply of another shape
};
Decision decisionFrom(const QDBusMessage& reply);

// True only for a reply of the shape (bba{ss}) whose first member says authorised. An error, a reply
// of another shape and a challenge (authorised only after a password) are all false.
bool isAuthorized(const QDBusMessage& reply);

} // namespace qm::PolkitAuthority
