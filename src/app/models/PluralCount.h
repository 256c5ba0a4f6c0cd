#pragma once

#include <QtGlobal>

#include <algorithm>
#include <limits>

namespace qm {

// The count a plural message (`tr("%n item(s)", "", n)`) is given: `count` itself, held to the range
// of an int, which is all a translator's %n takes. It does not format the number: the installed
// catalogues write %n in the reader's locale (see UiTranslations).
inline int pluralCount(qint64 count)
{
    return int(std::clamp<qint64>(count, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace qm
