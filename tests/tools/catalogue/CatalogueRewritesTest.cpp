// What the catalogue tool writes into messages: English's two plural forms from a source written with
// "(s)", never over a form filled by hand, and the pseudo-language's wording of every message.
#include "tools/catalogue/CatalogueRewrites.h"

#include "support/QtText.h"
#include "tools/catalogue/EnglishPlural.h"
#include "tools/catalogue/PseudoText.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

namespace qm::test {
namespace {

using Message = LinguistCatalogue::Message;

// A plural message of qm::Screen. Each row sets every form and the finished flag itself, because
// the rewrite depends on both.
Message plural(const QString& source, QStringList forms, bool finished)
{
    Message m;
    m.context = QStringLiteral("qm::Screen");
    m.source = source;
    m.numerus = true;
    m.forms = std::move(forms);
    m.finished = finished;
    return m;
}

// `EnglishPlural::forms` drops every "(s)" for the one form and turns each into "s" for the other.
// A source with no "(s)" yields no forms. For example, "%n file(s) in %1 folder(s)" gives "%n file
// in %1 folder" and "%n files in %1 folders".
TEST(EnglishPluralTest, ReadsTheSuffixMark)
{
    struct Row
    {
        const char* source;
        std::optional<QStringList> forms;
    };
    const Row rows[] = {
        {"%n item(s)", QStringList{"%n item", "%n items"}},
        {"Move %n item(s) to the Trash?",
         QStringList{"Move %n item to the Trash?", "Move %n items to the Trash?"}},
        {"%n file(s) in %1 folder(s)", QStringList{"%n file in %1 folder", "%n files in %1 folders"}},
        {"%n children", std::nullopt},
        {"Clean", std::nullopt},
    };
    // Both sides fall back to an empty list, so a row expecting nullopt passes when nothing is
    // read.
    for (const Row& row : rows)
        EXPECT_EQ(utf8(EnglishPlural::forms(QString::fromUtf8(row.source)).value_or(QStringList())),
                  utf8(row.forms.value_or(QStringList())))
            << row.source;
}

// `englishPlural` returns the message to write only for a current plural message with "(s)" in its
// source whose forms are not all filled and finished. The result carries the derived forms and is
// marked finished.
TEST(CatalogueRewritesTest, FillsOnlyUnfilledEnglishForms)
{
    const QStringList english{QStringLiteral("%n item"), QStringLiteral("%n items")};
    const QString source = QStringLiteral("%n item(s)");
    // Filled and finished by hand with other words, so the rewrite must leave it alone although
    // its forms differ from the derived ones.
    Message byHand = plural(source, {QStringLiteral("%n thing"), QStringLiteral("%n things")}, true);
    Message vanished = plural(source, {QString(), QString()}, false);
    vanished.current = false;
    Message plain = plural(source, {QString()}, false);
    plain.numerus = false;
    struct Row
    {
        const char* why;
        Message message;
        std::optional<QStringList> forms;
    };
    // Two rows get the derived forms despite looking done: one is finished with an empty form, and
    // the other has the right words but is still unfinished.
    const Row rows[] = {
        {"new plural message", plural(source, {QString(), QString()}, false), english},
        {"one form still empty", plural(source, {QStringLiteral("%n item"), QString()}, true), english},
        {"marked unfinished", plural(source, {QStringLiteral("%n item"), QStringLiteral("%n items")}, false),
         english},
        {"filled by hand", byHand, std::nullopt},
        {"no (s) to read", plural(QStringLiteral("%n children"), {QString(), QString()}, false),
         std::nullopt},
        {"out of date", vanished, std::nullopt},
        {"not a plural message", plain, std::nullopt},
    };
    for (const Row& row : rows) {
        const auto filled = CatalogueRewrites::englishPlural(row.message);
        ASSERT_EQ(filled.has_value(), row.forms.has_value()) << row.why;
        if (filled) {
            EXPECT_EQ(utf8(filled->forms), utf8(*row.forms)) << row.why;
            EXPECT_TRUE(filled->finished) << row.why;
        }
    }
}

// `pseudo` rewrites every current message. A plain message gets one form, the pseudo text of its
// source. A plural one with "(s)" gets English's two forms, each pseudo-worded.
TEST(CatalogueRewritesTest, PseudoWordsEveryCurrentMessage)
{
    Message plain;
    plain.source = QStringLiteral("Clean");
    const auto plainPseudo = CatalogueRewrites::pseudo(plain);
    ASSERT_TRUE(plainPseudo);
    EXPECT_EQ(utf8(plainPseudo->forms), utf8(QStringList{PseudoText::of(QStringLiteral("Clean"))}));

    // English's forms, in English's order: one, other.
    const auto counted = CatalogueRewrites::pseudo(plural(QStringLiteral("%n item(s)"), {QString()}, false));
    ASSERT_TRUE(counted);
    EXPECT_EQ(utf8(counted->forms), utf8(QStringList{PseudoText::of(QStringLiteral("%n item")),
                                                     PseudoText::of(QStringLiteral("%n items"))}));
    EXPECT_TRUE(counted->finished);

    // Without "(s)" no English forms can be read, so the pseudo text of the whole source fills
    // both form slots.
    const auto unmarked =
        CatalogueRewrites::pseudo(plural(QStringLiteral("%n children"), {QString()}, false));
    ASSERT_TRUE(unmarked);
    EXPECT_EQ(utf8(unmarked->forms), utf8(QStringList(2, PseudoText::of(QStringLiteral("%n children")))));

    // No longer current, so `pseudo` returns no rewrite.
    plain.current = false;
    EXPECT_FALSE(CatalogueRewrites::pseudo(plain));
}

} // namespace
} // namespace qm::test
