/*
 * Derives the singular and plural forms by dropping or replacing every "(s)": "%n file(s)" gives
 * "%n file" and "%n files".
 */
#include "tools/catalogue/EnglishPlural.h"

namespace qm {

std::optional<QStringList> EnglishPlural::forms(const QString& source)
{
    const QString marker = QStringLiteral("(s)");
    if (!source.contains(marker))
        return std::nullopt;
    QString one = source;
    QString other = source;
    one.replace(marker, QString());
    other.replace(marker, QStringLiteral("s"));
    return QStringList{one, other};
}

} // namespace qm
