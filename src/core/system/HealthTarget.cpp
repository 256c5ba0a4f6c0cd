/*
 * Maps each health target to its stored case name and back. fromRaw compares `raw` with toRaw of
 * every member of `all`, so the two directions cannot disagree.
 */
#include "core/system/HealthTarget.h"

namespace qm::HealthTargets {

QString toRaw(HealthTarget target)
{
    switch (target) {
    case HealthTarget::smartScan:
        return QStringLiteral("smartScan");
    case HealthTarget::cleanup:
        return QStringLiteral("cleanup");
    case HealthTarget::performance:
        return QStringLiteral("performance");
    case HealthTarget::battery:
        return QStringLiteral("battery");
    case HealthTarget::files:
        return QStringLiteral("files");
    case HealthTarget::malware:
        return QStringLiteral("malware");
    case HealthTarget::none:
        return QStringLiteral("none");
    }
    // Each of the seven enumerators returns above, so only a value outside the enum could reach
    // this line.
    Q_UNREACHABLE();
}

std::optional<HealthTarget> fromRaw(const QString& raw)
{
    // A linear search over `all`: a target missing from that array could never be read back.
    for (HealthTarget target : all) {
        if (toRaw(target) == raw)
            return target;
    }
    return std::nullopt;
}

} // namespace qm::HealthTargets
