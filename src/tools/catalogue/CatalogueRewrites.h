#pragma once

#include "tools/catalogue/LinguistCatalogue.h"

#include <optional>

namespace qm {

// What the catalogue tool writes into a message's translation, one rewrite per use (see
// LinguistCatalogue::rewrite). Each answers nothing to leave a message as it is.
class CatalogueRewrites
{
public:
    // The English catalogue's forms of a plural message whose forms are not all filled in and whose
    // source says "(s)" (EnglishPlural); a form filled by hand is never replaced, and a source written
    // otherwise is left for a person to fill. Plain and out-of-date messages stay as they are.
    static std::optional<LinguistCatalogue::Translation>
    englishPlural(const LinguistCatalogue::Message& message);

    // The pseudo-language's translation of a current message (PseudoText): the source for a plain
    // message; English's two forms (singular, plural) for a plural one, both the source when it has no
    // "(s)".
    static std::optional<LinguistCatalogue::Translation> pseudo(const LinguistCatalogue::Message& message);
};

} // namespace qm
