/*
 * Builds the translation the catalogue tool writes into one message: English plural forms derived
 * from a "(s)" source, or pseudo-language text; nullopt leaves the message untouched.
 */
#include "tools/catalogue/CatalogueRewrites.h"

#include "tools/catalogue/EnglishPlural.h"
#include "tools/catalogue/PseudoText.h"

namespace qm {

std::optional<LinguistCatalogue::Translation>
CatalogueRewrites::englishPlural(const LinguistCatalogue::Message& message)
{
    if (!message.numerus || !message.current || message.filled())
        return std::nullopt;
    const auto forms = EnglishPlural::forms(message.source);
    if (!forms)
        return std::nullopt;
    return LinguistCatalogue::Translation{*forms, true};
}

std::optional<LinguistCatalogue::Translation>
CatalogueRewrites::pseudo(const LinguistCatalogue::Message& message)
{
    if (!message.current)
        return std::nullopt;
    if (!message.numerus)
        return LinguistCatalogue::Translation{{PseudoText::of(message.source)}, true};
    // Without "(s)", both forms fall back to the source, so at(0) and at(1) always exist.
    const QStringList english =
        EnglishPlural::forms(message.source).value_or(QStringList{message.source, message.source});
    return LinguistCatalogue::Translation{{PseudoText::of(english.at(0)), PseudoText::of(english.at(1))},
                                          true};
}

} // namespace qm
