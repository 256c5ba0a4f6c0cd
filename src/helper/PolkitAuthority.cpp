#include "helper/PolkitAuthority.h"

#include "protocol/ShownText.h"

#include <QDBusArgument>
#include <QVariantMap>

#include <map>

namespace qm::PolkitAuthority {

namespace {

// polkit's CheckAuthorizationFlags: AllowUserInteraction.
constexpr uint kAllowUserInteraction = 1;

QDBusMessage authorityCall(const QString& method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.PolicyKit1"),
                                          QStringLiteral("/org/freedesktop/PolicyKit1/Authority"),
                                          QStringLiteral("org.freedesktop.PolicyKit1.Authority"), method);
}

QDBusMessage checkCall(const QString& busName, const QString& actionId,
                       const std::map<QString, QString>& detailValues, uint flags,
                       const QString& cancellationId)
{
    QDBusMessage call = authorityCall(QStringLiteral("CheckAuthorization"));
    QDBusArgument subject;
    subject.beginStructure();
    subject << QStringLiteral("system-bus-name") << QVariantMap{{QStringLiteral("name"), busName}};
    subject.endStructure();
    QDBusArgument details;
    details.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QString>());
    for (const auto& [key, value] : detailValues) {
        details.beginMapEntry();
        details << key << value;
        details.endMapEntry();
    }
    details.endMap();
    call << QVariant::fromValue(subject) << actionId << QVariant::fromValue(details) << flags
         << cancellationId;
    return call;
}

} // namespace

QString maintenanceAction()
{
    return QStringLiteral("com.vellora.helper.maintenance");
}

QString removeThreatAction()
{
    return QStringLiteral("com.vellora.helper.remove-threat");
}

QDBusMessage checkAuthorizationCall(const QString& busName, const QString& actionId)
{
    // No AllowUserInteraction flag: a call that would need a password is refused, not held.
    return checkCall(busName, actionId, {}, 0, QString());
}

QString removalPromptText(const QStringList& paths)
{
    // Each path shown as inert text: a newline or a direction mark in a name cannot make one path read
    // as two, or backwards, and the new lines between paths are the only ones left.
    QStringList shown;
    shown.reserve(paths.size());
    for (const QString& path : paths)
        shown.append(ShownText::fromText(path));
    QString text = shown.join(QLatin1Char('\n'));
    if (text.size() > kMaxPromptPathText) {
        qsizetype cut = kMaxPromptPathText;
        if (text.at(cut - 1).isHighSurrogate())
            --cut; // never half a character
        text = text.left(cut) + QChar(0x2026);
    }
    return text;
}

QDBusMessage interactiveCheckAuthorizationCall(const QString& busName, const QString& actionId,
                                               const QStringList& promptPaths, const QString& cancellationId)
{
    return checkCall(busName, actionId, {{QStringLiteral("path"), removalPromptText(promptPaths)}},
                     kAllowUserInteraction, cancellationId);
}

QDBusMessage cancelCheckAuthorizationCall(const QString& cancellationId)
{
    QDBusMessage call = authorityCall(QStringLiteral("CancelCheckAuthorization"));
    call << cancellationId;
    return call;
}

Decision decisionFrom(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String("(bba{ss})"))
        return Decision::noAnswer;
    const QVariantList arguments = reply.arguments();
    if (arguments.size() != 1 || !arguments.at(0).canConvert<QDBusArgument>())
        return Decision::noAnswer;
    const QDBusArgument result = arguments.at(0).value<QDBusArgument>();
    bool authorized = false;
    bool challenge = false;
    QMap<QString, QString> details;
    // A structure opened on a reply holds that reply until it is closed again: left open, every answer
    // read here would stay in memory for as long as the helper runs.
    result.beginStructure();
    result >> authorized >> challenge >> details;
    result.endStructure();
    if (authorized)
        return Decision::authorized;
    if (details.value(QStringLiteral("polkit.dismissed")) == QLatin1String("true"))
        return Decision::dismissed;
    return challenge ? Decision::challenge : Decision::notAuthorized;
}

bool isAuthorized(const QDBusMessage& reply)
{
    return decisionFrom(reply) == Decision::authorized;
}

} // namespace qm::PolkitAuthority
