#include "core/bus/SignalSubscription.h"

#include <QDBusError>
#include <QDebug>

namespace qm {
namespace {

// The signal as a log line names it: sender ("*" for any), path, interface, name and signature.
QString addressOf(const BusSignal& signal)
{
    return QStringLiteral("%1 %2 %3.%4(%5)")
        .arg(signal.service.isEmpty() ? QStringLiteral("*") : signal.service, signal.path, signal.interface,
             signal.name, signal.signature);
}

} // namespace

bool subscribeToSignal(QDBusConnection bus, const BusSignal& signal, QObject* receiver, const char* slot)
{
    if (signal.signature.isEmpty()) {
        qWarning().noquote() << QStringLiteral("Refused a bus signal subscription without a signature: %1")
                                    .arg(addressOf(signal));
        return false;
    }
    // The one place the program subscribes to a bus signal.
    if (bus.connect(signal.service, signal.path, signal.interface, signal.name, signal.signature, receiver,
                    slot))
        return true;
    const QDBusError error = bus.lastError();
    qWarning().noquote() << QStringLiteral("Could not subscribe to the bus signal %1%2")
                                .arg(addressOf(signal),
                                     error.isValid() ? QStringLiteral(": ") + error.message() : QString());
    return false;
}

bool unsubscribeFromSignal(QDBusConnection bus, const BusSignal& signal, QObject* receiver, const char* slot)
{
    return bus.disconnect(signal.service, signal.path, signal.interface, signal.name, signal.signature,
                          receiver, slot);
}

} // namespace qm
