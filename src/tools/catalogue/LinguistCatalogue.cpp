/*
 * Reads and rewrites Qt Linguist catalogue XML one token at a time. Both `read` and `rewrite` pass
 * each token to a MessageTracker, which keeps the current context and message. When a translation
 * element starts inside a message, both instead hand it to readTranslation, which consumes it up
 * to its end tag, so the tracker never sees its contents. `read` stores a copy of the message at
 * each translation. `rewrite` echoes every other token to a writer and writes the translation back
 * from the Rewrite's answer or from the forms just read.
 */
#include "tools/catalogue/LinguistCatalogue.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace qm {
namespace {

// Where the reader stands in the one-level structure of a catalogue: TS > context > (name | message >
// (source | comment | translation > numerusform)).
class MessageTracker
{
public:
    // Follows `reader`'s current token: the context's name, and the message being read with its
    // source, comment and whether it is a plural message.
    void follow(const QXmlStreamReader& reader)
    {
        // Each start and end tag clears the gathered text, so a field holds only the text between
        // its own tags, not whitespace from before it.
        if (reader.isStartElement()) {
            const QStringView name = reader.name();
            m_text.clear();
            if (name == u"context") {
                m_context.clear();
            } else if (name == u"message") {
                // A fresh message, so forms and comments from the previous one never carry over;
                // it takes the context named before it.
                m_message = LinguistCatalogue::Message();
                m_message.context = m_context;
                m_message.numerus = reader.attributes().value(QLatin1String("numerus")) == u"yes";
                m_inMessage = true;
            }
        } else if (reader.isCharacters()) {
            // Appended, so text the reader reports as several character tokens is joined.
            m_text += reader.text();
        } else if (reader.isEndElement()) {
            const QStringView name = reader.name();
            if (name == u"name" && !m_inMessage)
                m_context = m_text;
            else if (name == u"source" && m_inMessage)
                m_message.source = m_text;
            else if (name == u"comment" && m_inMessage)
                m_message.comment = m_text;
            else if (name == u"extracomment" && m_inMessage)
                m_message.translatorComment = m_text;
            else if (name == u"message")
                m_inMessage = false;
            m_text.clear();
        }
    }
    bool inMessage() const { return m_inMessage; }
    // A reference: readTranslation fills the translation fields in place, and `read` then pushes a
    // copy that has them.
    LinguistCatalogue::Message& message() { return m_message; }

private:
    QString m_context;
    QString m_text;
    LinguistCatalogue::Message m_message;
    bool m_inMessage = false;
};

// Reads the translation element the reader stands on into `message` and leaves the reader on its end.
void readTranslation(QXmlStreamReader& reader, LinguistCatalogue::Message& message)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    const QStringView type = attributes.value(QLatin1String("type"));
    // Only a missing or empty type counts as finished, so "vanished" is unfinished too;
    // "unfinished" still counts as current.
    message.finished = type.isEmpty();
    message.current = type != u"vanished" && type != u"obsolete";
    message.forms.clear();
    if (!message.numerus) {
        // A plain message's whole text, child elements' text included, is one form; the reader
        // ends on the translation's end tag.
        message.forms.append(reader.readElementText(QXmlStreamReader::IncludeChildElements));
        return;
    }
    // Returns false on the translation's end tag, which leaves the reader where the caller expects
    // it; any child other than numerusform is skipped.
    while (reader.readNextStartElement()) {
        if (reader.name() == u"numerusform")
            message.forms.append(reader.readElementText(QXmlStreamReader::IncludeChildElements));
        else
            reader.skipCurrentElement();
    }
}

QString failure(const QXmlStreamReader& reader)
{
    return QStringLiteral("not a catalogue (line %1: %2)")
        .arg(QString::number(reader.lineNumber()), reader.errorString());
}

// Writes a translation of `forms` (marked with `type` unless it is empty) as lupdate lays it out inside a
// message.
void writeTranslation(QXmlStreamWriter& writer, bool numerus, const QStringList& forms, const QString& type)
{
    writer.writeStartElement(QStringLiteral("translation"));
    if (!type.isEmpty())
        writer.writeAttribute(QStringLiteral("type"), type);
    if (!numerus) {
        // An empty form list writes an empty translation.
        writer.writeCharacters(forms.value(0));
    } else {
        for (const QString& form : forms) {
            // This whitespace reproduces lupdate's indentation: forms at twelve spaces, the
            // closing tag at eight.
            writer.writeCharacters(QStringLiteral("\n            "));
            writer.writeTextElement(QStringLiteral("numerusform"), form);
        }
        writer.writeCharacters(QStringLiteral("\n        "));
    }
    writer.writeEndElement();
}

} // namespace

