/*
 * Derives the undo counts that follow from the list of items not restored.
 */
#include "core/model/UndoResult.h"

#include <algorithm>

namespace qm {

qint64 UndoResult::stillInTrash() const
{
    return qint64(std::count_if(notRestored.begin(), notRestored.end(), [](const NotRestored& item) {
        return item.state == NotRestored::State::inTrash;
    }));
}

qint64 UndoResult::gone() const
{
    // Clamped at zero when the other counts together exceed `total`.
    return std::max<qint64>(0, total - restored - skippedRecreated - stillInTrash());
}

} // namespace qm
