// What a translator needs of the full catalogue: a text that means one thing is one message, and a
// short message or a placeholder carries a translator's comment that says what it is.
#include "tools/catalogue/CatalogueAudit.h"

#include "support/QtText.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm::test {
namespace {

using Message = LinguistCatalogue::Message;

// Builds a catalogue message from UTF-8 literals. `said` fills the translator's comment and
// `comment` the disambiguation, and the audit reads the two apart. With the defaults both stay
// empty, so a row that names only a context and a source explains nothing.
Message message(const char* context, const char* source, const char* said = "", const char* comment = "")
{
    Message m;
    m.context = QString::fromUtf8(context);
    m.source = QString::fromUtf8(source);
    m.translatorComment = QString::fromUtf8(said);
    m.comment = QString::fromUtf8(comment);
    return m;
}

// A copy with `current` set to false, for the row that expects `duplicates` to pass over a message
// the sources no longer hold.
Message vanished(Message m)
{
    m.current = false;
    return m;
}

// `duplicates` flags source words found in more than one context. The rows show that a shared
// translator's comment does not clear it, and neither does one side explained alone. Two different
// comments clear it, and so do two different disambiguations.
TEST(CatalogueAuditTest, OneTextThatMeansOneThingIsOneMessage)
{
    struct Row
    {
        const char* why;
        std::vector<Message> messages;
        QStringList problems;
    };
    // The tail shared by every duplicate problem. Each expected line splices it in through %1, so
    // the advice lives in one string.
    const char* kAdvice =
        "make it one message of the shared context, or say each one's own sense in a comment";
    // Each row gives its messages, its expected problems, and its reason. For example, "Undo" in
    // CleanupView and then SmartScanView yields one line that names both contexts, joined by ", "
    // in the order given.
    const Row rows[] = {
        {"one message in the shared context", {message("Shared", "Undo", "A button.")}, {}},
        {"the same words in two contexts",
         {message("CleanupView", "Undo"), message("SmartScanView", "Undo")},
         {QStringLiteral("\"Undo\" stands in CleanupView, SmartScanView: %1")
              .arg(QString::fromUtf8(kAdvice))}},
        {"the same words with the same comment",
         {message("CleanupView", "Undo", "A button."), message("SmartScanView", "Undo", "A button.")},
         {QStringLiteral("\"Undo\" stands in CleanupView, SmartScanView: %1")
              .arg(QString::fromUtf8(kAdvice))}},
        {"one side explained only",
         {message("BatteryDisplay", "Battery", "The power source."), message("MacHealthView", "Battery")},
         {QStringLiteral("\"Battery\" stands in BatteryDisplay, MacHealthView: %1")
              .arg(QString::fromUtf8(kAdvice))}},
        {"two senses, each said",
         {message("SystemCardFigures", "Fair", "The machine's thermal state."),
          message("MacHealthViewModel", "Fair", "The system's health rating.")},
         {}},
        {"two senses told apart by disambiguation",
         {message("A", "Free", "", "memory"), message("B", "Free", "", "disk space")},
         {}},
        {"a vanished message is no duplicate",
         {message("CleanupView", "Undo", "A button."), vanished(message("SmartScanView", "Undo"))},
         {}},
    };
    // `row.why` is streamed after the check, so a failure names the case that broke.
    for (const Row& row : rows)
        EXPECT_EQ(utf8(CatalogueAudit::duplicates(row.messages)), utf8(row.problems)) << row.why;
}

// `unexplained` reports two faults, short messages first. A short message has no translator's
// comment or disambiguation. A placeholder %N has no "%N" in the translator's comment. The rows
// set the limits: two words are short and three are not, while "&" counts as no word. %10 does not
// match %1, %L1 is read as %1, and %n needs nothing.
TEST(CatalogueAuditTest, ShortMessagesAndPlaceholdersCarryAComment)
{
    struct Row
    {
        const char* why;
        Message message;
        QStringList problems;
    };
    // "Freed %1" shows that one message can break both rules and get two lines. "Free" with a
    // disambiguation counts as explained, though its translator's comment is empty.
    const Row rows[] = {
        {"a sentence", message("C", "Nothing to clean right now."), {}},
        {"a short message without a comment",
         message("C", "Empty Trash"),
         {"[C] \"Empty Trash\": a short message without a translator's comment"}},
        {"one word without a comment",
         message("C", "Memory"),
         {"[C] \"Memory\": a short message without a translator's comment"}},
        {"a short message with a comment", message("C", "Memory", "A tile's title: the memory in use."), {}},
        {"a short message with a disambiguation", message("C", "Free", "", "disk space"), {}},
        {"a placeholder unexplained",
         message("C", "Freed %1 while the scan ran today"),
         {"[C] \"Freed %1 while the scan ran today\": the translator's comment does not say what %1 stands "
          "for"}},
        {"a short placeholder unexplained",
         message("C", "Freed %1"),
         {"[C] \"Freed %1\": a short message without a translator's comment",
          "[C] \"Freed %1\": the translator's comment does not say what %1 stands for"}},
        {"one placeholder of two explained",
         message("C", "%1 of %2 used on this disk", "%1 is the used size."),
         {"[C] \"%1 of %2 used on this disk\": the translator's comment does not say what %2 stands for"}},
        {"%10 does not name %1",
         message("C", "Saved %1 in the folder named here", "%10 is nothing."),
         {"[C] \"Saved %1 in the folder named here\": the translator's comment does not say what %1 stands "
          "for"}},
        {"each placeholder explained, %L1 as %1",
         message("C", "%L1 of %2 used on this disk", "%1 is the used size, %2 the disk's size."),
         {}},
        {"a count alone needs no comment", message("C", "%n item(s) removed from the Trash"), {}},
        {"two words joined by \"&\" are short",
         message("C", "Review & Remove"),
         {"[C] \"Review & Remove\": a short message without a translator's comment"}},
        {"three words joined by \"&\" are not", message("C", "Quit & Uninstall now"), {}},
    };
    // Each message is checked alone, wrapped in a one-element list.
    for (const Row& row : rows)
        EXPECT_EQ(utf8(CatalogueAudit::unexplained({row.message})), utf8(row.problems)) << row.why;
}

} // namespace
} // namespace qm::test
