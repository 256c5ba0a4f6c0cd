#include "tools/catalogue/CatalogueCheck.h"

#include <algorithm>

namespace qm {
namespace {

using Message = LinguistCatalogue::Message;

const Message* find(const std::vector<Message>& messages, const Message& wanted)
{
    const auto it = std::find_if(messages.begin(), messages.end(),
                                 [&](const Message& m) { return m.current && m.sameMessage(wanted); });
    return it == messages.end() ? nullptr : &*it;
}

} // namespace

QStringList CatalogueCheck::problems(const std::vector<Message>& fromSources, const Committed& full,
                                     const Committed& english)
{
    QStringList lines;
    for (const Message& message : fromSources) {
        if (!message.current)
            continue;
        if (find(full.messages, message) == nullptr)
            lines << QStringLiteral("%1: missing %2").arg(full.name, message.describe());
        if (!message.numerus)
            continue;
        const Message* plural = find(english.messages, message);
        if (plural == nullptr)
            lines
                << QStringLiteral("%1: missing the plural message %2").arg(english.name, message.describe());
        else if (!plural->filled())
            lines << QStringLiteral("%1: an English form of %2 is not filled in")
                         .arg(english.name, message.describe());
    }
    for (const Message& message : full.messages) {
        if (message.current && find(fromSources, message) == nullptr)
            lines << QStringLiteral("%1: %2 is no longer in the sources").arg(full.name, message.describe());
    }
    for (const Message& message : english.messages) {
        if (message.current && (!message.numerus || find(fromSources, message) == nullptr))
            lines << QStringLiteral("%1: %2 is no longer a plural message of the sources")
                         .arg(english.name, message.describe());
    }
    return lines;
}

} // namespace qm
