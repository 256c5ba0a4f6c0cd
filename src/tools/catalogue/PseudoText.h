#pragma once

#include <QString>

namespace qm {

// A message as the pseudo-language words it: every letter that has an accented look-alike takes it
// ("Move" reads "Móvé"), every word grows by half its letters inside itself, as a longer language's
// unbreakable compounds do (every other letter from its first is written twice: "Move" reads
// "MMóvvé", "Trash" "TTráášhh"), and the text stands between "⟦" and "⟧", so a screen shows at a glance
// which texts went through the catalogue and whether a longer language still fits. What the program or
// the design fills in or reads is kept exactly: placeholders (%1 … %99, %L1, %n, %Ln), the
// onboarding's "**" pairs, HTML tags and character references ("&amp;"). Not a translation: only for
// tests and for looking at screens.
class PseudoText
{
public:
    static constexpr char16_t kOpen = u'\u27E6';
    static constexpr char16_t kClose = u'\u27E7';

    // The pseudo-language's wording of `text`; an empty text stays empty.
    static QString of(const QString& text);
};

} // namespace qm
