#pragma once

#include <QDBusConnection>
#include <QString>

class QObject;

namespace qm {

// One signal on a bus as a subscription names it: the sender (empty for any sender), the object's path,
// the interface, the signal's name and its D-Bus signature. The signature is what keeps a message of
// another shape away from the slot: QtDBus delivers only messages whose arguments match it, where one
// converted into the slot's types unchecked can crash the program.
struct BusSignal
{
    QString service;
    QString path;
    QString interface;
    QString name;
    QString signature;
};

// Every subscription of the program to a bus signal goes through here (a check in the test suite names any
// other `QDBusConnection::connect`). Subscribes `slot` of `receiver` to `signal` on `bus` and returns
// whether QtDBus took it; a signal without a signature is refused, and every refusal is logged with the
// signal's address and the reason QtDBus gives where it gives one. Nothing is registered here: the caller
// registers the slot's argument types (qRegisterMetaType) before, as QtDBus refuses types it does not know.
[[nodiscard]] bool subscribeToSignal(QDBusConnection bus, const BusSignal& signal, QObject* receiver,
                                     const char* slot);

// Ends a subscription made by `subscribeToSignal` with the same signal, receiver and slot; returns whether
// one was found. Nothing is logged when there was none.
bool unsubscribeFromSignal(QDBusConnection bus, const BusSignal& signal, QObject* receiver, const char* slot);

} // namespace qm