bool LinguistCatalogue::Message::filled() const
{
    // For example, forms {"", "items"} or an empty list are not filled.
    return finished && !forms.isEmpty() && !forms.contains(QString());
}

bool LinguistCatalogue::Message::sameMessage(const Message& other) const
{
    // The translation, its state and the translator's comment are left out, so a translated and an
    // untranslated copy still match.
    return context == other.context && source == other.source && comment == other.comment &&
           numerus == other.numerus;
}

QString LinguistCatalogue::Message::describe() const
{
    // For example, context "Menu" and source "Open" give [Menu] "Open".
    QString line = QStringLiteral("[%1] \"%2\"").arg(context, source);
    if (!comment.isEmpty())
        line += QStringLiteral(" (comment \"%1\")").arg(comment);
    return line;
}

Result<std::vector<LinguistCatalogue::Message>, QString> LinguistCatalogue::read(const QByteArray& document)
{
    QXmlStreamReader reader(document);
    MessageTracker tracker;
    std::vector<Message> messages;
    bool sawRoot = false;
    while (!reader.atEnd()) {
        reader.readNext();
        // Only the first start element is tested against TS.
        if (reader.isStartElement() && !sawRoot) {
            if (reader.name() != u"TS")
                return QStringLiteral("not a catalogue (the root element is not TS)");
            sawRoot = true;
        }
        // A message is listed once per translation element; one without a translation is not
        // listed.
        if (reader.isStartElement() && reader.name() == u"translation" && tracker.inMessage()) {
            readTranslation(reader, tracker.message());
            messages.push_back(tracker.message());
            continue;
        }
        tracker.follow(reader);
    }
    if (reader.hasError())
        return failure(reader);
    if (!sawRoot)
        return QStringLiteral("not a catalogue (no TS element)");
    return messages;
}

Result<QByteArray, QString> LinguistCatalogue::rewrite(const QByteArray& document, const Rewrite& rewrite,
                                                       const QString& language)
{
    QXmlStreamReader reader(document);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    MessageTracker tracker;
    bool sawRoot = false;
    while (!reader.atEnd()) {
        reader.readNext();
        switch (reader.tokenType()) {
        case QXmlStreamReader::StartDocument:
            writer.writeStartDocument(reader.documentVersion().toString());
            break;
        case QXmlStreamReader::DTD:
            writer.writeDTD(reader.text().toString());
            // The reader reports the line break before the DTD but not the one after it.
            writer.writeCharacters(QStringLiteral("\n"));
            break;
        case QXmlStreamReader::StartElement: {
            if (!sawRoot && reader.name() != u"TS")
                return QStringLiteral("not a catalogue (the root element is not TS)");
            if (reader.name() == u"translation" && tracker.inMessage()) {
                Message& message = tracker.message();
                // The original type is taken before readTranslation, so a declined rewrite writes
                // it back exactly as it was.
                const QString type = reader.attributes().value(QLatin1String("type")).toString();
                readTranslation(reader, message);
                if (const auto replaced = rewrite(message)) {
                    writeTranslation(writer, message.numerus, replaced->forms,
                                     replaced->finished ? QString() : QStringLiteral("unfinished"));
                } else {
                    writeTranslation(writer, message.numerus, message.forms, type);
                }
                // This skips the echo and the tracker, because writeTranslation has already
                // written the end tag.
                continue;
            }
            writer.writeStartElement(reader.name().toString());
            QXmlStreamAttributes attributes = reader.attributes();
            // This applies only while `sawRoot` is false, that is, on the TS element itself. Any
            // existing language attribute is dropped and the new one is appended last.
            if (!sawRoot && !language.isEmpty()) {
                QXmlStreamAttributes withLanguage;
                for (const QXmlStreamAttribute& attribute : attributes) {
                    if (attribute.name() != u"language")
                        withLanguage.append(attribute);
                }
                withLanguage.append(QStringLiteral("language"), language);
                attributes = withLanguage;
            }
            writer.writeAttributes(attributes);
            sawRoot = true;
            break;
        }
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            writer.writeCharacters(reader.text().toString());
            break;
        case QXmlStreamReader::Comment:
            writer.writeComment(reader.text().toString());
            break;
        case QXmlStreamReader::EndDocument:
            writer.writeEndDocument();
            break;
        // Token types not listed above are not written.
        default:
            break;
        }
        // Every echoed token also goes to the tracker, so the message is known by the time its
        // translation arrives.
        tracker.follow(reader);
    }
    if (reader.hasError())
        return failure(reader);
    if (!sawRoot)
        return QStringLiteral("not a catalogue (no TS element)");
    return out;
}

} // namespace qm
