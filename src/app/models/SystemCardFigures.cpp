#include "app/models/SystemCardFigures.h"

#include "app/models/BatteryDisplay.h"
#include "core/model/Formatting.h"

#include <QCoreApplication>
#include <QVariantMap>

#include <algorithm>

namespace qm {
namespace {

QString dash()
{
    //: Shown in place of a figure that is not known.
    return QCoreApplication::translate("Shared", "\u2014");
}

QString memoryText(qint64 bytes)
{
    return Formatting::memoryByteCount(bytes);
}

// Disk amounts: "—" when absent, "0 KB" below 1 byte, else the file byte-count style.
QString diskText(const std::optional<qint64>& bytes)
{
    if (!bytes)
        return dash();
    return Formatting::byteCount(*bytes);
}

QString thermalName(const SystemSnapshot& snapshot)
{
    if (snapshot.cores < 1)
        return dash();
    switch (snapshot.thermal) {
    case ThermalState::nominal:
        //: The machine's thermal state.
        return SystemCardFigures::tr("Normal");
    case ThermalState::fair:
        //: The machine's thermal state.
        return SystemCardFigures::tr("Fair");
    case ThermalState::serious:
        //: The machine's thermal state.
        return SystemCardFigures::tr("Serious");
    case ThermalState::critical:
        //: The machine's thermal state.
        return SystemCardFigures::tr("Critical");
    }
    return dash();
}

} // namespace

SystemCardFigures::Figures SystemCardFigures::compute(const SystemSnapshot& s, const BatteryInfo& battery)
{
    Figures f;
    f.placeholder = s.cores < 1;

    const double cpu = s.cpuUsage.value_or(0.0);
    f.bars.push_back(
        Bar{tr("CPU"), s.formattedCPU(), std::clamp(cpu, 0.0, 1.0), s.cpuUsage.has_value(), 0.85});

    const QString used = s.usedRAM ? memoryText(*s.usedRAM) : dash();
    const QString total = s.totalRAM < 1 ? dash() : memoryText(s.totalRAM);
    double memoryFraction = 0;
    if (s.usedRAM && s.totalRAM >= 1)
        memoryFraction = std::clamp(double(*s.usedRAM) / double(s.totalRAM), 0.0, 1.0);
    //: %1 of the machine's %2 of memory is in use; both are sizes such as "8 GB".
    const QString memoryUse = QCoreApplication::translate("Shared", "%1 of %2 used").arg(used, total);
    f.bars.push_back(Bar{QCoreApplication::translate("Shared", "Memory"), memoryUse, memoryFraction,
                         s.usedRAM.has_value(), 0.85});

    double diskFraction = 0;
    // The bar shows what is in use as df counts it: root's reserve is neither in use nor free.
    if (s.diskUsed && s.diskTotal && *s.diskTotal >= 1)
        diskFraction = std::clamp(double(*s.diskUsed) / double(*s.diskTotal), 0.0, 1.0);
    //: %1 of the disk's %2 is free; both are sizes such as "120 GB".
    const QString diskUse = QCoreApplication::translate("Shared", "%1 free of %2")
                                .arg(diskText(s.diskFree), diskText(s.diskTotal));
    f.bars.push_back(Bar{tr("Disk"), diskUse, diskFraction, s.diskTotal.has_value(), 0.9});

    //: Network traffic received.
    f.rows.push_back({Tile{tr("\u2193 Download"), s.formattedNetIn()},
                      //: Network traffic sent.
                      Tile{tr("\u2191 Upload"), s.formattedNetOut()}});

    const QString free = s.usedRAM ? memoryText(std::max<qint64>(s.totalRAM - *s.usedRAM, 0)) : dash();
    const QString load = s.load1 ? Formatting::cFormat("%.2f", *s.load1) : dash();
    //: Free memory.
    f.rows.push_back({Tile{tr("Free"), free}, Tile{tr("CPU cores"), QString::number(s.cores)},
                      //: The system's load average over the last minute.
                      Tile{tr("Load"), load}});

    std::vector<Tile> last;
    if (battery.isPresent) {
        //: The battery tile's title while it charges.
        const QString title = battery.isCharging ? tr("Battery \u26A1\uFE0E")
                                                 : QCoreApplication::translate("Shared", "Battery");
        const QString charge =
            battery.chargePercent ? QString::number(*battery.chargePercent) + QLatin1Char('%') : dash();
        const QString temperature = BatteryDisplay::temperatureText(battery);
        last.push_back(Tile{title, charge});
        last.push_back(Tile{tr("Battery temp"), temperature});
    }
    //: The machine's thermal state.
    last.push_back(Tile{tr("Thermal"), thermalName(s)});
    last.push_back(Tile{tr("Uptime"), s.formattedUptime()});
    f.rows.push_back(std::move(last));
    return f;
}

SystemCardFigures::SystemCardFigures(QObject* parent) : QObject(parent)
{
    recompute();
}

void SystemCardFigures::setStats(LiveStats* stats)
{
    if (m_stats == stats)
        return;
    if (m_stats != nullptr)
        disconnect(m_stats, nullptr, this, nullptr);
    m_stats = stats;
    if (stats != nullptr) {
        connect(stats, &LiveStats::snapshotChanged, this, &SystemCardFigures::recompute);
        connect(stats, &LiveStats::batteryChanged, this, &SystemCardFigures::recompute);
        connect(stats, &QObject::destroyed, this, &SystemCardFigures::recompute);
    }
    emit statsChanged();
    recompute();
}

void SystemCardFigures::recompute()
{
    if (m_stats != nullptr)
        m_figures = compute(m_stats->snapshot(), m_stats->battery());
    else
        m_figures = compute(SystemSnapshot::empty(), BatteryInfo::unavailable());
    emit figuresChanged();
}

QVariantList SystemCardFigures::barList() const
{
    QVariantList list;
    for (const Bar& bar : m_figures.bars)
        list.append(QVariantMap{{QStringLiteral("label"), bar.label},
                                {QStringLiteral("value"), bar.value},
                                {QStringLiteral("fraction"), bar.fraction},
                                {QStringLiteral("known"), bar.known},
                                {QStringLiteral("warnAbove"), bar.warnAbove}});
    return list;
}

QVariantList SystemCardFigures::rowList() const
{
    QVariantList rows;
    for (const auto& row : m_figures.rows) {
        QVariantList tiles;
        for (const Tile& tile : row)
            tiles.append(
                QVariantMap{{QStringLiteral("label"), tile.label}, {QStringLiteral("value"), tile.value}});
        rows.append(QVariant(tiles));
    }
    return rows;
}

} // namespace qm
