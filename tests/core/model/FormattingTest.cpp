#include "core/model/Formatting.h"

#include "support/CommaLocale.h"
#include "support/FormatsLocale.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace qm {

namespace Formatting {
// Failures print the two parts as text.
void PrintTo(const SizeParts& parts, std::ostream* out)
{
    *out << '{' << parts.figure.toStdString() << ", " << parts.unit.toStdString() << '}';
}
} // namespace Formatting

namespace {

TEST(Formatting, ByteCountAtUnitBoundaries)
{
    struct Case
    {
        qint64 bytes;
        const char* text;
    };
    const Case cases[] = {
        {std::numeric_limits<qint64>::min(), "0 KB"},
        {-1, "0 KB"},
        {0, "0 KB"},
        {1, "1 byte"},
        {2, "2 bytes"},
        {999, "999 bytes"},
        {1000, "1 KB"},
        {1499, "1 KB"},
        {1501, "2 KB"},
        {999'499, "999 KB"},
        {999'500, "1 MB"}, // would read "1000 KB"
        {1'000'000, "1 MB"},
        {1'500'000, "1.5 MB"},
        {1'040'000, "1 MB"},
        {1'060'000, "1.1 MB"},
        {999'949'999, "999.9 MB"},
        {999'950'000, "1 GB"},
        {1'234'567'890, "1.23 GB"},
        {1'200'000'000, "1.2 GB"},
        {1'000'000'000'000, "1 TB"},
        {1'005'000'000'000'000, "1 PB"},
        {std::numeric_limits<qint64>::max(), "9.22 EB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Formatting::byteCount(c.bytes), QString::fromUtf8(c.text)) << "bytes = " << c.bytes;
}

// Memory sizes: 1024 bytes to the kilobyte, written "KB", "MB", "GB" with the file style's digits.
TEST(Formatting, MemoryByteCountAtUnitBoundaries)
{
    struct Case
    {
        qint64 bytes;
        const char* text;
    };
    const Case cases[] = {
        {std::numeric_limits<qint64>::min(), "0 KB"},
        {-1, "0 KB"},
        {0, "0 KB"},
        {1, "1 byte"},
        {999, "999 bytes"},
        {1000, "1 KB"}, // 0.98 KB, shown without decimals
        {1023, "1 KB"},
        {1024, "1 KB"},
        {1535, "1 KB"},
        {1537, "2 KB"},
        {1'023'487, "999 KB"}, // 999.499 KB
        {1'023'600, "1 MB"},   // 999.6 KB would read "1000 KB"
        {1'048'576, "1 MB"},   // not "1.05 MB" as 1000-based units give
        {1'572'864, "1.5 MB"}, // 1.5 × 1024²
        {1'048'471'142, "999.9 MB"},
        {1'048'523'572, "0.98 GB"}, // 999.95 MB would read "1000 MB"
        {1'073'741'824, "1 GB"},
        {8'589'934'592, "8 GB"},
        {25'274'736'640, "23.54 GB"},
        {1'099'511'627'776, "1 TB"},
        {std::numeric_limits<qint64>::max(), "8 EB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Formatting::memoryByteCount(c.bytes), QString::fromUtf8(c.text)) << "bytes = " << c.bytes;
}

// A locale that writes a decimal comma changes neither the unit nor the digits: every text is the one
// the "C" locale gives, decimal point included.
TEST(Formatting, TextsReadTheSameUnderACommaLocale)
{
    struct Case
    {
        const char* what;
        std::function<QString()> format;
        const char* text;
    };
    const std::vector<Case> cases{
        {"file size in MB", [] { return Formatting::byteCount(270'553'200); }, "270.6 MB"},
        {"file size in GB", [] { return Formatting::byteCount(270'553'200'000); }, "270.55 GB"},
        {"file size rounding to 1000 MB", [] { return Formatting::byteCount(999'950'000); }, "1 GB"},
        {"file size of whole MB", [] { return Formatting::byteCount(4'000'000); }, "4 MB"},
        {"file size in KB", [] { return Formatting::byteCount(1'501); }, "2 KB"},
        {"memory size in GB", [] { return Formatting::memoryByteCount(25'274'736'640); }, "23.54 GB"},
        {"memory size rounding to 1000 MB", [] { return Formatting::memoryByteCount(1'048'523'572); },
         "0.98 GB"},
        {"printf with two decimals", [] { return Formatting::cFormat("%.2f", 21.765); }, "21.77"},
        {"printf of a half to even", [] { return Formatting::cFormat("%.2f", 0.125); }, "0.12"},
        {"printf with several numbers", [] { return Formatting::cFormat("%.0f%% and %.1f GB", 95.5, 20.05); },
         "96% and 20.1 GB"},
    };
    std::vector<QString> underComma;
    {
        const test::CommaLocale german;
        ASSERT_TRUE(german.failure().isEmpty()) << german.failure().toStdString();
        for (const Case& c : cases)
            underComma.push_back(c.format());
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(underComma[i], QString::fromUtf8(cases[i].text)) << cases[i].what;
        EXPECT_EQ(cases[i].format(), QString::fromUtf8(cases[i].text)) << cases[i].what << " (C locale)";
    }
}

// Every figure is written in the formats locale (the default locale): its decimal sign, its grouping and
// its digits, with printf's digits kept (0.125 reads "0,12" in German, where formatting the double again
// would give "0,13"). English reads as it always has.
TEST(Formatting, FiguresAreWrittenInTheFormatsLocale)
{
    struct Case
    {
        const char* what;
        QLocale locale;
        const char* gigabytes; // byteCount(1'500'000'000)
        const char* memory;    // memoryByteCount(25'274'736'640)
        const char* bytes;     // byteCount(999)
        const char* printed;   // localized(cFormat("%.2f", 1234.125))
        const char* counted;   // count(12345)
        const char* short4;    // count(1234)
        const char* percent;   // percent(42)
        const char* figure;    // byteCountParts(1'234'567).figure
    };
    const Case cases[] = {
        {"English", QLocale(QLocale::English, QLocale::UnitedStates), "1.5 GB", "23.54 GB", "999 bytes",
         "1,234.12", "12,345", "1,234", "42%", "1.2"},
        {"C", QLocale::c(), "1.5 GB", "23.54 GB", "999 bytes", "1234.12", "12345", "1234", "42%", "1.2"},
        {"German", QLocale(QLocale::German, QLocale::Germany), "1,5 GB", "23,54 GB", "999 bytes", "1.234,12",
         "12.345", "1.234", "42%", "1,2"},
        // Polish groups only from five digits, with a no-break space.
        {"Polish", QLocale(QLocale::Polish, QLocale::Poland), "1,5 GB", "23,54 GB", "999 bytes", "1234,12",
         "12\u00a0345", "1234", "42%", "1,2"},
        // French groups with a narrow no-break space.
        {"French", QLocale(QLocale::French, QLocale::France), "1,5 GB", "23,54 GB", "999 bytes",
         "1\u202f234,12", "12\u202f345", "1\u202f234", "42%", "1,2"},
        // Egyptian Arabic writes Arabic-Indic digits, its own decimal and group signs.
        {"Egyptian Arabic", QLocale(QLocale::Arabic, QLocale::Egypt), "\u0661\u066b\u0665 GB",
         "\u0662\u0663\u066b\u0665\u0664 GB", "\u0669\u0669\u0669 bytes",
         "\u0661\u066c\u0662\u0663\u0664\u066b\u0661\u0662", "\u0661\u0662\u066c\u0663\u0664\u0665",
         "\u0661\u066c\u0662\u0663\u0664", "\u0664\u0662%", "\u0661\u066b\u0662"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const test::FormatsLocale locale(c.locale);
        EXPECT_EQ(Formatting::byteCount(1'500'000'000), QString::fromUtf8(c.gigabytes));
        EXPECT_EQ(Formatting::memoryByteCount(25'274'736'640), QString::fromUtf8(c.memory));
        EXPECT_EQ(Formatting::byteCount(999), QString::fromUtf8(c.bytes));
        EXPECT_EQ(Formatting::localized(Formatting::cFormat("%.2f", 1234.125)), QString::fromUtf8(c.printed));
        EXPECT_EQ(Formatting::count(12345), QString::fromUtf8(c.counted));
        EXPECT_EQ(Formatting::count(1234), QString::fromUtf8(c.short4));
        EXPECT_EQ(Formatting::percent(42), QString::fromUtf8(c.percent));
        EXPECT_EQ(Formatting::byteCountParts(1'234'567),
                  (Formatting::SizeParts{QString::fromUtf8(c.figure), "MB"}));
        // The C-formatted text itself never changes: a figure a text keeps C-style stays so.
        EXPECT_EQ(Formatting::cFormat("%.1f", 7.25), QStringLiteral("7.2"));
    }
}

// What `localized` takes: printf's text of a number; anything else comes back as it was, and the minus
// sign is the locale's.
TEST(Formatting, OnlyANumberIsLocalized)
{
    const test::FormatsLocale german(QLocale(QLocale::German, QLocale::Germany));
    const struct
    {
        const char* text;
        const char* localized;
    } rows[] = {
        {"0", "0"},         {"-3.5", "-3,5"},
        {"0.05", "0,05"},   {"12345678901234567890123", "12345678901234567890123"},
        {"", ""},           {"\u2014", "\u2014"},
        {"1.2.3", "1.2.3"}, {"1.", "1."},
        {".5", ".5"},       {"inf", "inf"},
        {"1e5", "1e5"},     {"+1", "+1"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Formatting::localized(QString::fromUtf8(row.text)), QString::fromUtf8(row.localized))
            << row.text;
}

// The ring's two parts are the byte-count text's own figure and unit, below a kilobyte too.
TEST(Formatting, ByteCountPartsAreTheFigureAndTheUnit)
{
    const struct
    {
        qint64 bytes;
        const char* figure;
        const char* unit;
    } rows[] = {
        {-5, "0", "KB"},
        {0, "0", "KB"},
        {1, "1", "byte"},
        {999, "999", "bytes"},
        {1000, "1", "KB"},
        {999'500, "1", "MB"},
        {1'234'567, "1.2", "MB"},
        {1'234'567'890, "1.23", "GB"},
        {std::numeric_limits<qint64>::max(), "9.22", "EB"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Formatting::byteCountParts(row.bytes), (Formatting::SizeParts{row.figure, row.unit}))
            << row.bytes;
        EXPECT_EQ(Formatting::byteCount(row.bytes),
                  QString::fromUtf8(row.figure) + QLatin1Char(' ') + QString::fromUtf8(row.unit))
            << row.bytes;
    }
}

} // namespace
} // namespace qm
