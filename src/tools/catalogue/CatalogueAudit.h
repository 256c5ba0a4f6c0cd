#pragma once

#include "tools/catalogue/LinguistCatalogue.h"

#include <QStringList>

#include <vector>

namespace qm {

// What a translator needs of the full catalogue beyond its messages being current: a text that means
// the same in several places is one message (the shared context), and a message whose sense is not
// plain from its words carries a translator's comment. Reads messages only; it neither runs lupdate nor
// knows the sources.
class CatalogueAudit
{
public:
    // The most words a message may have and still count as short (its sense hangs on where it stands).
    static constexpr int kShortWords = 2;

    // One line per source text that stands in more than one context and is not told apart there: it
    // should be one message of the shared context, unless each context's message carries an explanation
    // (a disambiguation or a translator's comment) different from the others', saying its own sense.
    // Out-of-date messages are left out.
    static QStringList duplicates(const std::vector<LinguistCatalogue::Message>& messages);

    // One line per current message a translator cannot place: a short one (at most kShortWords words)
    // without a translator's comment or a disambiguation, and one with numbered placeholders (%1, %L2 …)
    // whose translator's comment does not name each of them ("%1 is a size …").
    static QStringList unexplained(const std::vector<LinguistCatalogue::Message>& messages);
};

} // namespace qm
