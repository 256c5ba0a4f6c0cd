#pragma once

#include "core/helper/HelperClient.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace qm {

// What the Performance page's maintenance card shows and starts: the badge and footer for the helper
// client's registration state, the action that runs and the result line of the last one. One action
// at a time: `run` while one runs changes nothing. The result line is "✓ " or "✕ ", the action's
// title, " — " and what the helper's answer says (outcomeText). Nothing cancels a running action; its
// result is dropped when the runner is gone. Lives on the GUI thread.
class MaintenanceRunner : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The helper client that runs the actions and whose state the badge and footer follow.
    Q_PROPERTY(qm::HelperClient* helper READ helper WRITE setHelper NOTIFY helperChanged)
    // The id (HelperActions::id) of the action whose request is out; empty while none is.
    Q_PROPERTY(QString runningAction READ runningAction NOTIFY runningActionChanged)
    // The result line of the last action; empty before the first and while one runs.
    Q_PROPERTY(QString helperMessage READ helperMessage NOTIFY helperMessageChanged)
    // "notInstalled", "requiresApproval", "installed" or "unavailable" (no helper: "notInstalled").
    Q_PROPERTY(QString statusKind READ statusKind NOTIFY statusChanged)
    // The badge's text and symbol name for that state.
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY statusChanged)
    Q_PROPERTY(QString badgeSymbol READ badgeSymbol NOTIFY statusChanged)
    // How the actions will run in this state; for `unavailable` it ends with the helper's message.
    Q_PROPERTY(QString footerText READ footerText NOTIFY statusChanged)
    // Whether "Install background helper" is offered: not once installed, and not where installing
    // cannot work (the footer then says why).
    Q_PROPERTY(bool installOffered READ installOffered NOTIFY statusChanged)
    // Whether an action can run at all (HelperClient::canPerform); false without a helper client. An
    // action that cannot run is shown but not offered: no click, no Tab stop.
    Q_PROPERTY(bool canRun READ canRun NOTIFY statusChanged)

public:
    // Starts without a helper client: nothing can run until one is set.
    explicit MaintenanceRunner(QObject* parent = nullptr);

    // Reader of the helper property; null when none is set or it has been destroyed.
    HelperClient* helper() const { return m_helper; }
    // Follows `helper`'s state (disconnecting from the last one); does not take ownership, and an action
    // already running keeps its answer. The same object again changes nothing.
    void setHelper(HelperClient* helper);
    // Readers of the properties above; each returns the stored text or words the helper's current state.
    QString runningAction() const { return m_running; }
    QString helperMessage() const { return m_message; }
    QString statusKind() const;
    QString badgeText() const;
    QString badgeSymbol() const;
    QString footerText() const;
    bool installOffered() const;
    bool canRun() const { return m_helper != nullptr && m_helper->canPerform(); }

    // The ids of the actions this system offers, in order (HelperActions::available).
    Q_INVOKABLE QStringList availableActions() const;
    // An action's `symbol`, `title` and `subtitle` by id; empty for an unknown id.
    Q_INVOKABLE QVariantMap describe(const QString& id) const;
    // The title of an action ("Free up memory", "Flush DNS cache", "Run maintenance scripts").
    static QString title(HelperAction action);
    // What the helper's answer says of an action, in the application's words for a code it knows
    // (HelperMessage: done, failed with its exit status, stopped at its limit), else the answer's
    // message as it came (a code of a newer helper, an older helper's reply without one, or the
    // client's own sentence).
    static QString outcomeText(const HelperClient::Answer& answer);
    // Starts the action `id`: nothing while one runs, without a helper or for an unknown id.
    Q_INVOKABLE void run(const QString& id);

signals:
    // Emitted by setHelper when another helper client (or null) is set.
    void helperChanged();
    // Emitted on the GUI thread when an action's request goes out and when its answer arrives.
    void runningActionChanged();
    // Emitted when a run clears the last result line and when the answer sets the new one.
    void helperMessageChanged();
    // Emitted when another helper client is set and whenever the helper client announces a new state.
    void statusChanged();

private:
    void finish(const QString& line);

    QPointer<HelperClient> m_helper;
    QString m_running;
    QString m_message;
};

} // namespace qm
