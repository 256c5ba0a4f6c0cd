/*
 * Connections from `factory` hold only a weak pointer to the bus. `send` appends a `Call` carrying
 * a `QPointer` to its connection. A test answers calls by index through `deliver`, which refuses
 * calls already answered or whose connection is gone. `interrupt` and `invalidate` act only on the
 * connection opened last.
 */
#include "support/FakeHelperBus.h"

#include <QDBusError>

namespace qm::test {

std::function<std::unique_ptr<HelperConnection>()> FakeHelperBus::factory()
{
    // The bus must be owned by a `shared_ptr` when this is called; otherwise the weak pointer is
    // empty, connections are not counted and their calls are dropped.
    std::weak_ptr<FakeHelperBus> weak = weak_from_this();
    return [weak]() -> std::unique_ptr<HelperConnection> {
        auto connection = std::make_unique<FakeHelperConnection>(weak);
        if (const auto bus = weak.lock()) {
            ++bus->m_connectionsMade;
            bus->m_last = connection.get();
        }
        return connection;
    };
}

void FakeHelperConnection::send(const QDBusMessage& call, std::chrono::milliseconds timeout,
                                ReplyHandler done)
{
    // Once the bus is gone, the call is dropped and its handler never runs.
    if (const auto bus = m_bus.lock())
        bus->m_calls.push_back(FakeHelperBus::Call{call, timeout, std::move(done), this, false});
}

bool FakeHelperBus::deliver(std::size_t index, const QDBusMessage& answer)
{
    // `at` throws `std::out_of_range` for an index not yet sent.
    Call& call = m_calls.at(index);
    if (call.answered || call.connection.isNull())
        return false;
    // Marked before the handler runs, so a handler that reaches the same index again gets false.
    call.answered = true;
    // A copy: the handler may send further calls, which grows the list.
    const HelperConnection::ReplyHandler done = call.done;
    done(answer);
    return true;
}

bool FakeHelperBus::reply(std::size_t index, bool ok, const QString& message)
{
    // The reply is built from the call's own message, so it answers that call.
    return deliver(
        index, HelperProtocol::reply(m_calls.at(index).message, HelperProtocol::HelperReply{ok, message}));
}

bool FakeHelperBus::reply(std::size_t index, const HelperProtocol::HelperReply& answer)
{
    return deliver(index, HelperProtocol::reply(m_calls.at(index).message, answer));
}

bool FakeHelperBus::approve(std::size_t index)
{
    const Call& call = m_calls.at(index);
    // Only a gone connection refuses; an answered call can still be approved.
    if (call.connection.isNull())
        return false;
    const QVariantList arguments = call.message.arguments();
    // Missing arguments become an empty label and an empty list through `QVariantList::value`.
    call.connection->emitRemovalApproved(arguments.value(0).toString(), arguments.value(1).toStringList());
    return true;
}

bool FakeHelperBus::fail(std::size_t index, const QString& errorName, const QString& text)
{
    return deliver(index, m_calls.at(index).message.createErrorReply(errorName, text));
}

void FakeHelperBus::interrupt()
{
    // Does nothing if no connection was made or the last one is destroyed.
    if (m_last)
        m_last->emitInterrupted();
}

void FakeHelperBus::invalidate()
{
    if (m_last)
        m_last->emitInvalidated();
}

} // namespace qm::test
