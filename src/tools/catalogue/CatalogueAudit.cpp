/*
 * Checks a catalogue's current messages for what a translator needs beyond their being current,
 * and returns one readable line per finding. duplicates groups messages by source text and plural
 * flag, then reports a group spread over several contexts unless every message carries a non-empty
 * explanation unlike the others'. unexplained reports each message of at most kShortWords words
 * with neither a disambiguation nor a translator's comment, and each numbered placeholder that its
 * translator's comment never names.
 */
#include "tools/catalogue/CatalogueAudit.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <map>
#include <utility>

namespace qm {
namespace {

using Message = LinguistCatalogue::Message;

// The disambiguation and the translator's comment joined by a newline, or the translator's comment
// alone when there is no disambiguation; empty only when both are empty.
QString explanation(const Message& message)
{
    if (message.comment.isEmpty())
        return message.translatorComment;
    return message.comment + u'\n' + message.translatorComment;
}

// The numbered placeholders of a source, each once, as "%1" ("%L1" counts as "%1").
QStringList numberedPlaceholders(const QString& source)
{
    // Matches %1 to %99, with or without L, so "%1 of %L1 and %2" gives "%1", "%2"; "%0" is not
    // matched.
    static const QRegularExpression placeholder(QStringLiteral("%L?([1-9][0-9]?)"));
    QStringList found;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(source)) {
        const QString name = QLatin1Char('%') + match.captured(1);
        if (!found.contains(name))
            found << name;
    }
    return found;
}

} // namespace

QStringList CatalogueAudit::duplicates(const std::vector<Message>& messages)
{
    // The plural flag is part of the key, so a plain and a plural message with one source form
    // separate groups; the map also orders the output lines by source text.
    std::map<std::pair<QString, bool>, std::vector<const Message*>> bySource;
    for (const Message& message : messages) {
        if (message.current)
            bySource[{message.source, message.numerus}].push_back(&message);
    }
    QStringList lines;
    for (const auto& [key, group] : bySource) {
        QStringList contexts;
        QSet<QString> explanations;
        // Cleared as soon as one explanation is empty or repeats an earlier one: two contexts with
        // no comments are reported, while "a file" and "a folder" keep them apart.
        bool toldApart = true;
        for (const Message* message : group) {
            if (!contexts.contains(message->context))
                contexts << message->context;
            const QString said = explanation(*message);
            if (said.isEmpty() || explanations.contains(said))
                toldApart = false;
            explanations.insert(said);
        }
        // Contexts are counted once each, so repeats of a source inside one context alone are
        // never reported.
        if (contexts.size() > 1 && !toldApart)
            lines << QStringLiteral(
                         "\"%1\" stands in %2: make it one message of the shared context, or say each "
                         "one's own sense in a comment")
                         .arg(key.first, contexts.join(QStringLiteral(", ")));
    }
    return lines;
}

QStringList CatalogueAudit::unexplained(const std::vector<Message>& messages)
{
    QStringList lines;
    for (const Message& message : messages) {
        if (!message.current)
            continue;
        // A word has a letter or a digit: "&" between two words ("Large & Old") is none.
        static const QRegularExpression wordLike(QStringLiteral("[\\p{L}\\p{N}]"));
        // Only tokens with a letter or digit count: "Large & Old" splits into three tokens but
        // counts two words, so it is short at kShortWords 2.
        const QStringList tokens =
            message.source.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        const int words = int(std::count_if(tokens.cbegin(), tokens.cend(), [](const QString& token) {
            return wordLike.match(token).hasMatch();
        }));
        if (words <= kShortWords && message.comment.isEmpty() && message.translatorComment.isEmpty())
            lines << QStringLiteral("%1: a short message without a translator's comment")
                         .arg(message.describe());
        QStringList unnamed;
        for (const QString& placeholder : numberedPlaceholders(message.source)) {
            // "%1" named, but not as the start of "%10".
            static const QRegularExpression digitAfter(QStringLiteral("^[0-9]"));
            bool named = false;
            // Walks every occurrence until one is not followed by a digit: for "%1" in the comment
            // "%10 is a count", the only hit is followed by "0", so "%1" stays unnamed.
            for (qsizetype at = message.translatorComment.indexOf(placeholder); at >= 0 && !named;
                 at = message.translatorComment.indexOf(placeholder, at + 1)) {
                named =
                    !digitAfter.match(message.translatorComment.mid(at + placeholder.size(), 1)).hasMatch();
            }
            if (!named)
                unnamed << placeholder;
        }
        if (!unnamed.isEmpty())
            lines << QStringLiteral("%1: the translator's comment does not say what %2 stands for")
                         .arg(message.describe(), unnamed.join(QStringLiteral(", ")));
    }
    return lines;
}

} // namespace qm
