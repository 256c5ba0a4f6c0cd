// A value filled into a sentence keeps its own direction in a right-to-left window: every placeholder
// of a message the catalogues hold comes between U+2068 and U+2069 while the layout is right to left,
// and nothing changes left to right (English stays byte for byte as it was).
#include "app/platform/IsolatingTranslator.h"

#include "app/platform/UiTranslations.h"
#include "support/LayoutDirection.h"
#include "tools/catalogue/PseudoText.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

namespace qm::test {
namespace {

const QString kOpen = QStringLiteral("\u2068");
const QString kClose = QStringLiteral("\u2069");

QString isolated(const QString& value)
{
    return kOpen + value + kClose;
}

TEST(IsolatingTranslatorTest, EveryPlaceholderAValueIsFilledIntoIsIsolated)
{
    struct Case
    {
        const char* message;
        QString expected;
    };
    const Case cases[] = {
        {"Move %1 to Trash",
         QStringLiteral("Move ") + isolated(QStringLiteral("%1")) + QStringLiteral(" to Trash")},
        {"%1 of %2 used", isolated(QStringLiteral("%1")) + QStringLiteral(" of ") +
                              isolated(QStringLiteral("%2")) + QStringLiteral(" used")},
        {"%n item(s)", isolated(QStringLiteral("%n")) + QStringLiteral(" item(s)")},
        {"%Ln files, %L1 left", isolated(QStringLiteral("%Ln")) + QStringLiteral(" files, ") +
                                    isolated(QStringLiteral("%L1")) + QStringLiteral(" left")},
        {"%12 and %99",
         isolated(QStringLiteral("%12")) + QStringLiteral(" and ") + isolated(QStringLiteral("%99"))},
        {"\u201c%1\u201d",
         QStringLiteral("\u201c") + isolated(QStringLiteral("%1")) + QStringLiteral("\u201d")},
        {"100% sure, %0, %x, %L, 50%", QStringLiteral("100% sure, %0, %x, %L, 50%")},
        {"%%1", QStringLiteral("%") + isolated(QStringLiteral("%1"))},
        {"", QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsolatingTranslator::isolatePlaceholders(QString::fromUtf8(c.message)), c.expected)
            << c.message;
}

// Over the pseudo-language's catalogue: right to left a looked-up message, C++'s or QML's, comes with
// its values isolated, its plural form too; left to right, and for a message no catalogue holds,
// nothing changes.
TEST(IsolatingTranslatorTest, IsolatesTheCataloguesMessagesOnlyRightToLeft)
{
    QTranslator pseudo;
    ASSERT_TRUE(pseudo.load(QStringLiteral(QM_PSEUDO_CATALOGUE)));
    ASSERT_TRUE(QCoreApplication::installTranslator(&pseudo));
    const QString plain =
        QCoreApplication::translate("Shared", "Move %1 to Trash").arg(QStringLiteral("1.5 GB"));
    const QString pluralPlain =
        QCoreApplication::translate("Shared", "Move %n item(s) to the Trash?", nullptr, 3);
    ASSERT_EQ(plain, PseudoText::of(QStringLiteral("Move %1 to Trash")).arg(QStringLiteral("1.5 GB")));

    IsolatingTranslator isolating({&pseudo});
    ASSERT_TRUE(QCoreApplication::installTranslator(&isolating));
    {
        const LayoutDirection leftToRight(Qt::LeftToRight);
        EXPECT_EQ(QCoreApplication::translate("Shared", "Move %1 to Trash").arg(QStringLiteral("1.5 GB")),
                  plain);
        EXPECT_EQ(QCoreApplication::translate("Shared", "Move %n item(s) to the Trash?", nullptr, 3),
                  pluralPlain);
    }
    {
        const LayoutDirection rightToLeft(Qt::RightToLeft);
        const QString filled =
            QCoreApplication::translate("Shared", "Move %1 to Trash").arg(QStringLiteral("1.5 GB"));
        EXPECT_EQ(filled,
                  PseudoText::of(QStringLiteral("Move %1 to Trash")).arg(isolated(QStringLiteral("1.5 GB"))));
        const QString plural =
            QCoreApplication::translate("Shared", "Move %n item(s) to the Trash?", nullptr, 3);
        EXPECT_TRUE(plural.contains(isolated(QStringLiteral("3")))) << plural.toStdString();
        EXPECT_EQ(QString(plural).remove(kOpen).remove(kClose), pluralPlain);
        EXPECT_EQ(QCoreApplication::translate("IsolatingTranslatorTest", "No catalogue has %1"),
                  QStringLiteral("No catalogue has %1"));
    }
    QCoreApplication::removeTranslator(&isolating);
    QCoreApplication::removeTranslator(&pseudo);
}

// The program's catalogues are read through it: the built-in English one's plural forms too.
TEST(IsolatingTranslatorTest, TheProgramsCataloguesAreReadThroughIt)
{
    const UiTranslations english;
    ASSERT_TRUE(english.hasEnglish());
    const auto plural = [] {
        return QCoreApplication::translate("Shared", "Move %n item(s) to the Trash?", nullptr, 2);
    };
    EXPECT_EQ(plural(), QStringLiteral("Move 2 items to the Trash?"));
    const LayoutDirection rightToLeft(Qt::RightToLeft);
    EXPECT_EQ(plural(), QStringLiteral("Move ") + isolated(QStringLiteral("2")) +
                            QStringLiteral(" items to the Trash?"));
}

} // namespace
} // namespace qm::test
