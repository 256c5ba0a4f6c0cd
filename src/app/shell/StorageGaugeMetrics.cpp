#include "app/shell/StorageGaugeMetrics.h"

#include "core/model/Formatting.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace qm {

StorageGaugeMetrics::StorageGaugeMetrics(QObject* parent) : QObject(parent) {}

QString StorageGaugeMetrics::valueText(const MacHealth& health)
{
    if (health.totalBytes < 1) {
        //: Shown in place of the disk's figures when its size could not be read.
        return QCoreApplication::translate("Shared", "\u2014");
    }
    //: %1 of the disk's %2 is in use; both are sizes such as "120 GB".
    return tr("%1 / %2").arg(Formatting::byteCount(health.usedBytes),
                             Formatting::byteCount(health.totalBytes));
}

double StorageGaugeMetrics::fillWidth(double barWidth, const MacHealth& health)
{
    if (health.totalBytes < 1)
        return 0;
    const double fraction = double(health.usedBytes) / double(health.totalBytes);
    // std::round takes halves away from zero.
    return std::max(6.0, std::round(barWidth * fraction));
}

QString StorageGaugeMetrics::valueText(qint64 usedBytes, qint64 totalBytes) const
{
    return valueText(MacHealth{.usedBytes = usedBytes, .totalBytes = totalBytes});
}

double StorageGaugeMetrics::fillWidth(double barWidth, qint64 usedBytes, qint64 totalBytes) const
{
    return fillWidth(barWidth, MacHealth{.usedBytes = usedBytes, .totalBytes = totalBytes});
}

} // namespace qm
