// The statistics card's figures from fixed samples: the bars' texts, fractions and known flags, the
// tile rows with and without a battery, the placeholder, and C's rounding of the load and temperature.
#include "app/models/SystemCardFigures.h"

#include "support/CommaLocale.h"
#include "support/FormatsLocale.h"

#include <gtest/gtest.h>

#include <functional>

namespace qm {
namespace {

// The dash the card shows for any value that isn't known; the charging-battery checks below
// compare tile values with it.
const QString kDash = QStringLiteral("\u2014");
// Memory counts are binary, so 16 * kGiB reads "16 GB" on the card; the disk figures below are
// decimal byte counts, so 1'000'000'000'000 reads "1 TB".
constexpr qint64 kGiB = 1024LL * 1024 * 1024;

// A busy machine with every value measured.
SystemSnapshot sample()
{
    // Starting from the empty snapshot leaves every field not set here at its empty value; the
    // thermal state is one of them, and the tile test expects it to read "Normal".
    SystemSnapshot s = SystemSnapshot::empty();
    s.cores = 8;
    s.totalRAM = 16 * kGiB;
    // 4 of 16 GiB in use gives the memory bar a fraction of 0.25 and a Free tile of 16 - 4 = 12
    // GB.
    s.usedRAM = 4 * kGiB;
    s.cpuUsage = 0.5;
    s.load1 = 1.5;
    // Free, total and used are set separately: 750 of 1000 GB used gives the disk bar 0.75, and
    // here free plus used fill the total exactly.
    s.diskFree = 250'000'000'000;
    s.diskTotal = 1'000'000'000'000;
    s.diskUsed = 750'000'000'000;
    // Three hours and 120 seconds, shown as "3h 2m".
    s.uptime = 3 * 3600 + 120;
    return s;
}

// A present battery at 76% and 31.2 °C, with the charging flag chosen by the caller.
BatteryInfo battery(bool charging)
{
    BatteryInfo b = BatteryInfo::unavailable();
    b.isPresent = true;
    b.isCharging = charging;
    b.chargePercent = 76;
    b.temperatureC = 31.2;
    return b;
}

// Searches every row for the first tile with this label; a label that no tile has returns a text
// that no tile value holds, so the comparison fails.
QString tile(const SystemCardFigures::Figures& f, const QString& label)
{
    for (const auto& row : f.rows)
        for (const auto& t : row)
            if (t.label == label)
                return t.value;
    return QStringLiteral("<no tile>");
}

// Keeps the labels in row order, so comparing the lists checks both which tiles appear and in what
// order.
QStringList labels(const std::vector<SystemCardFigures::Tile>& row)
{
    QStringList list;
    for (const auto& t : row)
        list.append(t.label);
    return list;
}

TEST(SystemCardFiguresTest, BarsAndTilesOfOneSample)
{
    // Each case makes one change to the sample and checks one bar by index: 0 is CPU, 1 memory and
    // 2 disk, as the label checks after the loop confirm.
    struct Case
    {
        const char* what;
        // Left empty for cases that check the untouched sample; the loop skips an empty function.
        std::function<void(SystemSnapshot&)> change;
        int bar;
        const char* value;
        double fraction;
        // Whether the bar counts as measured. It is separate from the text: with no total memory
        // the bar shows 4 GB and a fraction of 0, yet stays known.
        bool known;
    };
    const Case cases[] = {
        {"measured CPU", {}, 0, "50%", 0.5, true},
        {"no CPU usage", [](SystemSnapshot& s) { s.cpuUsage.reset(); }, 0, "\u2014", 0, false},
        {"a CPU usage of 0", [](SystemSnapshot& s) { s.cpuUsage = 0.0; }, 0, "0%", 0, true},
        {"measured memory", {}, 1, "4 GB of 16 GB used", 0.25, true},
        {"memory in use unknown", [](SystemSnapshot& s) { s.usedRAM.reset(); }, 1, "\u2014 of 16 GB used", 0,
         false},
        {"no total memory", [](SystemSnapshot& s) { s.totalRAM = 0; }, 1, "4 GB of \u2014 used", 0, true},
        {"more in use than there is", [](SystemSnapshot& s) { s.usedRAM = 20 * kGiB; }, 1,
         "20 GB of 16 GB used", 1, true},
        {"measured disk", {}, 2, "250 GB free of 1 TB", 0.75, true},
        {"a full disk",
         [](SystemSnapshot& s) {
             s.diskFree = 0;
             // With used set to the whole total, the bar fills to 1 and free reads "0 KB".
             s.diskUsed = s.diskTotal;
         },
         2, "0 KB free of 1 TB", 1, true},
        // The bar is what is in use, as df shows it: the blocks kept for root fill none of it.
        {"blocks kept for root",
         [](SystemSnapshot& s) {
             // Free plus used is 500 of 1000 GB here. The bar takes used over total, 0.4, not one
             // minus the free share, which would be 0.9.
             s.diskFree = 100'000'000'000;
             s.diskUsed = 400'000'000'000;
         },
         2, "100 GB free of 1 TB", 0.4, true},
        {"an unreadable disk",
         [](SystemSnapshot& s) {
             s.diskFree.reset();
             s.diskTotal.reset();
             // With all three unknown, both sides of the text become the dash and the bar is
             // unknown at 0.
             s.diskUsed.reset();
         },
         2, "\u2014 free of \u2014", 0, false},
        {"more free than the total",
         [](SystemSnapshot& s) {
             s.diskFree = 2'000'000'000'000;
             // A free figure above the total is printed as it is, while the bar follows used,
             // which is 0.
             s.diskUsed = 0;
         },
         2, "2 TB free of 1 TB", 0, true},
        {"more in use than the total", [](SystemSnapshot& s) { s.diskUsed = 2'000'000'000'000; }, 2,
         "250 GB free of 1 TB", 1, true},
    };
    // A fresh sample for each case keeps one case's change out of the next.
    for (const Case& c : cases) {
        SystemSnapshot s = sample();
        if (c.change)
            c.change(s);
        // Without a battery only the bars matter here; the battery tiles are checked in the next
        // test.
        const auto f = SystemCardFigures::compute(s, BatteryInfo::unavailable());
        // ASSERT rather than EXPECT, so a short bar list stops the test before the index below
        // reads past it.
        ASSERT_EQ(f.bars.size(), 3u);
        const auto& bar = f.bars[size_t(c.bar)];
        EXPECT_EQ(bar.value, QString::fromUtf8(c.value)) << c.what;
        EXPECT_DOUBLE_EQ(bar.fraction, c.fraction) << c.what;
        EXPECT_EQ(bar.known, c.known) << c.what;
    }
    const auto f = SystemCardFigures::compute(sample(), BatteryInfo::unavailable());
    EXPECT_EQ(f.bars[0].label, QStringLiteral("CPU"));
    EXPECT_EQ(f.bars[1].label, QStringLiteral("Memory"));
    EXPECT_EQ(f.bars[2].label, QStringLiteral("Disk"));
    // The warning thresholds: CPU and memory warn above 0.85, the disk above 0.9.
    EXPECT_DOUBLE_EQ(f.bars[0].warnAbove, 0.85);
    EXPECT_DOUBLE_EQ(f.bars[1].warnAbove, 0.85);
    EXPECT_DOUBLE_EQ(f.bars[2].warnAbove, 0.9);
}

TEST(SystemCardFiguresTest, TileRowsFollowTheBatteryAndTheSample)
{
    const auto none = SystemCardFigures::compute(sample(), BatteryInfo::unavailable());
    // Three rows: network, then memory, cores and load, then thermal and uptime, to which a
    // present battery adds its tiles in front.
    ASSERT_EQ(none.rows.size(), 3u);
    EXPECT_EQ(labels(none.rows[0]),
              (QStringList{QStringLiteral("\u2193 Download"), QStringLiteral("\u2191 Upload")}));
    EXPECT_EQ(labels(none.rows[1]), (QStringList{"Free", "CPU cores", "Load"}));
    EXPECT_EQ(labels(none.rows[2]), (QStringList{"Thermal", "Uptime"}));
    EXPECT_EQ(tile(none, "Free"), QStringLiteral("12 GB"));
    EXPECT_EQ(tile(none, "CPU cores"), QStringLiteral("8"));
    // The load keeps two decimals, so 1.5 reads "1.50".
    EXPECT_EQ(tile(none, "Load"), QStringLiteral("1.50"));
    EXPECT_EQ(tile(none, "Thermal"), QStringLiteral("Normal"));
    EXPECT_EQ(tile(none, "Uptime"), QStringLiteral("3h 2m"));
    EXPECT_FALSE(none.placeholder);

    const auto onBattery = SystemCardFigures::compute(sample(), battery(false));
    EXPECT_EQ(labels(onBattery.rows[2]), (QStringList{"Battery", "Battery temp", "Thermal", "Uptime"}));
    EXPECT_EQ(tile(onBattery, "Battery"), QStringLiteral("76%"));
    // 31.2 °C is shown with no decimals.
    EXPECT_EQ(tile(onBattery, "Battery temp"), QStringLiteral("31°C"));

    // A charging battery with neither charge nor temperature known. Its label takes a charging
    // mark, and both of its values fall back to the dash.
    BatteryInfo unknown = battery(true);
    unknown.chargePercent.reset();
    unknown.temperatureC.reset();
    const auto charging = SystemCardFigures::compute(sample(), unknown);
    EXPECT_EQ(charging.rows[2][0].label, QStringLiteral("Battery \u26A1\uFE0E"));
    EXPECT_EQ(charging.rows[2][0].value, kDash);
    EXPECT_EQ(charging.rows[2][1].value, kDash);
}

TEST(SystemCardFiguresTest, MissingValuesThermalNamesAndPrintfRounding)
{
    struct Case
    {
        const char* what;
        // A case can change the snapshot, the battery or both. Every case sets this function, so
        // the loop calls it without a check.
        std::function<void(SystemSnapshot&, BatteryInfo&)> change;
        const char* label;
        const char* value;
    };
    const Case cases[] = {
        // Qt's number formatting would give 0.13 and 31°C for these exact halves.
        {"load of exactly 0.125", [](SystemSnapshot& s, BatteryInfo&) { s.load1 = 0.125; }, "Load", "0.12"},
        {"temperature of exactly 30.5", [](SystemSnapshot&, BatteryInfo& b) { b.temperatureC = 30.5; },
         "Battery temp", "30°C"},
        {"no load", [](SystemSnapshot& s, BatteryInfo&) { s.load1.reset(); }, "Load", "\u2014"},
        {"memory in use unknown", [](SystemSnapshot& s, BatteryInfo&) { s.usedRAM.reset(); }, "Free",
         "\u2014"},
        {"more in use than there is", [](SystemSnapshot& s, BatteryInfo&) { s.usedRAM = 20 * kGiB; }, "Free",
         "0 KB"},
        {"fair", [](SystemSnapshot& s, BatteryInfo&) { s.thermal = ThermalState::fair; }, "Thermal", "Fair"},
        {"serious", [](SystemSnapshot& s, BatteryInfo&) { s.thermal = ThermalState::serious; }, "Thermal",
         "Serious"},
        {"critical", [](SystemSnapshot& s, BatteryInfo&) { s.thermal = ThermalState::critical; }, "Thermal",
         "Critical"},
        {"an unknown thermal state",
         [](SystemSnapshot& s, BatteryInfo&) { s.thermal = static_cast<ThermalState>(9); }, "Thermal",
         "\u2014"},
        {"no processor counted yet",
         [](SystemSnapshot& s, BatteryInfo&) {
             // Once no processors are counted, the thermal tile shows the dash even in a critical
             // state; the next case shows the core tile itself still reads 0.
             s.cores = 0;
             s.thermal = ThermalState::critical;
         },
         "Thermal", "\u2014"},
        {"no processor counted yet", [](SystemSnapshot& s, BatteryInfo&) { s.cores = 0; }, "CPU cores", "0"},
    };
    for (const Case& c : cases) {
        SystemSnapshot s = sample();
        // A battery is present in every case, so the Battery temp tile exists for the temperature
        // case.
        BatteryInfo b = battery(false);
        c.change(s, b);
        EXPECT_EQ(tile(SystemCardFigures::compute(s, b), QString::fromUtf8(c.label)),
                  QString::fromUtf8(c.value))
            << c.what;
    }
}

// Under a locale that writes a decimal comma the card still reads as the "C" locale writes it.
TEST(SystemCardFiguresTest, FiguresKeepTheDecimalPointUnderACommaLocale)
{
    SystemSnapshot s = sample();
    // 21.765 is expected as "21.77". Used memory of 4.25 GiB leaves 16 - 4.25 = 11.75 GB free, and
    // 4,287,200,000 free of 24,103,900,000 bytes reads 4.29 GB of 24.1 GB.
    s.load1 = 21.765;
    s.usedRAM = 4 * kGiB + kGiB / 4;
    s.diskFree = 4'287'200'000;
    s.diskTotal = 24'103'900'000;
    BatteryInfo b = battery(false);
    // An exact half, which reads 30°C after rounding.
    b.temperatureC = 30.5;
    SystemCardFigures::Figures f;
    {
        // Installs the comma locale for this block only. failure() tells why it could not be
        // installed, and the assertion stops before anything is computed under the wrong locale.
        const test::CommaLocale german;
        ASSERT_TRUE(german.failure().isEmpty()) << german.failure().toStdString();
        // Computed while the comma locale holds, and checked only after the block has ended and
        // the guard is gone.
        f = SystemCardFigures::compute(s, b);
    }
    EXPECT_EQ(tile(f, "Load"), QStringLiteral("21.77"));
    EXPECT_EQ(tile(f, "Free"), QStringLiteral("11.75 GB"));
    EXPECT_EQ(tile(f, "Battery temp"), QStringLiteral("30°C"));
    EXPECT_EQ(f.bars[1].value, QStringLiteral("4.25 GB of 16 GB used"));
    EXPECT_EQ(f.bars[2].value, QStringLiteral("4.29 GB free of 24.1 GB"));
}

// In the formats locale every figure of the card takes its decimal sign and digits, and keeps printf's
// digits: a load of exactly 0.125 reads "0,12" in German, as "%.2f" rounds it.
TEST(SystemCardFiguresTest, FiguresFollowTheFormatsLocale)
{
    SystemSnapshot s = sample();
    // The same figures as the comma-locale test, except the load is the exact half 0.125.
    s.load1 = 0.125;
    s.usedRAM = 4 * kGiB + kGiB / 4;
    s.diskFree = 4'287'200'000;
    s.diskTotal = 24'103'900'000;
    BatteryInfo b = battery(false);
    b.temperatureC = 30.5;
    // One row per locale, holding every text the card should show in it. The Egyptian Arabic row
    // expects that locale's own digits and decimal sign in each figure, while units and words stay
    // as they are.
    const struct
    {
        const char* what;
        QLocale locale;
        const char* load;
        const char* cores;
        const char* cpu;
        const char* memory;
        const char* disk;
        const char* charge;
        const char* temperature;
        const char* uptime;
    } rows[] = {
        {"English", QLocale(QLocale::English, QLocale::UnitedStates), "0.12", "8", "50%",
         "4.25 GB of 16 GB used", "4.29 GB free of 24.1 GB", "76%", "30\u00b0C", "3h 2m"},
        {"German", QLocale(QLocale::German, QLocale::Germany), "0,12", "8", "50%", "4,25 GB of 16 GB used",
         "4,29 GB free of 24,1 GB", "76%", "30\u00b0C", "3h 2m"},
        {"Egyptian Arabic", QLocale(QLocale::Arabic, QLocale::Egypt), "\u0660\u066b\u0661\u0662", "\u0668",
         "\u0665\u0660%", "\u0664\u066b\u0662\u0665 GB of \u0661\u0666 GB used",
         "\u0664\u066b\u0662\u0669 GB free of \u0662\u0664\u066b\u0661 GB", "\u0667\u0666%",
         "\u0663\u0660\u00b0C", "\u0663h \u0662m"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Sets the formats locale for this row only; the guard ends with each pass of the loop.
        const test::FormatsLocale locale(row.locale);
        const auto f = SystemCardFigures::compute(s, b);
        EXPECT_EQ(tile(f, "Load"), QString::fromUtf8(row.load));
        EXPECT_EQ(tile(f, "CPU cores"), QString::fromUtf8(row.cores));
        EXPECT_EQ(f.bars[0].value, QString::fromUtf8(row.cpu));
        EXPECT_EQ(f.bars[1].value, QString::fromUtf8(row.memory));
        EXPECT_EQ(f.bars[2].value, QString::fromUtf8(row.disk));
        EXPECT_EQ(tile(f, "Battery"), QString::fromUtf8(row.charge));
        EXPECT_EQ(tile(f, "Battery temp"), QString::fromUtf8(row.temperature));
        EXPECT_EQ(tile(f, "Uptime"), QString::fromUtf8(row.uptime));
    }
}

TEST(SystemCardFiguresTest, TheEmptyStartingSampleIsAPlaceholderAndFollowsItsStats)
{
    // The empty starting snapshot computes as a placeholder, with no battery.
    const auto start = SystemCardFigures::compute(SystemSnapshot::empty(), BatteryInfo::unavailable());
    EXPECT_TRUE(start.placeholder);

    LiveStats stats;
    // With no stats attached the figures are a placeholder, and attaching stats that hold no
    // sample yet keeps them so.
    SystemCardFigures figures;
    EXPECT_TRUE(figures.placeholder());
    figures.setStats(&stats);
    EXPECT_TRUE(figures.placeholder());
    // A measured sample clears the placeholder. The bar and row lists then follow the stats with
    // no further call.
    stats.setSnapshot(sample());
    EXPECT_FALSE(figures.placeholder());
    // barList gives each bar as a map, read here by its "value" key.
    EXPECT_EQ(figures.barList().at(0).toMap().value("value").toString(), QStringLiteral("50%"));
    EXPECT_EQ(figures.rowList().at(2).toList().size(), 2);
    // Setting a battery on the stats alone lengthens the last row from 2 tiles to 4.
    stats.setBattery(battery(true));
    EXPECT_EQ(figures.rowList().at(2).toList().size(), 4);
}

} // namespace
} // namespace qm
