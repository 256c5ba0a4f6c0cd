#pragma once

#include "helper/ConfinedTree.h"
#include "platform/CodeSigner.h"
#include "platform/FileSystem.h"
#include "platform/ProcessRunner.h"
#include "protocol/HelperProtocol.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace qm {

// Removes a system-level launch item for the application: checks every path under the removal policy
// and on disk, refuses items an installed package put there (SystemThreatRemovalPolicy::packageHold: a
// file a package recorded whose content matches, a link to a file a package recorded, or anything while
// the package records could be read only in part), stops a system unit being removed
// (its file or an enable link) when systemd says it loaded that unit from one of the files being removed,
// deletes the items for good (then has systemd reload) and answers with one sentence. Every refusal comes
// before the first stop, and every stop before the first deletion. It acts on system root + path, opens
// folders without following links, and fails closed: only "does not exist" counts as gone. A path named
// several times is checked once, yet counted in the answer as often as it is named. Holds no state between
// calls; safe from several threads at once.
class SystemThreatRemover
{
public:
    // Requests with more paths than this are refused whole.
    static constexpr qsizetype kMaxPaths = 1000;
    // A path longer than this (UTF-8 bytes) is refused like one outside the allowed locations.
    static constexpr std::size_t kMaxPathBytes = 4096;

    // Why a request was refused by the package rule, beside the sentence; `none` for every other answer
    // (success, failure, or a refusal by the path rules, told by its sentence).
    enum class Refusal {
        none,
        packaged,                 // an item is one an installed package put there (refusedAsPackaged)
        packageRecordsIncomplete, // the package records could be read only in part (refusedAsUntold)
    };
    // The answer to one request: the reply sent and, for the package rule's refusals, which one.
    struct Answer
    {
        HelperProtocol::HelperReply reply;
        Refusal refusal = Refusal::none;
    };

    // "Refused — NAME runs software that its package installed and vouches for. …": `name` is the
    // item's file name.
    static HelperProtocol::HelperReply refusedAsPackaged(const QString& name);
    // "Refused — NAME may be software that a package installed: the package records could not be read
    // in full. …"
    static HelperProtocol::HelperReply refusedAsUntold(const QString& name);
    // The note added when a job may still be running.
    static QString stillRunningNote();

    // `signer` judges the items under `systemRoot` (SecCodeSigner of that root outside tests).
    SystemThreatRemover(Path systemRoot, Path systemctlProgram, std::shared_ptr<const ProcessRunner> runner,
                        std::shared_ptr<const CodeSigner> signer);

    // Handles one removal request for the absolute system `paths` and answers (ok, sentence). The
    // request's label names no job here (units are stopped by the names of the paths) and is not used;
    // the message keeps it for its shape.
    HelperProtocol::HelperReply remove(const QString& label, const QStringList& paths) const;
    // `remove`, answered with the package rule's reason for a refusal beside the reply.
    Answer answer(const QString& label, const QStringList& paths) const;
    // What `answer` would say without acting when its rules refuse `paths` (the request's shape, the
    // allowed folders, where each folder really is, the package rule; also "Nothing to remove") or
    // there is nothing to do (every path already gone: "Removed", as a path found gone counts), or
    // nothing when it would go on to stop and delete. Changes nothing; reads the package records, so it
    // is no work for a thread that must not wait. `answer` applies the same rules again when it acts.
    std::optional<Answer> refusal(const QStringList& paths) const;

private:
    // A request the rules let through: its accepted paths as named, each distinct one once, and the
    // opened system root.
    struct Plan
    {
        std::vector<std::string> accepted;
        std::vector<std::string> distinct;
        ConfinedTree tree;
    };
    // The rules of `refusal`: the refusal, or what to act on.
    std::variant<Answer, Plan> plan(const QStringList& paths) const;

    // The file systemd loaded `unit` from ("systemctl show -P FragmentPath"), or nothing when it knows
    // no such file or cannot be asked. Its output is not passed on to the journal.
    std::optional<std::string> fragmentPath(const std::string& unit) const;
    // "systemctl <arguments>" exits 0; a systemctl that cannot be run counts as a no.
    bool systemctl(std::vector<std::string> arguments) const;

    Path m_systemRoot;
    Path m_systemctl;
    std::shared_ptr<const ProcessRunner> m_runner;
    std::shared_ptr<const CodeSigner> m_signer;
};

} // namespace qm
