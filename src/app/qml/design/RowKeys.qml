import QtQuick

// Moves the keyboard focus between the rows of a page's lists: Up and Down one row, Home and End to
// the first and the last row, Page Up and Page Down about a view's height of rows. A row is a control
// named one of `rows` (its object name); the focus goes from it to the nearest control of the same
// name above or below it (a row's check box to the next row's check box), in the order the rows stand
// on screen, across the lists and cards of the page (or to the nearest control of any name walked
// with it). It comes with its focus ring (as from the
// keyboard), and the list scrolls to it (FocusRing). At the first or the last row the key does
// nothing. The page hands it its keys: `Keys.onPressed: event => rowKeys.handle(event)`; a ListView
// of rows leaves Up and Down to it (`keyNavigationEnabled: false`). Keys with Alt or Ctrl are left
// alone. Draws nothing.
Item {
    id: rowKeys

    // The page whose rows it walks.
    required property Item page
    // The object names of the controls that stand for a row. An entry may be a list of names walked as
    // one (a category's box and its items' boxes).
    property var rows: []

    // The names walked with `name`, or an empty list when it names no row.
    function walkOf(name) {
        for (let i = 0; i < rows.length; ++i) {
            const names = Array.isArray(rows[i]) ? rows[i] : [rows[i]]
            if (names.indexOf(name) >= 0)
                return names
        }
        return []
    }

    // Moves the focus for `event` when it is one of its keys and a row holds the focus; accepts it then.
    function handle(event) {
        const keys = [Qt.Key_Up, Qt.Key_Down, Qt.Key_Home, Qt.Key_End, Qt.Key_PageUp, Qt.Key_PageDown]
        if (keys.indexOf(event.key) < 0 || (event.modifiers & (Qt.AltModifier | Qt.ControlModifier | Qt.MetaModifier)))
            return
        const window = rowKeys.Window.window
        const focused = window !== null ? window.activeFocusItem : null
        const names = focused !== null ? walkOf(focused.objectName) : []
        if (names.length === 0 || !within(focused, page))
            return
        event.accepted = true
        const list = viewAround(focused)
        if (list !== null && list.positionViewAtBeginning !== undefined) {
            // A list makes only the rows near its view: bring the far end's rows into being first.
            if (event.key === Qt.Key_Home)
                list.positionViewAtBeginning()
            else if (event.key === Qt.Key_End)
                list.positionViewAtEnd()
            else if (event.key === Qt.Key_PageDown || event.key === Qt.Key_PageUp)
                list.contentY = Math.max(list.originY, Math.min(list.originY + list.contentHeight - list.height,
                                         list.contentY + (event.key === Qt.Key_PageDown ? 1 : -1) * list.height))
            list.forceLayout()
        }
        const all = sorted(collect(page, names, []))
        const at = all.indexOf(focused)
        if (at < 0 || all.length < 2)
            return
        let next = at
        if (event.key === Qt.Key_Up)
            next = at - 1
        else if (event.key === Qt.Key_Down)
            next = at + 1
        else if (event.key === Qt.Key_Home)
            next = 0
        else if (event.key === Qt.Key_End)
            next = all.length - 1
        else
            next = pageStep(all, at, list !== null ? list : viewAround(page), event.key === Qt.Key_PageDown)
        next = Math.max(0, Math.min(all.length - 1, next))
        if (next !== at)
            all[next].forceActiveFocus(Qt.TabFocusReason)
    }

    // The row about a view's height of rows above or below the row at `at`.
    function pageStep(all, at, view, down) {
        const from = all[at].mapToItem(null, 0, 0).y
        const height = view !== null ? view.height : rowKeys.Window.window.height
        let best = at
        for (let i = 0; i < all.length; ++i) {
            const y = all[i].mapToItem(null, 0, 0).y
            if (down ? (y > from && y <= from + height) : (y < from && y >= from - height))
                best = down ? Math.max(best, i) : Math.min(best, i)
        }
        return best === at ? (down ? at + 1 : at - 1) : best
    }

    // The nearest flickable around `item`, or null.
    function viewAround(item) {
        for (let each = item.parent; each !== null; each = each.parent) {
            if (each.flickableDirection !== undefined && each.contentItem !== undefined)
                return each
        }
        return null
    }

    function within(item, container) {
        for (let each = item; each !== null && each !== undefined; each = each.parent) {
            if (each === container)
                return true
        }
        return false
    }

    // Every visible, enabled Tab stop under `item` named one of `names`.
    function collect(item, names, found) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (!child.visible)
                continue
            if (names.indexOf(child.objectName) >= 0 && child.enabled && child.activeFocusOnTab)
                found.push(child)
            collect(child, names, found)
        }
        return found
    }

    // `items` in the order they stand on screen: top to bottom, then along the line.
    function sorted(items) {
        const placed = items.map(each => ({ item: each, at: each.mapToItem(null, 0, 0) }))
        placed.sort((a, b) => a.at.y !== b.at.y ? a.at.y - b.at.y : a.at.x - b.at.x)
        return placed.map(each => each.item)
    }
}
