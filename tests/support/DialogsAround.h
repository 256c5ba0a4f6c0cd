#pragma once

#include <QAccessible>
#include <QQuickItem>
#include <QStringList>

namespace qm::test {

// The names of the dialogs a screen reader announces on its way to `item`, outermost last: every item
// from `item` up whose accessible role is a dialog. One name is a popup read once.
inline QStringList dialogsAround(const QQuickItem* item)
{
    QStringList names;
    for (const QQuickItem* each = item; each != nullptr; each = each->parentItem()) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(const_cast<QQuickItem*>(each));
        if (iface != nullptr && iface->role() == QAccessible::Dialog)
            names << iface->text(QAccessible::Name);
    }
    return names;
}

} // namespace qm::test
