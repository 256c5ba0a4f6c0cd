/*
 * Drives one folder-chooser request through the desktop portal as a chain of asynchronous steps.
 * choose gets a bus connection, reused or opened on the job pool; connected reads the FileChooser
 * version; versionRead subscribes at the predicted request path and calls OpenFile; opened follows
 * a different handle path; onResponse turns the portal's answer into an outcome. Each step carries
 * the request number it was started for and does nothing once m_request has moved on. finish hands
 * the outcome to the caller's answer after drop has removed the subscription, the service watcher
 * and, for an unavailable outcome, the dialog.
 */
#include "app/platform/PortalFolderChooser.h"

#include "app/platform/SessionBusAddress.h"
#include "core/bus/SignalSubscription.h"
#include "core/jobs/JobPool.h"
#include "core/jobs/PostTo.h"
#include "platform/ThreadHandOver.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QPointer>
#include <QRandomGenerator>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>

#include <utility>

namespace qm {
namespace {

const QString kFileChooser = QStringLiteral("org.freedesktop.portal.FileChooser");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
// The request's signal that carries the user's answer.
const QString kResponse = QStringLiteral("Response");
// The same slot signature is used to subscribe and to unsubscribe, so both calls must name it
// identically.
const char* const kResponseSlot = SLOT(onResponse(uint, QVariantMap, QDBusMessage));

// The request's answer, of the portal's one shape only: an answer of another shape (from a broken
// portal, or from any program of the session, which may watch the request's path) never reaches the
// slot. Any sender (naming the portal would make QtDBus ask the bus for its owner and wait); the answer
// is checked to come from the portal.
BusSignal responseAt(const QString& path)
{
    return {QString(), path, kRequest, kResponse, QStringLiteral("ua{sv}")};
}

// The strings of an `as` value as QtDBus hands it over inside a variant.
QStringList stringsOf(const QVariant& value)
{
    // An `as` inside a variant may still be undemarshalled QDBusArgument; otherwise the variant
    // converts directly.
    if (value.canConvert<QDBusArgument>()) {
        QStringList strings;
        value.value<QDBusArgument>() >> strings;
        return strings;
    }
    return value.toStringList();
}

} // namespace

PortalFolderChooser::PortalFolderChooser(QString busAddress, QObject* parent)
    : QObject(parent), m_busAddress(std::move(busAddress))
{}

PortalFolderChooser::~PortalFolderChooser()
{
    // The answer is cleared by drop, so a request still open when the chooser dies is never
    // answered.
    drop(true);
    if (!m_connectionName.isEmpty())
        QDBusConnection::disconnectFromBus(m_connectionName);
}

std::optional<Path> PortalFolderChooser::pathOfUri(const QString& uri)
{
    const QByteArray text = uri.toUtf8();
    if (!text.startsWith("file://"))
        return std::nullopt;
    QByteArray rest = text.mid(7);
    const qsizetype slash = rest.indexOf('/');
    if (slash < 0)
        return std::nullopt;
    const QByteArray host = rest.left(slash);
    if (!host.isEmpty() && host != "localhost")
        return std::nullopt;
    rest = rest.mid(slash);
    // A query or fragment is no part of the path (the characters themselves arrive escaped).
    if (const qsizetype end = rest.indexOf('?'); end >= 0)
        rest.truncate(end);
    if (const qsizetype end = rest.indexOf('#'); end >= 0)
        rest.truncate(end);
    const QByteArray raw = QByteArray::fromPercentEncoding(rest);
    // An escaped "%00" would decode to a NUL, which no path may contain.
    if (raw.isEmpty() || raw.front() != '/' || raw.contains('\0'))
        return std::nullopt;
    return Path(raw.toStdString());
}

QString PortalFolderChooser::requestPath(const QString& uniqueName, const QString& token)
{
    // Example: ":1.42" with token "quillmere3_ab" gives
    // "/org/freedesktop/portal/desktop/request/1_42/quillmere3_ab".
    QString sender = uniqueName.startsWith(QLatin1Char(':')) ? uniqueName.mid(1) : uniqueName;
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return kDesktopPortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

std::pair<PortalFolderChooser::Outcome, std::optional<Path>>
PortalFolderChooser::outcomeOf(uint code, const QVariantMap& results)
{
    // Any nonzero response code counts as cancelled, whatever its reason.
    if (code != 0)
        return {Outcome::Cancelled, std::nullopt};
    const QStringList uris = stringsOf(results.value(QStringLiteral("uris")));
    // Only the first address is used; an address pathOfUri refuses also counts as cancelled.
    std::optional<Path> folder = uris.isEmpty() ? std::nullopt : pathOfUri(uris.constFirst());
    if (!folder)
        return {Outcome::Cancelled, std::nullopt};
    return {Outcome::Chosen, std::move(folder)};
}

void PortalFolderChooser::choose(const QString& title, const QString& acceptLabel, const Path& start,
                                 const QString& parentWindow, Answer answer)
{
    drop(true);
    m_answer = std::move(answer);
    m_title = title;
    m_acceptLabel = acceptLabel;
    m_start = start;
    m_parentWindow = parentWindow;
    // Request numbers start at 1, so 0 can mean no request; every callback captures its number and
    // compares it with m_request.
    const unsigned request = m_request = ++m_nextRequest;
    // With no bus the answer is given before choose returns.
    if (m_busAddress.isEmpty()) {
        finish(Outcome::Unavailable, std::nullopt);
        return;
    }
    if (!m_connectionName.isEmpty() && QDBusConnection(m_connectionName).isConnected()) {
        connected(request, m_connectionName);
        return;
    }
    // Connecting waits for the bus: on the pool, within the time limit.
    QTimer::singleShot(callTimeoutMs, this, [this, request] {
        if (m_request == request && m_connectionName.isEmpty())
            finish(Outcome::Unavailable, std::nullopt);
    });
    QPointer<PortalFolderChooser> self(this);
    // Connection names are shared by the whole process, so the object's address and a random
    // number keep this one apart from other choosers' connections.
    const QString name = QStringLiteral("quillmere-folder-chooser-%1-%2")
                             .arg(quintptr(this), 0, 16)
                             .arg(QRandomGenerator::global()->generate(), 0, 16);
    startJob(jobPool(), [self, request, name, address = m_busAddress] {
        // Connecting blocks until the bus answers, which is why it runs on the pool; a failed
        // connection's name is released at once.
        const bool up = QDBusConnection::connectToBus(address, name).isConnected();
        if (!up)
            QDBusConnection::disconnectFromBus(name);
        const bool posted = postTo(self, [request, name, up](PortalFolderChooser& chooser) {
            // A failed connection ends the request only if it is still current. A working one that
            // lost the race to a stored connection is released, and the stored one serves the
            // request.
            if (!up || !chooser.m_connectionName.isEmpty()) {
                // Failed, or another opening connected first.
                if (up)
                    QDBusConnection::disconnectFromBus(name);
                if (!up && chooser.m_request == request)
                    chooser.finish(Outcome::Unavailable, std::nullopt);
                else if (chooser.m_request == request)
                    chooser.connected(request, chooser.m_connectionName);
                return;
            }
            // The first connection to arrive is kept even when its request is gone, so later
            // requests reuse it.
            chooser.m_connectionName = name;
            if (chooser.m_request == request)
                chooser.connected(request, name);
        });
        // When the result cannot be handed back to the chooser, the fresh connection is released
        // here.
        if (!posted && up)
            QDBusConnection::disconnectFromBus(name);
    });
}

void PortalFolderChooser::connected(unsigned request, const QString& connectionName)
{
    QDBusConnection bus(connectionName);
    QDBusMessage get = QDBusMessage::createMethodCall(kDesktopPortalService, kDesktopPortalPath,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << kFileChooser << QStringLiteral("version");
    // Nothing is started on the bus for this.
    get.setAutoStartService(false);
    // Parented to the chooser so it goes with it; the slot schedules its deletion after reading
    // it.
    auto* call = new QDBusPendingCallWatcher(bus.asyncCall(get, callTimeoutMs), this);
    connect(call, &QDBusPendingCallWatcher::finished, this,
            [this, request](QDBusPendingCallWatcher* watcher) {
                watcher->deleteLater();
                versionRead(request, watcher);
            });
}

void PortalFolderChooser::versionRead(unsigned request, QDBusPendingCallWatcher* call)
{
    if (request != m_request)
        return;
    const QDBusMessage reply = call->reply();
    const QList<QVariant> arguments = reply.arguments();
    if (reply.type() != QDBusMessage::ReplyMessage || arguments.size() != 1) {
        finish(Outcome::Unavailable, std::nullopt);
        return;
    }
    // Get answers a single variant; only an unsigned 32-bit version of at least 3 is accepted.
    const QVariant version = arguments.constFirst().value<QDBusVariant>().variant();
    if (version.metaType().id() != QMetaType::UInt || version.toUInt() < minimumVersion) {
        finish(Outcome::Unavailable, std::nullopt);
        return;
    }
    // The portal's own name on the bus: only it answers the request.
    m_portalName = reply.service();
    QDBusConnection bus(m_connectionName);
    // Example: request 3 gives a token such as "quillmere3_" followed by a random hex number; the
    // request number keeps tokens of successive requests apart.
    m_token =
        QStringLiteral("quillmere%1_%2").arg(request).arg(QRandomGenerator::global()->generate(), 0, 16);
    // Subscribing before OpenFile means a Response that arrives immediately is not lost.
    if (!subscribe(requestPath(bus.baseService(), m_token))) {
        finish(Outcome::Unavailable, std::nullopt);
        return;
    }
    // A portal that goes away while its dialog is open will not answer.
    auto* watcher = new QDBusServiceWatcher(kDesktopPortalService, bus,
                                            QDBusServiceWatcher::WatchForUnregistration, this);
    watcher->setObjectName(QStringLiteral("portalWatcher"));
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this, request] {
        if (request == m_request)
            finish(Outcome::Unavailable, std::nullopt);
    });

    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), m_token);
    options.insert(QStringLiteral("directory"), true);
    options.insert(QStringLiteral("multiple"), false);
    options.insert(QStringLiteral("modal"), true);
    if (!m_acceptLabel.isEmpty())
        options.insert(QStringLiteral("accept_label"), m_acceptLabel);
    if (!m_start.empty()) {
        // A path as the portal takes it: its bytes with a closing NUL.
        QByteArray folder = QByteArray::fromStdString(m_start.native());
        folder.append('\0');
        options.insert(QStringLiteral("current_folder"), folder);
    }
    QDBusMessage open = QDBusMessage::createMethodCall(kDesktopPortalService, kDesktopPortalPath,
                                                       kFileChooser, QStringLiteral("OpenFile"));
    // OpenFile takes the parent window, the title and the options, in that order.
    open << m_parentWindow << m_title << options;
    open.setAutoStartService(false);
    auto* opening = new QDBusPendingCallWatcher(bus.asyncCall(open, callTimeoutMs), this);
    connect(opening, &QDBusPendingCallWatcher::finished, this,
            [this, request](QDBusPendingCallWatcher* watcher) {
                watcher->deleteLater();
                opened(request, watcher);
            });
}

