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
};

// The value that names the item a message is about (a file's name), a string.
inline constexpr char kName[] = "name";

// The code's spelling on the bus, and back (exact, case-sensitive); nothing for any other text.
QString toRaw(Code code);
std::optional<Code> fromRaw(const QString& raw);

} // namespace qm::HelperMessage
