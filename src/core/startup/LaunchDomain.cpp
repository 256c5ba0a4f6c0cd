#include "core/startup/LaunchDomain.h"

#include <QCoreApplication>

namespace qm::LaunchDomains {
namespace {

// The stored name, which is also the source of the label's message.
const char* name(LaunchDomain domain)
{
    switch (domain) {
    case LaunchDomain::userAgent:
        //: The programs that start when this user logs in.
        return QT_TRANSLATE_NOOP("LaunchDomain", "Login items");
    case LaunchDomain::systemAgent:
        //: The programs the system starts for every user's session.
        return QT_TRANSLATE_NOOP("LaunchDomain", "System agents");
    case LaunchDomain::systemDaemon:
        //: The services the system itself runs.
        return QT_TRANSLATE_NOOP("LaunchDomain", "System daemons");
    }
    Q_UNREACHABLE();
}

} // namespace

QString toRaw(LaunchDomain domain)
{
    return QString::fromUtf8(name(domain));
}

QString title(LaunchDomain domain)
{
    return QCoreApplication::translate("LaunchDomain", name(domain));
}

std::optional<LaunchDomain> fromRaw(const QString& raw)
{
    for (LaunchDomain domain : all) {
        if (toRaw(domain) == raw)
            return domain;
    }
    return std::nullopt;
}

} // namespace qm::LaunchDomains
