/*
 * Builds and reads the messages the application and the helper exchange on the bus. Every name and
 * signature comes from one small function, so the call builders, the reply builders, the bounds
 * check and the introspection text compare against the same strings. A client sends a
 * `versionCall`, `performActionCall` or `removeSystemThreatCall`. The helper screens it with
 * `argumentsWithinBounds` and answers with `versionReply`, `reply` and, for an approved removal,
 * `removalApproved`. The client reads the answer with `versionFromReply` or `helperReplyFrom`,
 * which return nothing for any unexpected shape rather than guessing.
 */
#include "protocol/HelperProtocol.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QVariant>

namespace qm::HelperProtocol {

QString serviceName()
{
    return QStringLiteral("com.vellora.helper");
}

QString objectPath()
{
    return QStringLiteral("/com/vellora/helper");
}

QString interfaceName()
{
    return QStringLiteral("com.vellora.helper");
}

QString systemdUnitName()
{
    return QStringLiteral("com.vellora.helper.service");
}

QString helperVersion()
{
    return QStringLiteral("1.0");
}

QString versionMethod()
{
    return QStringLiteral("version");
}

QString performActionMethod()
{
    return QStringLiteral("performAction");
}

QString removeSystemThreatMethod()
{
    return QStringLiteral("removeSystemThreat");
}

QString performActionSignature()
{
    return QStringLiteral("s");
}

QString removeSystemThreatSignature()
{
    return QStringLiteral("sas");
}

QString replySignature()
{
    return QStringLiteral("bssa{sv}");
}

QString removalApprovedSignal()
{
    return QStringLiteral("removalApproved");
}

QString accessDeniedError()
{
    return QStringLiteral("org.freedesktop.DBus.Error.AccessDenied");
}

QString invalidArgsError()
{
    return QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
}

QString unknownMethodError()
{
    return QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");
}

QString limitsExceededError()
{
    return QStringLiteral("org.freedesktop.DBus.Error.LimitsExceeded");
}

bool isRefusedByBusLimits(const QDBusMessage& answer)
{
    // All three tests are needed. The helper's own LimitsExceeded answers come from the helper's
    // bus name rather than the bus daemon's, so they fail the last test and are not treated as
    // safe to resend.
    return answer.type() == QDBusMessage::ErrorMessage && answer.errorName() == limitsExceededError() &&
           answer.service() == QLatin1String("org.freedesktop.DBus");
}

namespace {

QDBusMessage call(const QString& method)
{
    // The target is always the fixed name, path and interface; the callers append the arguments
    // afterwards.
    return QDBusMessage::createMethodCall(serviceName(), objectPath(), interfaceName(), method);
}

} // namespace

QDBusMessage versionCall()
{
    return call(versionMethod());
}

QDBusMessage performActionCall(const QString& rawAction)
{
    QDBusMessage message = call(performActionMethod());
    message << rawAction;
    return message;
}

QDBusMessage removeSystemThreatCall(const QString& label, const QStringList& paths)
{
    QDBusMessage message = call(removeSystemThreatMethod());
    // A QStringList marshals as "as", so the call's signature becomes "sas" and matches
    // `removeSystemThreatSignature`, which `argumentsWithinBounds` requires before it checks
    // anything.
    message << label << QVariant::fromValue(paths);
    return message;
}

QDBusMessage versionReply(const QDBusMessage& call)
{
    return call.createReply(helperVersion());
}

QDBusMessage reply(const QDBusMessage& call, const HelperReply& answer)
{
    // The order must stay bool, string, string, map; the map marshals as a{sv}, which gives
    // `replySignature` "bssa{sv}".
    return call.createReply(QVariantList{answer.ok, answer.message, answer.code, answer.values});
}

QDBusMessage removalApproved(const QDBusMessage& call)
{
    // `call.service()` is the caller's own bus name, so the signal reaches only the process that
    // asked for the removal.
    QDBusMessage signal = QDBusMessage::createTargetedSignal(call.service(), objectPath(), interfaceName(),
                                                             removalApprovedSignal());
    const QVariantList arguments = call.arguments();
    // Copies the label and paths in the order they arrived, so the signal's signature matches the
    // call's "sas".
    signal << arguments.value(0) << arguments.value(1);
    return signal;
}

namespace {

bool holds(const QVariant& value, QMetaType::Type type)
{
    // Compares the exact type id without converting, so an int or a byte array never passes as a
    // string.
    return value.metaType().id() == type;
}

} // namespace

std::optional<QString> versionFromReply(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    if (message.type() != QDBusMessage::ReplyMessage || arguments.size() != 1 ||
        !holds(arguments.at(0), QMetaType::QString))
        return std::nullopt;
    return arguments.at(0).toString();
}

std::optional<HelperReply> helperReplyFrom(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    // Two arguments is the older helper's reply and four the current one; any other count, or a
    // first or second value of the wrong type, gives nothing.
    if (message.type() != QDBusMessage::ReplyMessage || (arguments.size() != 2 && arguments.size() != 4) ||
        !holds(arguments.at(0), QMetaType::Bool) || !holds(arguments.at(1), QMetaType::QString))
        return std::nullopt;
    HelperReply reply{arguments.at(0).toBool(), arguments.at(1).toString(), {}, {}};
    // An older reply keeps an empty code and an empty map, so the application shows the English
    // sentence.
    if (arguments.size() == 2)
        return reply;
    if (!holds(arguments.at(2), QMetaType::QString))
        return std::nullopt;
    reply.code = arguments.at(2).toString();
    // From the bus the values come as an argument to read; a message made here holds the map itself.
    const QVariant& values = arguments.at(3);
    if (values.canConvert<QDBusArgument>()) {
        const QDBusArgument argument = values.value<QDBusArgument>();
        // Rejects a map of another shape, for example a{ss}, before `qdbus_cast` would read it as
        // a{sv}.
        if (argument.currentSignature() != QLatin1String("a{sv}"))
            return std::nullopt;
        reply.values = qdbus_cast<QVariantMap>(argument);
    } else if (holds(values, QMetaType::QVariantMap)) {
        reply.values = values.toMap();
    } else {
        return std::nullopt;
    }
    return reply;
}

qsizetype argumentTextLength(const QDBusMessage& call)
{
    qsizetype length = 0;
    // The list shares the message's values: reading them through constData copies no string.
    const QVariantList arguments = call.arguments();
    for (const QVariant& argument : arguments) {
        if (holds(argument, QMetaType::QString)) {
            // The cast is sound only because `holds` matched the exact type first. For a label "x"
            // with paths "/a" and "/bc", the total is 1 + 2 + 3 = 6.
            length += static_cast<const QString*>(argument.constData())->size();
        } else if (holds(argument, QMetaType::QStringList)) {
            for (const QString& text : *static_cast<const QStringList*>(argument.constData()))
                length += text.size();
        }
    }
    return length;
}

bool argumentsWithinBounds(const QDBusMessage& call)
{
    const QString member = call.member();
    const QString signature = call.signature();
    // Bounds apply only to an exact member and signature pair; a mismatched signature is left to
    // the InvalidArgs check elsewhere.
    if (member == performActionMethod() && signature == performActionSignature())
        return argumentTextLength(call) <= kMaxActionNameLength;
    if (member == removeSystemThreatMethod() && signature == removeSystemThreatSignature()) {
        // `at(1)` exists because the signature "sas" guarantees two arguments. For example, 4,097
        // paths fail the count even if their text is short.
        const QVariant paths = call.arguments().at(1);
        return holds(paths, QMetaType::QStringList) &&
               static_cast<const QStringList*>(paths.constData())->size() <= kMaxRemovalPathCount &&
               argumentTextLength(call) <= kMaxRemovalTextLength;
    }
    return true;
}

QString introspectionXml()
{
    // The text must agree with the names and signatures above, or introspecting clients would see
    // another interface than the one the helper serves.
    return QStringLiteral("<interface name=\"com.vellora.helper\">\n"
                          "  <method name=\"version\">\n"
                          "    <arg name=\"version\" type=\"s\" direction=\"out\"/>\n"
                          "  </method>\n"
                          "  <method name=\"performAction\">\n"
                          "    <arg name=\"action\" type=\"s\" direction=\"in\"/>\n"
                          "    <arg name=\"ok\" type=\"b\" direction=\"out\"/>\n"
                          "    <arg name=\"message\" type=\"s\" direction=\"out\"/>\n"
                          "    <arg name=\"code\" type=\"s\" direction=\"out\"/>\n"
                          "    <arg name=\"values\" type=\"a{sv}\" direction=\"out\"/>\n"
                          "  </method>\n"
                          "  <method name=\"removeSystemThreat\">\n"
                          "    <arg name=\"label\" type=\"s\" direction=\"in\"/>\n"
                          "    <arg name=\"paths\" type=\"as\" direction=\"in\"/>\n"
                          "    <arg name=\"ok\" type=\"b\" direction=\"out\"/>\n"
                          "    <arg name=\"message\" type=\"s\" direction=\"out\"/>\n"
                          "    <arg name=\"code\" type=\"s\" direction=\"out\"/>\n"
                          "    <arg name=\"values\" type=\"a{sv}\" direction=\"out\"/>\n"
                          "  </method>\n"
                          "  <signal name=\"removalApproved\">\n"
                          "    <arg name=\"label\" type=\"s\"/>\n"
                          "    <arg name=\"paths\" type=\"as\"/>\n"
                          "  </signal>\n"
                          "</interface>\n");
}

} // namespace qm::HelperProtocol
