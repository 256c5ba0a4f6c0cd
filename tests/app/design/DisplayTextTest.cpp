#include "app/qml/design/DisplayText.h"

#include "support/FormatsLocale.h"
#include "support/GermanKeyNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qm {
namespace {

// A shortcut as a menu shows it: in the installed catalogues' key names.
TEST(DisplayText, KeysInTheReadersWords)
{
    EXPECT_EQ(DisplayText::keys(QStringLiteral("Ctrl+Q")), QStringLiteral("Ctrl+Q"));
    const test::GermanKeyNames german;
    EXPECT_EQ(DisplayText::keys(QStringLiteral("Ctrl+Q")), QStringLiteral("Strg+Q"));
    EXPECT_EQ(DisplayText::keys(QStringLiteral("Ctrl+Shift+R")), QStringLiteral("Strg+Umschalt+R"));
}

TEST(DisplayText, ByteCountOfAnAnimatedValue)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        double bytes;
        const char* text;
    } cases[] = {
        {nan, "0 KB"},
        {-inf, "0 KB"},
        {-1e12, "0 KB"},
        {-0.5, "0 KB"},
        {0, "0 KB"},
        {0.999, "0 KB"},
        {1, "1 byte"},
        {1.999, "1 byte"}, // truncated, not rounded
        {999.9, "999 bytes"},
        {1'500'000, "1.5 MB"},
        {1'234'567'890.7, "1.23 GB"},
        {9'007'199'254'740'992.0, "9.01 PB"},
        {1e30, "9.22 EB"}, // past the 64-bit range: its largest value
        {inf, "9.22 EB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayText::byteCount(c.bytes), QString::fromUtf8(c.text)) << "bytes = " << c.bytes;
}

TEST(DisplayText, MemoryByteCountOfAnAnimatedValue)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        double bytes;
        const char* text;
    } cases[] = {
        {nan, "0 KB"},         {0.999, "0 KB"},           {1.999, "1 byte"},
        {1'048'576.9, "1 MB"}, {8'589'934'592.0, "8 GB"}, {1e30, "8 EB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayText::memoryByteCount(c.bytes), QString::fromUtf8(c.text)) << "bytes = " << c.bytes;
}

TEST(DisplayText, KindTitles)
{
    EXPECT_EQ(DisplayText::junkKindTitle(QStringLiteral("userCaches")), QStringLiteral("User Caches"));
    EXPECT_EQ(DisplayText::junkKindTitle(QStringLiteral("logs")), QStringLiteral("Application Logs"));
    EXPECT_EQ(DisplayText::junkKindTitle(QStringLiteral("savedState")), QStringLiteral("Saved App State"));
    EXPECT_EQ(DisplayText::junkKindTitle(QStringLiteral("developerCaches")),
              QStringLiteral("Developer Caches"));
    EXPECT_EQ(DisplayText::junkKindTitle(QStringLiteral("appLeftovers")), QStringLiteral("App Leftovers"));
    EXPECT_EQ(DisplayText::junkKindTitle(QStringLiteral("UserCaches")), QString());
    EXPECT_EQ(DisplayText::junkKindTitle(QString()), QString());
}

// A screen's counts and percentages are written in the formats locale, read from QML's numbers as the
// byte counts are.
TEST(DisplayText, CountsAndPercentagesInTheFormatsLocale)
{
    const struct
    {
        const char* what;
        QLocale locale;
        double value;
        const char* count;
        const char* percent;
    } rows[] = {
        {"English", QLocale(QLocale::English, QLocale::UnitedStates), 12345, "12,345", "12,345%"},
        {"German", QLocale(QLocale::German, QLocale::Germany), 12345.9, "12.345", "12.345%"},
        {"Egyptian Arabic", QLocale(QLocale::Arabic, QLocale::Egypt), 33, "\u0663\u0663", "\u0663\u0663%"},
        {"not a number", QLocale(QLocale::English, QLocale::UnitedStates), std::nan(""), "0", "0%"},
        {"below zero", QLocale(QLocale::English, QLocale::UnitedStates), -4, "0", "0%"},
    };
    for (const auto& row : rows) {
        const test::FormatsLocale locale(row.locale);
        EXPECT_EQ(DisplayText::count(row.value), QString::fromUtf8(row.count)) << row.what;
        EXPECT_EQ(DisplayText::percent(row.value), QString::fromUtf8(row.percent)) << row.what;
    }
}

// The words around a sentence's figure, wherever the translator put it, with the other values filled
// in once and the spaces around the figure (a no-break space too) left out.
TEST(DisplayText, TheWordsAroundAFigure)
{
    const struct
    {
        QString message;
        QStringList values;
        QStringList words;
    } rows[] = {
        {QStringLiteral("%1 used"), {}, {QString(), QStringLiteral("used")}},
        {QStringLiteral("Utilis\u00e9\u00a0: %1"), {}, {QStringLiteral("Utilis\u00e9\u00a0:"), QString()}},
        {QStringLiteral("%1 %2 found"), {QStringLiteral("GB")}, {QString(), QStringLiteral("GB found")}},
        {QStringLiteral("Trouv\u00e9\u00a0: %1\u00a0%2"),
         {QStringLiteral("Mo")},
         {QStringLiteral("Trouv\u00e9\u00a0:"), QStringLiteral("Mo")}},
        {QStringLiteral("%2 before %1 after %2"),
         {QStringLiteral("%1")},
         {QStringLiteral("%1 before"), QStringLiteral("after %1")}},
        {QStringLiteral("%1 of %3"), {QStringLiteral("x")}, {QString(), QStringLiteral("of %3")}},
        {QStringLiteral("No figure"), {}, {QStringLiteral("No figure"), QString()}},
        // A right-to-left window's message, its placeholders isolated: the marks go with the figure.
        {QStringLiteral("\u2068%1\u2069 \u2068%2\u2069 found"),
         {QStringLiteral("GB")},
         {QString(), QStringLiteral("\u2068GB\u2069 found")}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(DisplayText::aroundFigure(row.message, row.values), row.words) << row.message.toStdString();
}

} // namespace
} // namespace qm

// Placeholders are filled in one pass: a value that holds a placeholder stays as it is, the order of
// the placeholders in the message may differ from the order of the values, and a count the function
// does not take leaves the message as it is.
TEST(DisplayText, FillPutsEveryValueInItsPlaceOnce)
{
    struct Case
    {
        QString message;
        QStringList values;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("Moved %1 to the Trash"),
         {QStringLiteral("a%2b")},
         QStringLiteral("Moved a%2b to the Trash")},
        {QStringLiteral("%2 of %1"), {QStringLiteral("%2"), QStringLiteral("3")}, QStringLiteral("3 of %2")},
        {QStringLiteral("%1, %2, %3, %4, %5, %6, %7, %8, %9"),
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
          QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
          QStringLiteral("9")},
         QStringLiteral("1, 2, 3, 4, 5, 6, 7, 8, 9")},
        {QStringLiteral("No %1"), {}, QStringLiteral("No %1")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qm::DisplayText::fill(c.message, c.values), c.expected) << c.message.toStdString();
}
