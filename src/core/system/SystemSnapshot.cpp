#include "core/system/SystemSnapshot.h"

#include "core/model/Formatting.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace qm {
namespace {

const QString kDash = QStringLiteral("\u2014");

QString rateText(const std::optional<double>& rate)
{
    if (!rate)
        return kDash;
    // Whole bytes, the fraction dropped; a negative or unmeasurable rate reads as none.
    const double bytes = std::isnan(*rate) ? 0.0 : std::max(0.0, std::trunc(*rate));
    constexpr double limit = static_cast<double>(std::numeric_limits<qint64>::max());
    const qint64 whole = bytes >= limit ? std::numeric_limits<qint64>::max() : static_cast<qint64>(bytes);
    //: A transfer rate: %1 is a size ("1.5 MB"), moved every second.
    return QCoreApplication::translate("SystemSnapshot", "%1/s").arg(Formatting::byteCount(whole));
}

} // namespace

SystemSnapshot SystemSnapshot::empty()
{
    return SystemSnapshot{};
}

QDateTime SystemSnapshot::distantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
}

QString SystemSnapshot::formattedUptime() const
{
    constexpr double limit = static_cast<double>(std::numeric_limits<qint64>::max());
    const qint64 s = !(uptime > 0)     ? 0
                     : uptime >= limit ? std::numeric_limits<qint64>::max()
                                       : qint64(uptime);
    const qint64 days = s / 86400;
    const qint64 hours = (s % 86400) / 3600;
    const qint64 minutes = (s % 3600) / 60;
    if (s < 3600) {
        //: A short duration: %1 is a number of minutes.
        return QCoreApplication::translate("Duration", "%1m").arg(Formatting::count(minutes));
    }
    if (s < 86400) {
        //: A short duration: %1 is a number of hours, %2 of minutes.
        return QCoreApplication::translate("Duration", "%1h %2m")
            .arg(Formatting::count(hours), Formatting::count(minutes));
    }
    //: A short duration: %1 is a number of days, %2 of hours.
    return QCoreApplication::translate("Duration", "%1d %2h")
        .arg(Formatting::count(days), Formatting::count(hours));
}

QString SystemSnapshot::formattedCPU() const
{
    if (!cpuUsage || std::isnan(*cpuUsage))
        return kDash;
    // std::round takes halves away from zero: 0.125 reads 13%, where printf's "%.0f" would give 12.
    return Formatting::percent(qint64(std::round(*cpuUsage * 100.0)));
}

QString SystemSnapshot::formattedNetIn() const
{
    return rateText(netInRate);
}

QString SystemSnapshot::formattedNetOut() const
{
    return rateText(netOutRate);
}

} // namespace qm
