#pragma once

#include <QLatin1String>
#include <QQuickItem>

namespace qm::test {

// Whether `item` shows the design system's focus ring: its own, or the one its frame draws for it (a
// ring whose `control` is the item, at most four levels above it).
inline bool showsFocusRing(const QQuickItem* item)
{
    const QQuickItem* holder = item;
    for (int level = 0; level < 4 && holder != nullptr; ++level, holder = holder->parentItem()) {
        for (const QQuickItem* child : holder->childItems()) {
            if (child->objectName() == QLatin1String("focusRing") &&
                child->property("control").value<QQuickItem*>() == item)
                return child->isVisible();
        }
    }
    return false;
}

} // namespace qm::test
