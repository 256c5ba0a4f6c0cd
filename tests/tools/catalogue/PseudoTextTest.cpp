// The pseudo-language's wording: accented, every word longer by half its letters inside itself, marked
// at both ends, and every piece the program or the design reads kept as written.
#include "tools/catalogue/PseudoText.h"

#include "support/QtText.h"

#include <QString>

#include <gtest/gtest.h>

namespace qm::test {
namespace {

TEST(PseudoTextTest, AccentsLengthensWordsAndKeepsWhatIsFilledIn)
{
    struct Row
    {
        const char* why;
        const char16_t* text;
        const char16_t* pseudo;
    };
    // Inside each word every other letter from its first is written twice; what is kept is no part of
    // a word, so the letters after it start a word of their own.
    const Row rows[] = {
        {"letters take their accented look-alikes, each word grows inside", u"Scan", u"⟦ŠŠçááñ⟧"},
        {"an odd word grows by half its letters, rounded up", u"Trash", u"⟦TTráášhh⟧"},
        {"a word of one letter doubles", u"a file", u"⟦áá ffíllé⟧"},
        {"numbered placeholders stay", u"%1 of %2", u"⟦%1 óóf %2⟧"},
        {"a localised placeholder stays", u"%L1 free", u"⟦%L1 ffrééé⟧"},
        {"two-digit placeholders stay", u"%10 and %n", u"⟦%10 ááñdd %n⟧"},
        {"the count stays, also before letters", u"%ns", u"⟦%nšš⟧"},
        {"the onboarding's bold marks stay", u"**Step one** done", u"⟦**ŠŠtéép óóñéé** ddóññé⟧"},
        {"tags and references stay", u"<b>Bold</b> &amp; more", u"⟦<b>BBólld</b> &amp; mmórré⟧"},
        {"a lone per cent sign is text", u"50% done", u"⟦50% ddóññé⟧"},
        {"a lone angle bracket is text", u"a < b", u"⟦áá < bb⟧"},
        {"capitals too", u"OK", u"⟦ÓÓK⟧"},
        {"a hyphen or an apostrophe parts words", u"can't re-scan", u"⟦ççáññ'tt rré-ššçááñ⟧"},
        {"an empty text stays empty", u"", u""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(utf8(PseudoText::of(QString::fromUtf16(row.text))), utf8(QString::fromUtf16(row.pseudo)))
            << row.why;
    }
}

TEST(PseudoTextTest, GrowsByHalfItsLettersWithoutNewBreaks)
{
    const QString sentence =
        QStringLiteral("Quillmere moves what you choose to the Trash, where you can get it back.");
    const QString pseudo = PseudoText::of(sentence);
    // The markers and, per word, half its letters rounded up: 5+3+2+2+3+1+2+3+3+2+2+2+1+2.
    EXPECT_EQ(pseudo.size(), sentence.size() + 2 + 33);
    // As many words as before: a line may break only where the English one may.
    EXPECT_EQ(pseudo.count(QLatin1Char(' ')), sentence.count(QLatin1Char(' ')));
    EXPECT_NE(pseudo.mid(1, sentence.size()), sentence);
}

} // namespace
} // namespace qm::test
