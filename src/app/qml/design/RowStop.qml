pragma Singleton
import QtQuick

// Which controls of a page's rows the Tab key stops at. A page's rows are one Tab stop (as the
// sidebar is): Tab comes into them on the row that holds the page's place in them and leaves them for
// the next control after them; the arrows move between the rows and along a row (RowKeys). A control
// that stands for a row binds `activeFocusOnTab: RowStop.held(control)`; it still takes the focus from
// the arrows and the pointer.
QtObject {
    // Whether `control` is the one Tab stop of the rows of the page it lies in (the row walk that page
    // names `rowWalk`); true for a control on no such page.
    function held(control) {
        for (let each = control.parent; each !== null && each !== undefined; each = each.parent) {
            const walk = each.rowWalk
            if (walk !== undefined && walk !== null)
                return walk.isStop(control)
        }
        return true
    }

    // Whether `item` takes the focus from the keyboard, whether or not the Tab key stops at it now: a
    // control's focus policy says so, any other item's Tab stop.
    function takesKeys(item) {
        return item.focusPolicy !== undefined ? (item.focusPolicy & Qt.TabFocus) !== 0 : item.activeFocusOnTab
    }
}
