import QtQuick
import Quillmere.Design

// Moves the keyboard focus between the rows of a page's lists: Up and Down one row, Home and End to
// the first and the last row, Page Up and Page Down about a view's height of rows. A row is a control
// named one of `rows` (its object name); the focus goes from it to the nearest control of the same
// name above or below it (a row's check box to the next row's check box), in the order the rows stand
// on screen, across the lists and cards of the page (or to the nearest control of any name walked
// with it). Left and Right go along a row: to the nearest control of the rows on the same line to the
// left or the right, as the row is drawn (so mirrored in a right-to-left layout). It comes with its
// focus ring (as from the keyboard), and the list scrolls to it (FocusRing). At the first or the last
// row the key does nothing. The page hands it its keys: `Keys.onPressed: event => rowKeys.handle(event)`;
// a ListView of rows leaves Up and Down to it (`keyNavigationEnabled: false`). Keys with Alt or Ctrl
// are left alone. Draws nothing.
//
// The rows are one Tab stop: the control that last held the focus among them (`stop`), else the first
// row. Each row's control binds `activeFocusOnTab: RowStop.held(control)` and the page names its walk
// `property Item rowWalk: rowKeys`, so Tab comes into the rows once, on the row the user left, and leaves
// them once, for the control after them, however the list made its rows.
Item {
    id: rowKeys

    // The page whose rows it walks.
    required property Item page
    // The object names of the controls that stand for a row. An entry may be a list of names walked as
    // one (a category's box and its items' boxes).
    property var rows: []
    // The control that holds the page's place in its rows, the one of them the Tab key stops at; null
    // until a row takes the focus (or after its row went).
    property Item stop: null

    // Whether the Tab key stops at `control`, a control of the rows: it holds the place, or no shown
    // control does, when every row is a stop until one takes the focus (Tab comes in on the first row the
    // list made, the first one unless the user scrolled it elsewhere).
    function isStop(control) {
        const held = stop
        if (held === null || !held.enabled || (page.visible && !held.visible))
            return true
        return held === control
    }

    // Every name of every walk.
    function allNames() {
        let names = []
        for (let i = 0; i < rows.length; ++i)
            names = names.concat(Array.isArray(rows[i]) ? rows[i] : [rows[i]])
        return names
    }

    // Whatever gives the focus to a control of the rows (a key, a click, a page's focus move) gives it
    // the place.
    Connections {
        target: rowKeys.Window.window
        function onActiveFocusItemChanged() {
            const focused = rowKeys.Window.window !== null ? rowKeys.Window.window.activeFocusItem : null
            if (focused !== null && rowKeys.walkOf(focused.objectName).length > 0
                    && rowKeys.within(focused, rowKeys.page))
                rowKeys.stop = focused
        }
    }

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
        if ((event.key === Qt.Key_Left || event.key === Qt.Key_Right)
                && !(event.modifiers & (Qt.AltModifier | Qt.ControlModifier | Qt.MetaModifier | Qt.ShiftModifier))) {
            along(event)
            return
        }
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
        // A list that makes only the rows near its view: the row to go to is named by its model index,
        // taken before the view scrolls (which may release the focused row's delegate).
        const target = list !== null && list.itemAtIndex !== undefined ? indexTarget(list, focused, names, event.key)
                                                                       : null
        if (target !== null) {
            if (target.index >= 0)
                focusRowAt(list, target.index, names, target.last)
            return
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

    // Moves the focus for Left or Right along the focused row: to the nearest control of the rows whose
    // middle lies on the focused control's line, further left or right as drawn.
    function along(event) {
        const window = rowKeys.Window.window
        const focused = window !== null ? window.activeFocusItem : null
        if (focused === null || walkOf(focused.objectName).length === 0 || !within(focused, page))
            return
        event.accepted = true
        const middle = item => item.mapToItem(null, item.width / 2, item.height / 2)
        const from = middle(focused)
        const right = event.key === Qt.Key_Right
        let best = null
        let bestX = 0
        for (const each of collect(page, allNames(), [])) {
            if (each === focused)
                continue
            const at = middle(each)
            if (Math.abs(at.y - from.y) * 2 >= Math.max(each.height, focused.height))
                continue
            const ahead = right ? at.x > from.x : at.x < from.x
            if (ahead && (best === null || (right ? at.x < bestX : at.x > bestX))) {
                best = each
                bestX = at.x
            }
        }
        if (best !== null)
            best.forceActiveFocus(Qt.TabFocusReason)
    }

    // The delegate of `list` that holds `item`, or null.
    function delegateOf(list, item) {
        for (let each = item; each !== null && each !== undefined; each = each.parent) {
            if (each.parent === list.contentItem)
                return each
        }
        return null
    }

    // Where `key` goes from `focused`, a row of `list`'s delegate: { index, last } (the model index
    // of the delegate and whether its last row, else its first, is meant; index -1 when the key stays),
    // or null when the walk leaves the list's delegates for the rest of the page or stays inside one
    // delegate, which the page's walk does over the controls that exist.
    function indexTarget(list, focused, names, key) {
        const delegate = delegateOf(list, focused)
        const count = list.count
        if (delegate === null || count === undefined || count < 1)
            return null
        const at = list.indexAt(delegate.x + delegate.width / 2, delegate.y + delegate.height / 2)
        if (at < 0)
            return null
        const inside = sorted(collect(delegate, names, []))
        const place = inside.indexOf(focused)
        if (key === Qt.Key_Home)
            return { index: at === 0 && place === 0 ? -1 : 0, last: false }
        if (key === Qt.Key_End)
            return { index: at === count - 1 && place === inside.length - 1 ? -1 : count - 1, last: true }
        if (key === Qt.Key_Down)
            return place < inside.length - 1 || at === count - 1 ? null : { index: at + 1, last: false }
        if (key === Qt.Key_Up)
            return place > 0 || at === 0 ? null : { index: at - 1, last: true }
        // About a view's height of delegates further on or back.
        const step = Math.max(1, Math.floor(list.height / Math.max(1, delegate.height)) - 1)
        const down = key === Qt.Key_PageDown
        const next = Math.max(0, Math.min(count - 1, at + (down ? step : -step)))
        if (next === at)
            return place === (down ? inside.length - 1 : 0) ? { index: -1, last: false } : { index: at, last: down }
        return { index: next, last: false }
    }

    // Brings the delegate at `index` of `list` into the view and focuses its first (or last) row.
    function focusRowAt(list, index, names, last) {
        if (list.holdsTop !== undefined)
            list.holdsTop = false
        list.positionViewAtIndex(index, ListView.Contain)
        list.forceLayout()
        const delegate = list.itemAtIndex(index)
        const inside = delegate !== null ? sorted(collect(delegate, names, [])) : []
        if (inside.length > 0)
            inside[last ? inside.length - 1 : 0].forceActiveFocus(Qt.TabFocusReason)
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

    // Every visible, enabled control under `item` named one of `names` that takes the focus from the
    // keyboard (whether or not Tab stops at it).
    function collect(item, names, found) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (!child.visible)
                continue
            if (names.indexOf(child.objectName) >= 0 && child.enabled && RowStop.takesKeys(child))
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
