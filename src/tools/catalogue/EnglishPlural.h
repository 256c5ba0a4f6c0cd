#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace qm {

// The English forms of a plural message whose source marks the plural with "(s)": "%n item(s)" reads
// "%n item" for a count of one and "%n items" for any other count, English's two forms in the order a
// catalogue keeps them. Only "(s)" is understood: a source written any other way ("%n child(ren)") has
// no forms here and is filled by hand.
class EnglishPlural
{
public:
    // The singular and the plural form of `source`, every "(s)" dropped in the first and read as "s" in
    // the second; nothing when `source` holds no "(s)".
    static std::optional<QStringList> forms(const QString& source);
};

} // namespace qm
