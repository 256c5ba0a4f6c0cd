// The check that keeps the committed catalogues current: every message of the sources in the full
// catalogue and in each translated one, nothing more (a translated one keeps vanished messages), and every
// plural message in the English catalogue with its forms filled in.
#include "tools/catalogue/CatalogueCheck.h"

#include "support/QtText.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace qm::test {
namespace {

using Message = LinguistCatalogue::Message;

// A non-plural message of CleanupView with a single empty form, as an untranslated message looks.
// `comment` is part of its identity: "Clean" with comment "verb" is a different message from plain
// "Clean".
Message plain(const char* source, const char* comment = "")
{
    Message m;
    m.context = QStringLiteral("CleanupView");
    m.source = QString::fromUtf8(source);
    m.comment = QString::fromUtf8(comment);
    m.forms = {QString()};
    return m;
}

// A plural message of qm::CleanupViewModel. By default it has one empty form and is unfinished, so
// an English catalogue holding it counts as not filled in.
Message plural(const char* source, QStringList forms = {QString()}, bool finished = false)
{
    Message m;
    m.context = QStringLiteral("qm::CleanupViewModel");
    m.source = QString::fromUtf8(source);
    m.numerus = true;
    m.forms = std::move(forms);
    m.finished = finished;
    return m;
}

// Marks a message as kept but no longer current. The full catalogue may hold such a message
// without a problem.
Message outOfDate(Message m)
{
    m.current = false;
    return m;
}

// English's two forms written out. Only together with `finished` = true does a row treat the
// English plural as complete.
const QStringList kFilled{QStringLiteral("Move %n item"), QStringLiteral("Move %n items")};

// `problems` takes the sources, then the full catalogue and the English one as {name, messages}
// pairs, and prefixes each line with that name. The full catalogue must match the sources message
// for message. The English one must hold every plural message, filled and finished, and nothing
// that is no longer plural.
TEST(CatalogueCheckTest, NamesEveryMessageOutOfStep)
{
    struct Row
    {
        const char* why;
        std::vector<Message> sources;
        std::vector<Message> full;
        std::vector<Message> english;
        QStringList problems;
    };
    // In "the same words with another comment", the sources' "Clean" (comment "verb") is missing
    // and the full catalogue's bare "Clean" is dropped, so two lines come back, the missing one
    // first.
    const Row rows[] = {
        {"current",
         {plain("Clean"), plural("Move %n item(s)")},
         {plain("Clean"), plural("Move %n item(s)")},
         {plural("Move %n item(s)", kFilled, true)},
         {}},
        {"a new message",
         {plain("Clean"), plain("Scan")},
         {plain("Clean")},
         {},
         {"full.ts: missing [CleanupView] \"Scan\""}},
        {"a message only out of date", {plain("Scan")}, {plain("Scan"), outOfDate(plain("Clean"))}, {}, {}},
        {"a message the sources dropped",
         {plain("Scan")},
         {plain("Scan"), plain("Clean")},
         {},
         {"full.ts: [CleanupView] \"Clean\" is no longer in the sources"}},
        {"the same words with another comment",
         {plain("Clean", "verb")},
         {plain("Clean")},
         {},
         {"full.ts: missing [CleanupView] \"Clean\" (comment \"verb\")",
          "full.ts: [CleanupView] \"Clean\" is no longer in the sources"}},
        {"a plural message the English catalogue lacks",
         {plural("Move %n item(s)")},
         {plural("Move %n item(s)")},
         {},
         {"en.ts: missing the plural message [qm::CleanupViewModel] \"Move %n item(s)\""}},
        {"an English form left empty",
         {plural("Move %n item(s)")},
         {plural("Move %n item(s)")},
         {plural("Move %n item(s)", {QStringLiteral("Move %n item"), QString()}, true)},
         {"en.ts: an English form of [qm::CleanupViewModel] \"Move %n item(s)\" is not filled in"}},
        {"English forms still unfinished",
         {plural("Move %n item(s)")},
         {plural("Move %n item(s)")},
         {plural("Move %n item(s)", kFilled, false)},
         {"en.ts: an English form of [qm::CleanupViewModel] \"Move %n item(s)\" is not filled in"}},
        {"an English plural the sources dropped",
         {},
         {},
         {plural("Move %n item(s)", kFilled, true)},
         {"en.ts: [qm::CleanupViewModel] \"Move %n item(s)\" is no longer a plural message of the sources"}},
        {"a message that stopped being a plural one",
         {plain("Move %n item(s)")},
         {plain("Move %n item(s)")},
         {plural("Move %n item(s)", kFilled, true)},
         {"en.ts: [qm::CleanupViewModel] \"Move %n item(s)\" is no longer a plural message of the sources"}},
    };
    // An empty English form and an unfinished one give the same line, so the row alone tells them
    // apart.
    for (const Row& row : rows) {
        EXPECT_EQ(utf8(CatalogueCheck::problems(row.sources, {QStringLiteral("full.ts"), row.full},
                                                {QStringLiteral("en.ts"), row.english})),
                  utf8(row.problems))
            << row.why;
    }
}

// A translated catalogue is stale like the template: it lacks a message of the sources or holds one as
// current that the sources dropped; a vanished message it keeps with its translation is no fault.
TEST(CatalogueCheckTest, NamesEveryTranslatedMessageOutOfStep)
{
    // Checks translated catalogues, passed as a list of further {name, messages} pairs after the
    // English one.
    struct Row
    {
        const char* why;
        std::vector<Message> translated;
        QStringList problems;
    };
    // The same messages serve as sources and as the full catalogue, and the English catalogue is
    // empty because nothing here is plural. As a result, only de.ts lines can appear.
    const std::vector<Message> sources{plain("Clean"), plain("Scan")};
    const Row rows[] = {
        {"current, with a vanished message kept",
         {plain("Clean"), plain("Scan"), outOfDate(plain("Rescan"))},
         {}},
        {"a new message", {plain("Clean")}, {"de.ts: missing [CleanupView] \"Scan\""}},
        {"a message the sources dropped, still current",
         {plain("Clean"), plain("Scan"), plain("Rescan")},
         {"de.ts: [CleanupView] \"Rescan\" is no longer in the sources"}},
    };
    // A vanished message kept in de.ts is not reported, unlike "Rescan" still held as current.
    for (const Row& row : rows) {
        EXPECT_EQ(utf8(CatalogueCheck::problems(sources, {QStringLiteral("full.ts"), sources},
                                                {QStringLiteral("en.ts"), {}},
                                                {{QStringLiteral("de.ts"), row.translated}})),
                  utf8(row.problems))
            << row.why;
    }
}

} // namespace
} // namespace qm::test
