// Reading and rewriting a Qt Linguist catalogue: the messages as lupdate writes them, and a rewrite that
// replaces translations while keeping everything else of the file.
#include "tools/catalogue/LinguistCatalogue.h"

#include "support/QtText.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

namespace qm::test {
namespace {

using Message = LinguistCatalogue::Message;
using Translation = LinguistCatalogue::Translation;

// As lupdate writes a catalogue: escaped quotes and markup, a location, a translator's comment, a
// disambiguating comment, a plural message, a finished translation and a vanished one.
const QByteArray kCatalogue = R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>CleanupView</name>
    <message>
        <location filename="../src/app/qml/screens/CleanupView.qml" line="12"/>
        <source>It&apos;s &quot;clean&quot; &lt;b&gt;now&lt;/b&gt; &amp; fast</source>
        <extracomment>the screen's title</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clean</source>
        <comment>verb</comment>
        <translation>Bereinigen</translation>
    </message>
</context>
<context>
    <name>qm::CleanupViewModel</name>
    <message numerus="yes">
        <source>Move %n item(s) to the Trash?</source>
        <translation type="unfinished">
            <numerusform>%n Objekt verschieben?</numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Gone</source>
        <translation type="vanished">Weg</translation>
    </message>
</context>
</TS>
)";

// Builds an expected message whose translation is `forms`, one string per numerus form: a plural
// message lists each form, a single message exactly one. Passing `current` as false stands for a
// translation marked vanished, like the last message of kCatalogue.
Message message(const char* context, const char* source, const char* comment, bool numerus, QStringList forms,
                bool finished, bool current = true)
{
    // The braces fill Message's fields in declaration order, and context, source and comment are
    // all QStrings, so reordering those fields would swap values here without any compile error.
    return Message{QString::fromUtf8(context),
                   QString::fromUtf8(source),
                   QString::fromUtf8(comment),
                   numerus,
                   std::move(forms),
                   finished,
                   current,
                   QString()};
}

// Compares message by message in order: identity through sameMessage, then forms, finished and
// current. Each failure is tagged with the read message's describe() so the output names the
// message that differs.
void expectSame(const std::vector<Message>& read, const std::vector<Message>& expected)
{
    // An ASSERT returns from this helper on a size mismatch, so the loop never indexes past either
    // vector.
    ASSERT_EQ(read.size(), expected.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_TRUE(read[i].sameMessage(expected[i])) << read[i].describe().toStdString();
        EXPECT_EQ(utf8(read[i].forms), utf8(expected[i].forms)) << read[i].describe().toStdString();
        EXPECT_EQ(read[i].finished, expected[i].finished) << read[i].describe().toStdString();
        EXPECT_EQ(read[i].current, expected[i].current) << read[i].describe().toStdString();
    }
}

// Reading must undo the XML escapes in the first source, carry the "verb" disambiguation, give the
// empty unfinished translation one empty form, keep both plural forms including the empty second
// one, and report the vanished message with current false, all in file order.
TEST(LinguistCatalogueTest, ReadsEveryMessageWithItsTranslation)
{
    const auto read = LinguistCatalogue::read(kCatalogue);
    ASSERT_TRUE(read) << read.error().toStdString();
    expectSame(*read, {
                          message("CleanupView", "It's \"clean\" <b>now</b> & fast", "", false, {""}, false),
                          message("CleanupView", "Clean", "verb", false, {"Bereinigen"}, true),
                          message("qm::CleanupViewModel", "Move %n item(s) to the Trash?", "", true,
                                  {"%n Objekt verschieben?", ""}, false),
                          message("qm::CleanupViewModel", "Gone", "", false, {"Weg"}, false, false),
                      });
    // filled() differs from finished: the empty single translation and the plural with one empty
    // form are both unfilled, while message 1, whose one form is set, is filled.
    EXPECT_FALSE((*read)[0].filled());
    EXPECT_TRUE((*read)[1].filled());
    EXPECT_FALSE((*read)[2].filled());
}

// The callback sees each message and returns nullopt to keep its translation or a Translation to
// replace its forms and finished flag; the last argument sets the catalogue's language.
TEST(LinguistCatalogueTest, RewriteReplacesTranslationsAndKeepsTheRest)
{
    const auto rewritten = LinguistCatalogue::rewrite(
        kCatalogue,
        [](const Message& m) -> std::optional<Translation> {
            // "Clean" and the vanished message are left alone, so their finished and vanished
            // marks must survive the rewrite.
            if (m.source == u"Clean" || !m.current)
                return std::nullopt; // kept as written
            if (m.numerus)
                return Translation{{QStringLiteral("eins"), QStringLiteral("viele <%n>")}, true};
            // This value carries an ampersand and double quotes and stays unfinished, which
            // exercises escaping and the unfinished mark together.
            return Translation{{QStringLiteral("neu & \"anders\"")}, false};
        },
        QStringLiteral("en"));
    ASSERT_TRUE(rewritten) << rewritten.error().toStdString();
    const QString text = QString::fromUtf8(*rewritten);
    // The catalogue's language, and what no message carries, as before.
    EXPECT_TRUE(text.contains(QStringLiteral(R"(<TS version="2.1" sourcelanguage="en" language="en">)")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<!DOCTYPE TS>\n<TS"))) << text.toStdString();
    // The location and extracomment never pass through a Translation, so they can only come from
    // the original text; the apostrophe in the extracomment must stay unescaped.
    EXPECT_TRUE(text.contains(
        QStringLiteral(R"(<location filename="../src/app/qml/screens/CleanupView.qml" line="12"/>)")));
    EXPECT_TRUE(text.contains(QStringLiteral("<extracomment>the screen's title</extracomment>")));
    // Plural forms laid out as lupdate lays them out.
    EXPECT_TRUE(text.contains(QStringLiteral("        <translation>\n"
                                             "            <numerusform>eins</numerusform>\n"
                                             "            <numerusform>viele &lt;%n&gt;</numerusform>\n"
                                             "        </translation>\n")))
        << text.toStdString();

    // Reading the rewritten bytes back checks the round trip: the escaped text decodes to the
    // callback's strings, the plural is now finished, and the kept messages read as before.
    const auto read = LinguistCatalogue::read(*rewritten);
    ASSERT_TRUE(read) << read.error().toStdString();
    expectSame(*read, {
                          message("CleanupView", "It's \"clean\" <b>now</b> & fast", "", false,
                                  {"neu & \"anders\""}, false),
                          message("CleanupView", "Clean", "verb", false, {"Bereinigen"}, true),
                          message("qm::CleanupViewModel", "Move %n item(s) to the Trash?", "", true,
                                  {"eins", "viele <%n>"}, true),
                          message("qm::CleanupViewModel", "Gone", "", false, {"Weg"}, false, false),
                      });
}

TEST(LinguistCatalogueTest, RewriteThatKeepsEverythingKeepsEveryMessage)
{
    // A callback that keeps every message must give back a catalogue that reads the same, message
    // for message.
    const auto same = LinguistCatalogue::rewrite(kCatalogue, [](const Message&) { return std::nullopt; });
    ASSERT_TRUE(same) << same.error().toStdString();
    const auto before = LinguistCatalogue::read(kCatalogue);
    const auto after = LinguistCatalogue::read(*same);
    // Both reads must succeed before either is dereferenced below.
    ASSERT_TRUE(before && after);
    expectSame(*after, *before);
    // An out-of-date message keeps its mark.
    EXPECT_TRUE(QString::fromUtf8(*same).contains(
        QStringLiteral(R"(<translation type="vanished">Weg</translation>)")));
}

TEST(LinguistCatalogueTest, RefusesWhatIsNotACatalogue)
{
    // Empty input, XML whose root is not TS, a TS left unclosed, and text that is not XML: read
    // and rewrite must each report an error for every one.
    const QByteArray notCatalogues[] = {
        "",
        "<html><body/></html>",
        "<TS version=\"2.1\"><context><name>x</name>",
        "plain text",
    };
    const auto keep = [](const Message&) { return std::optional<Translation>(); };
    for (const QByteArray& document : notCatalogues) {
        EXPECT_FALSE(LinguistCatalogue::read(document)) << document.toStdString();
        EXPECT_FALSE(LinguistCatalogue::rewrite(document, keep)) << document.toStdString();
    }
}

} // namespace
} // namespace qm::test
