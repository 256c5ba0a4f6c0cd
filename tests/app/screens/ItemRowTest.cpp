// A Cleanup item row drawn from plain data: how long ago its file was modified, in words, for every
// unit in the past and the future, with the units that have a word of their own for a count of one,
// and the size it shows when the item brings none.
#include "ScreenHarness.h"

#include <QDateTime>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace qm {
namespace {

using test::ScreenHarness;

constexpr const char* kRowHost = R"(
import QtQuick
import Quillmere.Screens

Item {
    property var item: ({})
    property date now
    readonly property alias page: row

    ItemRow {
        id: row
        width: 400
        item: parent.item
        now: parent.now
    }
}
)";

TEST(ItemRowTest, TheModificationDateReadsAsTheLargestWholeUnitBeforeOrAfterNow)
{
    constexpr qint64 minute = 60;
    constexpr qint64 hour = 60 * minute;
    constexpr qint64 day = 24 * hour;
    constexpr qint64 week = 7 * day;
    constexpr qint64 month = 30 * day;
    constexpr qint64 year = 365 * day;
    // How long before now the file was modified (negative: after now), and the words for it.
    const struct
    {
        qint64 secondsAgo;
        const char* expected;
    } rows[] = {
        {0, "now"},
        {1, "1 second ago"},
        {59, "59 seconds ago"},
        {minute, "1 minute ago"},
        {hour - 1, "59 minutes ago"},
        {hour, "1 hour ago"},
        {2 * hour + 59 * minute, "2 hours ago"},
        {day, "yesterday"},
        {3 * day, "3 days ago"},
        {week, "last week"},
        {2 * week, "2 weeks ago"},
        {month, "last month"},
        {2 * month + 5 * day, "2 months ago"},
        {year, "last year"},
        {3 * year, "3 years ago"},
        {-1, "in 1 second"},
        {-5 * minute, "in 5 minutes"},
        {-hour, "in 1 hour"},
        {-day, "tomorrow"},
        {-2 * day, "in 2 days"},
        {-week, "next week"},
        {-3 * week, "in 3 weeks"},
        {-month, "next month"},
        {-4 * month, "in 4 months"},
        {-year, "next year"},
        {-5 * year, "in 5 years"},
    };

    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    ScreenHarness h;
    ASSERT_TRUE(h.open(kRowHost, {{QStringLiteral("now"), now}}, QSize(400, 60)))
        << h.errors().join('\n').toStdString();
    for (const auto& row : rows) {
        const QVariantMap item{{QStringLiteral("name"), QStringLiteral("cache.db")},
                               {QStringLiteral("bytes"), 4096},
                               {QStringLiteral("bytesText"), QStringLiteral("4 KB")},
                               {QStringLiteral("modified"), now.addSecs(-row.secondsAgo)}};
        h.host()->setProperty("item", item);
        EXPECT_EQ(h.page()->property("modifiedText").toString(), QString::fromUtf8(row.expected))
            << row.secondsAgo << " seconds ago";
    }
}

TEST(ItemRowTest, AnItemWithoutASizeTextOrDateShowsZeroAndNoDate)
{
    ScreenHarness h;
    ASSERT_TRUE(h.open(kRowHost,
                       {{QStringLiteral("item"), QVariantMap{{QStringLiteral("name"), QStringLiteral("x")}}}},
                       QSize(400, 60)))
        << h.errors().join('\n').toStdString();
    EXPECT_EQ(h.page()->property("sizeText").toString(), QStringLiteral("0 KB"));
    EXPECT_EQ(h.page()->property("modifiedText").toString(), QString());
    EXPECT_FALSE(h.page()->property("hasDate").toBool());
}

} // namespace
} // namespace qm
