#include "app/models/SystemThreatRemoval.h"

#include "protocol/HelperMessage.h"

#include <utility>

namespace qm {

SystemThreatRemoval::SystemThreatRemoval(const Path& systemRoot, PlanMaker planMaker, QObject* parent)
    : QObject(parent), m_places(systemRoot), m_planMaker(std::move(planMaker))
{
    if (!m_planMaker) {
        m_planMaker = [places = m_places, root = systemRoot](const Path& finding) {
            return SystemThreatRemovalPlan::make(places.systemPath(finding), FileSystem(), root);
        };
    }
}

void SystemThreatRemoval::setHelper(HelperClient* helper)
{
    if (m_helper)
        disconnect(m_helper, nullptr, this, nullptr);
    m_helper = helper;
    if (helper) {
        connect(helper, &HelperClient::statusChanged, this, &SystemThreatRemoval::helperStatusChanged);
        connect(helper, &QObject::destroyed, this, &SystemThreatRemoval::helperStatusChanged);
    }
    emit helperStatusChanged();
}

bool SystemThreatRemoval::helperInstalled() const
{
    return m_helper && m_helper->status() == HelperClient::Status::installed;
}

bool SystemThreatRemoval::canRemove(const ThreatFinding& finding) const
{
    return helperInstalled() && m_places.needsHelper(finding);
}

void SystemThreatRemoval::request(const ThreatFinding& finding)
{
    if (!canRemove(finding) || m_removing)
        return;
    setPending(finding);
}

void SystemThreatRemoval::cancel()
{
    setPending(std::nullopt);
}

std::optional<QString> SystemThreatRemoval::confirm(Finished finished)
{
    if (!m_pending || !helperInstalled() || m_removing)
        return std::nullopt;
    const ThreatFinding finding = *m_pending;
    setPending(std::nullopt);

    const SystemThreatRemovalPlan plan = m_planMaker(finding.url);
    if (plan.paths.empty())
        return tr("Couldn't determine what to remove for this item \u2014 use Reveal to show it in your file "
                  "manager and remove it manually.");
    setRemoving(true, finding.id);
    const QPointer<SystemThreatRemoval> self(this);
    // The client may answer a refusal before this call returns; the flags above are set by then.
    // No job is named by a label here: the helper stops a unit by its file's name.
    m_helper->removeSystemThreat(
        QString(), plan.paths,
        [self, finding, finished = std::move(finished)](const HelperClient::Answer& answer) {
            if (!self)
                return;
            self->setRemoving(false, std::nullopt);
            finished(finding, answer);
        });
    return std::nullopt;
}

namespace {

int intValue(const HelperClient::Answer& answer, const char* key)
{
    return answer.values.value(QString::fromLatin1(key)).toInt();
}

} // namespace

QString SystemThreatRemoval::failureText(const ThreatFinding& finding, const HelperClient::Answer& answer)
{
    const std::optional<HelperMessage::Code> code = HelperMessage::fromRaw(answer.code);
    if (!code)
        return answer.message;
    switch (*code) {
    case HelperMessage::Code::approvalDismissed:
        //: The administrator's prompt for a system item's removal was dismissed; %1 is the threat's name.
        return tr("%1 wasn't removed \u2014 administrator approval was cancelled.").arg(finding.threat);
    case HelperMessage::Code::approvalNotGiven:
        //: No administrator approved a system item's removal (a wrong password, or nobody could be asked);
        //: %1 is the threat's name.
        return tr("%1 wasn't removed \u2014 removing it needs an administrator's approval, which wasn't "
                  "given.")
            .arg(finding.threat);
    case HelperMessage::Code::packageVouched:
        //: %1 is the name of a file an installed package put on the system.
        return tr("Refused \u2014 %1 runs software that its package installed and vouches for. Remove it "
                  "manually if you're sure.")
            .arg(answer.values.value(QString::fromLatin1(HelperMessage::kName)).toString());
    case HelperMessage::Code::packageRecordsIncomplete:
        //: %1 is the name of a file that may be one an installed package put on the system.
        return tr("Refused \u2014 %1 may be software that a package installed: the package records could not "
                  "be read in full. Remove it manually if you're sure.")
            .arg(answer.values.value(QString::fromLatin1(HelperMessage::kName)).toString());
    case HelperMessage::Code::removedInPart:
        //: Some files of a system item could not be removed: %1 is the threat's name, %2 the helper's
        //: own list of what failed and why (in English); %n how many files failed.
        return tr("%1 was removed only in part: %n file(s) couldn't be removed (%2).", "",
                  intValue(answer, HelperMessage::kFailed))
            .arg(finding.threat, answer.values.value(QString::fromLatin1(HelperMessage::kDetail)).toString());
    case HelperMessage::Code::refusedOutside:
        //: A removal the helper refused: %n of the item's files lie outside the system folders it may remove
        //: from.
        return tr("Refused \u2014 %n file(s) outside the system locations Quillmere may remove from.", "",
                  intValue(answer, HelperMessage::kCount));
    case HelperMessage::Code::refusedName:
        //: A removal the helper refused: %n of the item's files have a name holding a control or text
        //: direction character, which could make it read as another name.
        return tr("Refused \u2014 %n file(s) with a name Quillmere will not act on.", "",
                  intValue(answer, HelperMessage::kCount));
    case HelperMessage::Code::resolvesOutside:
        //: A removal the helper refused: a folder on the way is a link that leads elsewhere.
        return tr("Refused \u2014 a path leads outside the system locations Quillmere may remove from.");
    case HelperMessage::Code::tooManyPaths:
        //: A removal the helper refused: the request named more files than it takes at once.
        return tr("Refused \u2014 too many files in one request.");
    case HelperMessage::Code::nothingToRemove:
        //: A removal that named nothing the helper could remove; %1 is the threat's name.
        return tr("%1 wasn't removed \u2014 there was nothing to remove.").arg(finding.threat);
    default:
        break;
    }
    return answer.message;
}

std::optional<QString> SystemThreatRemoval::removedNote(const HelperClient::Answer& answer)
{
    if (HelperMessage::fromRaw(answer.code) == HelperMessage::Code::removed) {
        if (!answer.values.value(QString::fromLatin1(HelperMessage::kStillRunning)).toBool())
            return std::nullopt;
        //: After a system item's removal whose service could not be stopped; %n is how many files were
        //: removed.
        return tr(
            "Removed %n item(s). The process may still be running until it exits or the computer restarts "
            "\u2014 it won't launch again automatically.",
            "", intValue(answer, HelperMessage::kCount));
    }
    // An older helper, or a code this application does not know: its English sentence, shown when it
    // mentions a process left running.
    if (answer.message.contains(QStringLiteral("running"), Qt::CaseInsensitive))
        return answer.message;
    return std::nullopt;
}

void SystemThreatRemoval::noteRemoved(const ThreatFinding& finding, const HelperClient::Answer& answer)
{
    setLast(finding.threat, removedNote(answer));
}

void SystemThreatRemoval::dismissNotice()
{
    setLast(std::nullopt, std::nullopt);
}

void SystemThreatRemoval::setPending(std::optional<ThreatFinding> finding)
{
    if (!m_pending && !finding)
        return;
    m_pending = std::move(finding);
    emit pendingChanged();
}

void SystemThreatRemoval::setRemoving(bool removing, std::optional<QUuid> id)
{
    if (m_removing != removing) {
        m_removing = removing;
        emit removingChanged();
    }
    if (m_removingID != id) {
        m_removingID = id;
        emit removingIDChanged();
    }
}

void SystemThreatRemoval::setLast(std::optional<QString> name, std::optional<QString> note)
{
    if (m_lastName != name) {
        m_lastName = std::move(name);
        emit lastNameChanged();
    }
    if (m_lastNote != note) {
        m_lastNote = std::move(note);
        emit lastNoteChanged();
    }
}

} // namespace qm
