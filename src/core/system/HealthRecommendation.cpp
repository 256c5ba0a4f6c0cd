/*
 * Builds the dismissal identity, so two recommendations whose key (or title, when the key is
 * empty) and recurrence key match are dismissed together.
 */
#include "core/system/HealthRecommendation.h"

namespace qm {

QString HealthRecommendation::id() const
{
    const QString& identity = key.isEmpty() ? title : key;
    if (recurrenceKey.isEmpty())
        return identity;
    return identity + QLatin1Char('#') + recurrenceKey;
}

} // namespace qm
