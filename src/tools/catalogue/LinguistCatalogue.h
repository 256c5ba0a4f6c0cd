#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

// A Qt Linguist catalogue (.ts) as the catalogue tool reads and rewrites it: its messages with their
// translations. Knows the file's XML and nothing of a language's plural rules; it neither runs lupdate
// nor compiles a catalogue (lrelease does).
class LinguistCatalogue
{
public:
    // One message: what names it (its context, source text, disambiguating comment and whether it is a
    // plural message) and its translation.
    struct Message
    {
        QString context;
        QString source;
        QString comment;
        bool numerus = false;
        // The translation's forms: one for a plain message, one per plural form for a plural one (a
        // form not filled in is an empty string).
        QStringList forms;
        // The translation is done (no type="unfinished").
        bool finished = false;
        // The sources still hold the message (no type="vanished" or "obsolete").
        bool current = true;
        // The translator's comment (`//:` in the sources): what the message is and what each
        // placeholder stands for. Not part of what names the message.
        QString translatorComment;

        // Whether the translation is done with every form written.
        bool filled() const;
        // Whether `other` is the same message (context, source, comment, plural), whatever its
        // translation.
        bool sameMessage(const Message& other) const;
        // "[context] "source"" with the comment after it when there is one, for a line a person reads.
        QString describe() const;
    };

    // The new translation a rewrite gives a message.
    struct Translation
    {
        QStringList forms;
        bool finished = true;
    };
    // Answers the new translation of a message, or nothing to keep the one it has.
    using Rewrite = std::function<std::optional<Translation>(const Message&)>;

    // The messages of `document`, in the file's order; an error sentence when it is not a catalogue.
    static Result<std::vector<Message>, QString> read(const QByteArray& document);

    // `document` with each message's translation replaced as `rewrite` answers, everything else (the
    // header, locations, comments, the other messages) kept; `language`, when given, becomes the
    // catalogue's language (which picks lrelease's plural rules). An error sentence when `document` is
    // not a catalogue.
    static Result<QByteArray, QString> rewrite(const QByteArray& document, const Rewrite& rewrite,
                                               const QString& language = QString());
};

} // namespace qm