void PortalFolderChooser::opened(unsigned request, QDBusPendingCallWatcher* call)
{
    if (request != m_request)
        return;
    // The reply carries the request's handle path; the user's answer itself comes later as a
    // Response, with no time limit.
    const QDBusPendingReply<QDBusObjectPath> reply = *call;
    if (reply.isError()) {
        finish(Outcome::Unavailable, std::nullopt);
        return;
    }
    // A portal older than the handle token gives a path of its own: follow that one.
    const QString handle = reply.value().path();
    // A failed resubscription leaves no subscription at all, so the request can only end as
    // unavailable.
    if (handle != m_subscribedPath && !subscribe(handle))
        finish(Outcome::Unavailable, std::nullopt);
}

bool PortalFolderChooser::subscribe(const QString& path)
{
    QDBusConnection bus(m_connectionName);
    if (!m_subscribedPath.isEmpty())
        unsubscribeFromSignal(bus, responseAt(m_subscribedPath), this, kResponseSlot);
    // Cleared before subscribing, so a failure leaves no stale path for onResponse or drop to use.
    m_subscribedPath.clear();
    if (!subscribeToSignal(bus, responseAt(path), this, kResponseSlot))
        return false;
    m_subscribedPath = path;
    return true;
}

void PortalFolderChooser::onResponse(uint code, const QVariantMap& results, const QDBusMessage& message)
{
    // m_request of 0 means nothing is open; any program can emit on the path, so both sender and
    // path must match.
    if (m_request == 0 || message.service() != m_portalName || message.path() != m_subscribedPath)
        return;
    const auto [outcome, folder] = outcomeOf(code, results);
    finish(outcome, folder);
}

