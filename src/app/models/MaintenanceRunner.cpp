#include "app/models/MaintenanceRunner.h"

#include <utility>

namespace qm {
namespace {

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
        return tr("Not installed");
    case HelperClient::Status::requiresApproval:
        return tr("Needs approval");
    case HelperClient::Status::installed:
        return tr("Helper installed");
    case HelperClient::Status::unavailable:
        break;
    }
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
                              //: %1 is the action that ran, %2 the helper's own words about it.
                              self->finish(tr("\u2713 %1 \u2014 %2").arg(name, answer.message));
                          } else {
                              //: %1 is the action that failed, %2 the helper's own words about it.
                              self->finish(tr("\u2715 %1 \u2014 %2").arg(name, answer.message));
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
