/*
 * Compares committed catalogues with the messages lupdate found in the sources and returns one
 * readable line per difference. Messages are matched with sameMessage, and only current ones count
 * on either side. The full catalogue and each translated catalogue must match the sources both
 * ways; the English catalogue must hold exactly the sources' current plural messages, each with
 * its forms filled.
 */
#include "tools/catalogue/CatalogueCheck.h"

#include <algorithm>

namespace qm {
namespace {

using Message = LinguistCatalogue::Message;

// A linear search for the first current match, or null when there is none, so an out-of-date copy
// counts as absent.
const Message* find(const std::vector<Message>& messages, const Message& wanted)
{
    const auto it = std::find_if(messages.begin(), messages.end(),
                                 [&](const Message& m) { return m.current && m.sameMessage(wanted); });
    return it == messages.end() ? nullptr : &*it;
}

// A catalogue that holds every message of the sources: each one it lacks, and each it holds as current
// that the sources no longer have.
void compareAll(const std::vector<Message>& fromSources, const CatalogueCheck::Committed& catalogue,
                QStringList& lines)
{
    // Lacks are listed first, then messages held as current that the sources have lost, so one
    // catalogue's lines come in that order.
    for (const Message& message : fromSources) {
        if (message.current && find(catalogue.messages, message) == nullptr)
            lines << QStringLiteral("%1: missing %2").arg(catalogue.name, message.describe());
    }
    for (const Message& message : catalogue.messages) {
        if (message.current && find(fromSources, message) == nullptr)
            lines << QStringLiteral("%1: %2 is no longer in the sources")
                         .arg(catalogue.name, message.describe());
    }
}

} // namespace

QStringList CatalogueCheck::problems(const std::vector<Message>& fromSources, const Committed& full,
                                     const Committed& english, const std::vector<Committed>& translated)
{
    QStringList lines;
    compareAll(fromSources, full, lines);
    for (const Message& message : fromSources) {
        if (!message.current || !message.numerus)
            continue;
        // Only plural messages are looked up here; a plain message need not be in the English
        // catalogue.
        const Message* plural = find(english.messages, message);
        if (plural == nullptr)
            lines
                << QStringLiteral("%1: missing the plural message %2").arg(english.name, message.describe());
        else if (!plural->filled())
            lines << QStringLiteral("%1: an English form of %2 is not filled in")
                         .arg(english.name, message.describe());
    }
    for (const Message& message : english.messages) {
        // An English entry is reported when it is plain or has no current counterpart in the
        // sources, so a message that turned from plural to plain is caught.
        if (message.current && (!message.numerus || find(fromSources, message) == nullptr))
            lines << QStringLiteral("%1: %2 is no longer a plural message of the sources")
                         .arg(english.name, message.describe());
    }
    for (const Committed& catalogue : translated)
        compareAll(fromSources, catalogue, lines);
    return lines;
}

} // namespace qm