void PortalFolderChooser::finish(Outcome outcome, const std::optional<Path>& folder)
{
    // The answer is taken before drop runs. It is called only after the state is reset, so it may
    // start another choose without that being undone.
    Answer answer = std::exchange(m_answer, {});
    // A request given up on (an opening that took too long) is closed, so that its dialog never
    // shows beside Quillmere's own.
    drop(outcome == Outcome::Unavailable);
    if (answer)
        answer(outcome, folder);
}

void PortalFolderChooser::drop(bool closeDialog)
{
    // A second call does nothing; m_request is cleared first so late callbacks of this request are
    // ignored.
    if (m_request == 0)
        return;
    m_request = 0;
    if (!m_connectionName.isEmpty()) {
        QDBusConnection bus(m_connectionName);
        if (closeDialog && !m_subscribedPath.isEmpty()) {
            QDBusMessage close = QDBusMessage::createMethodCall(kDesktopPortalService, m_subscribedPath,
                                                                kRequest, QStringLiteral("Close"));
            close.setAutoStartService(false);
            // The close is sent without waiting for or checking its reply.
            bus.asyncCall(close, callTimeoutMs);
        }
        if (!m_subscribedPath.isEmpty())
            unsubscribeFromSignal(bus, responseAt(m_subscribedPath), this, kResponseSlot);
    }
    m_subscribedPath.clear();
    if (auto* watcher = findChild<QDBusServiceWatcher*>(QStringLiteral("portalWatcher"))) {
        // It may be the one announcing the portal's end.
        watcher->setObjectName(QString());
        watcher->disconnect(this);
        watcher->deleteLater();
    }
    // Clearing the answer here is what keeps a dropped request from ever being answered.
    m_answer = {};
}

} // namespace qm
