// The pseudo-language's wording: accented, about 30% longer, marked at both ends, and every piece the
// program or the design reads kept as written.
#include "tools/catalogue/PseudoText.h"

#include "support/QtText.h"

#include <QString>

#include <gtest/gtest.h>

namespace qm::test {
namespace {

TEST(PseudoTextTest, AccentsPadsAndKeepsWhatIsFilledIn)
{
    struct Row
    {
        const char* why;
        const char16_t* text;
        const char16_t* pseudo;
    };
    // Padding: three tenths of the letters a reader sees, rounded up (tags count nothing, a character
    // reference one).
    const Row rows[] = {
        {"letters take their accented look-alikes", u"Scan", u"⟦Šçáñ··⟧"},
        {"numbered placeholders stay", u"%1 of %2", u"⟦%1 óf %2···⟧"},
        {"a localised placeholder stays", u"%L1 free", u"⟦%L1 fréé···⟧"},
        {"two-digit placeholders stay", u"%10 and %n", u"⟦%10 áñd %n···⟧"},
        {"the count stays, also before letters", u"%ns", u"⟦%nš·⟧"},
        {"the onboarding's bold marks stay", u"**Step one** done", u"⟦**Štép óñé** dóñé······⟧"},
        {"tags and references stay", u"<b>Bold</b> &amp; more", u"⟦<b>Bóld</b> &amp; móré····⟧"},
        {"a lone per cent sign is text", u"50% done", u"⟦50% dóñé···⟧"},
        {"a lone angle bracket is text", u"a < b", u"⟦á < b··⟧"},
        {"capitals too", u"OK", u"⟦ÓK·⟧"},
        {"an empty text stays empty", u"", u""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(utf8(PseudoText::of(QString::fromUtf16(row.text))), utf8(QString::fromUtf16(row.pseudo)))
            << row.why;
    }
}

TEST(PseudoTextTest, GrowsAboutAThird)
{
    const QString sentence =
        QStringLiteral("Quillmere moves what you choose to the Trash, where you can get it back.");
    const QString pseudo = PseudoText::of(sentence);
    // The markers and the padding: 2 + ceil(0.3 * 72).
    EXPECT_EQ(pseudo.size(), sentence.size() + 2 + 22);
    EXPECT_NE(pseudo.mid(1, sentence.size()), sentence);
}

} // namespace
} // namespace qm::test
