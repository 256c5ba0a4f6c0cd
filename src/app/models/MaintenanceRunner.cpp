#include "app/models/MaintenanceRunner.h"

#include "protocol/HelperMessage.h"

#include <utility>

namespace qm {
namespace {

int intValue(const HelperClient::Answer& answer, const char* key)
{
    return answer.values.value(QString::fromLatin1(key)).toInt();
}

// The words of a code this application knows; nothing for another.
std::optional<QString> wordedOutcome(const HelperClient::Answer& answer)
{
    const std::optional<HelperMessage::Code> code = HelperMessage::fromRaw(answer.code);
    if (!code)
        return std::nullopt;
    const int status = intValue(answer, HelperMessage::kStatus);
    switch (*code) {
    case HelperMessage::Code::pageCacheDropped:
        return HelperClient::fallbackSuccessMessage(HelperAction::freeMemory);
    case HelperMessage::Code::dropCachesFailed:
        //: Freeing memory failed; %1 is the command's exit status, a number.
        return MaintenanceRunner::tr("Dropping the page cache failed (status %1).")
            .arg(QLocale().toString(status));
    case HelperMessage::Code::dnsCacheFlushed:
        return HelperClient::fallbackSuccessMessage(HelperAction::flushDNS);
    case HelperMessage::Code::dnsCacheFlushedResolverOnly:
        //: The resolver's cache was flushed, but the name service cache daemon (nscd) could not be told.
        return MaintenanceRunner::tr("DNS cache flushed (the name service cache daemon was not reached)");
    case HelperMessage::Code::dnsFlushFailed:
        //: Flushing the DNS cache failed.
        return MaintenanceRunner::tr("The DNS cache couldn't be flushed.");
    case HelperMessage::Code::maintenanceScriptsRan:
        return HelperClient::fallbackSuccessMessage(HelperAction::runMaintenance);
    case HelperMessage::Code::maintenanceScriptsFailed:
        if (status < 0) {
            //: The maintenance scripts could not be started on this system (no service manager, or
            //: run-parts missing).
            return MaintenanceRunner::tr("The maintenance scripts couldn't be started.");
        }
        //: A maintenance script failed; %1 is the first failure's exit status, a number.
        return MaintenanceRunner::tr("A maintenance script failed (status %1).")
            .arg(QLocale().toString(status));
    case HelperMessage::Code::unknownAction:
        //: The helper did not know the action it was asked to run (an older helper).
        return MaintenanceRunner::tr("The background helper doesn't know this action.");
    default:
        return std::nullopt;
    }
}

HelperClient::Status statusOf(const HelperClient* helper)
{
    return helper != nullptr ? helper->status() : HelperClient::Status::notInstalled;
}

} // namespace

MaintenanceRunner::MaintenanceRunner(QObject* parent) : QObject(parent) {}

void MaintenanceRunner::setHelper(HelperClient* helper)
{
    if (m_helper == helper)
        return;
    if (m_helper != nullptr)
        disconnect(m_helper, nullptr, this, nullptr);
    m_helper = helper;
    if (helper != nullptr)
        connect(helper, &HelperClient::statusChanged, this, &MaintenanceRunner::statusChanged);
    emit helperChanged();
    emit statusChanged();
}

QString MaintenanceRunner::statusKind() const
{
    switch (statusOf(m_helper)) {
    case HelperClient::Status::notInstalled:
        return QStringLiteral("notInstalled");
    case HelperClient::Status::requiresApproval:
        return QStringLiteral("requiresApproval");
    case HelperClient::Status::installed:
        return QStringLiteral("installed");
    case HelperClient::Status::unavailable:
        break;
    }
    return QStringLiteral("unavailable");
}

QString MaintenanceRunner::badgeText() const
{
    switch (statusOf(m_helper)) {
    case HelperClient::Status::notInstalled:
        //: The background helper's state.
        return tr("Not installed");
    case HelperClient::Status::requiresApproval:
        //: The background helper's state: it waits for the administrator's approval.
        return tr("Needs approval");
    case HelperClient::Status::installed:
        //: The background helper's state.
        return tr("Helper installed");
    case HelperClient::Status::unavailable:
        break;
    }
    //: The background helper's state: it cannot be used on this system.
    return tr("Unavailable");
}

QString MaintenanceRunner::badgeSymbol() const
{
    switch (statusOf(m_helper)) {
    case HelperClient::Status::notInstalled:
        return QStringLiteral("circle.dashed");
    case HelperClient::Status::requiresApproval:
        return QStringLiteral("person.badge.clock");
    case HelperClient::Status::installed:
        return QStringLiteral("checkmark.circle.fill");
    case HelperClient::Status::unavailable:
        break;
    }
    return QStringLiteral("minus.circle");
}

QString MaintenanceRunner::footerText() const
{
    switch (statusOf(m_helper)) {
    case HelperClient::Status::notInstalled:
        return tr("Actions ask for your password each time. Installing the background helper lets them run "
                  "silently.");
    case HelperClient::Status::requiresApproval:
        return tr("Actions will ask for your password until Quillmere's background helper is approved.");
    case HelperClient::Status::installed:
        return tr("These run as root. Quillmere's background helper runs them silently for the installed "
                  "Quillmere when polkit allows it; otherwise the system will ask for your password.");
    case HelperClient::Status::unavailable:
        break;
    }
    //: %1 is why the helper is unavailable, one or two sentences of their own.
    return tr("Actions will ask for your password each time. The silent background helper needs systemd and "
              "an installed Quillmere. %1")
        .arg(m_helper->statusMessage());
}

bool MaintenanceRunner::installOffered() const
{
    return statusOf(m_helper) != HelperClient::Status::installed &&
           (m_helper == nullptr || m_helper->canRegister());
}

QStringList MaintenanceRunner::availableActions() const
{
    QStringList ids;
    for (HelperAction action : HelperActions::available())
        ids.append(HelperActions::id(action));
    return ids;
}

QString MaintenanceRunner::title(HelperAction action)
{
    switch (action) {
    case HelperAction::freeMemory:
        return tr("Free up memory");
    case HelperAction::flushDNS:
        return tr("Flush DNS cache");
    case HelperAction::runMaintenance:
        break;
    }
    return tr("Run maintenance scripts");
}

QString MaintenanceRunner::outcomeText(const HelperClient::Answer& answer)
{
    const std::optional<QString> worded = wordedOutcome(answer);
    if (!worded)
        return answer.message;
    const QVariant stoppedAfter = answer.values.value(QString::fromLatin1(HelperMessage::kStoppedAfter));
    if (!stoppedAfter.isValid())
        return *worded;
    //: An action's outcome when it was stopped at its time limit: %1 is the outcome, %n the limit in seconds.
    return tr("%1 (stopped after %n second(s))", "", stoppedAfter.toInt()).arg(*worded);
}

QVariantMap MaintenanceRunner::describe(const QString& id) const
{
    const std::optional<HelperAction> action = HelperActions::fromRaw(id);
    if (!action)
        return {};
    QString symbol;
    QString subtitle;
    switch (*action) {
    case HelperAction::freeMemory:
        symbol = QStringLiteral("memorychip");
        subtitle = tr("Drop the page cache (drop_caches)");
        break;
    case HelperAction::flushDNS:
        symbol = QStringLiteral("network");
        subtitle = tr("Clear cached name lookups (resolvectl, nscd)");
        break;
    case HelperAction::runMaintenance:
        symbol = QStringLiteral("wrench.and.screwdriver");
        subtitle = tr("Run the daily, weekly and monthly cron jobs");
        break;
    }
    return QVariantMap{{QStringLiteral("id"), id},
                       {QStringLiteral("symbol"), symbol},
                       {QStringLiteral("title"), title(*action)},
                       {QStringLiteral("subtitle"), subtitle}};
}

void MaintenanceRunner::run(const QString& id)
{
    const std::optional<HelperAction> action = HelperActions::fromRaw(id);
    if (!action || m_helper == nullptr || !m_running.isEmpty())
        return;
    m_running = id;
    emit runningActionChanged();
    if (!m_message.isEmpty()) {
        m_message.clear();
        emit helperMessageChanged();
    }
    const QString name = title(*action);
    // A refusal is answered before perform returns; the line is set then all the same.
    m_helper->perform(*action,
                      [self = QPointer<MaintenanceRunner>(this), name](const HelperClient::Answer& answer) {
                          if (self == nullptr)
                              return;
                          if (answer.ok) {
                              //: %1 is the action that ran, %2 what it did.
                              self->finish(tr("\u2713 %1 \u2014 %2").arg(name, outcomeText(answer)));
                          } else {
                              //: %1 is the action that failed, %2 why.
                              self->finish(tr("\u2715 %1 \u2014 %2").arg(name, outcomeText(answer)));
                          }
                      });
}

void MaintenanceRunner::finish(const QString& line)
{
    m_running.clear();
    emit runningActionChanged();
    m_message = line;
    emit helperMessageChanged();
}

} // namespace qm
