import QtQuick
import QtQuick.Templates as T
import Quillmere.Design

// Keeps the keyboard focus with the work of a page: when a piece of work ends (a scan, a clean, an
// undo: `work` turns empty, or the page calls `finished`), it gives the focus to the first control of
// `targets` the page now shows (visible, enabled and a Tab stop; of several with one name, the topmost),
// else to the page's first Tab stop, once the bindings the end set off have run. It moves the focus
// only while the window is active and the focus is on the page or on nothing (a control that went
// away leaves it on an item around the page): never away from the sidebar, a menu or another page.
// While a popup (an alert, a confirmation) holds the focus it waits, and moves the focus once the
// popup has given it back; a page out of view gives up. A page may name the control itself
// (`preferredTarget`), as the Space Lens does for the folder the user went up from. The focus comes
// with its ring while the user works with the keyboard (`InputMode`), without it after a click. What
// the work found (`results`) reaches a screen reader once: as the description of the control the
// focus lands on, set before the focus moves and let go when the focus leaves it (`SpokenNote`), or,
// where the focus stays where it is (or lands on a control that does not say it), from `notice`, a
// notification shown then. It draws nothing.
Item {
    id: follower

    // The page whose controls it focuses.
    required property Item page
    // What runs now, in the page's own words ("scan", "clean", "undo"...), or empty while nothing runs.
    property string work: ""
    // The page still puts together what the work left (a listing read again after it): the focus move
    // waits for it. It is no work of its own: its end alone moves nothing.
    property bool settling: false
    // The object names of the controls to offer, first choice first: one list, or an object that gives
    // a list per kind of work (a kind it does not name offers nothing but the page's first Tab stop).
    property var targets: []
    // Asked first, when set: a function that returns the control to focus now (a row the user came
    // back to) or null, when the page knows better than a name. It may scroll its list to the control.
    property var preferredTarget: null
    // What the page shows when a piece of work ends, in its own words ("12 KB found"): one text, or an
    // object that gives a text per kind of work. Read when the focus moves, so it is the page's word
    // once the end's bindings have run; empty says nothing. An undo and the work it starts (a rescan)
    // end as one: said by the page's `undo` text, where it gives one (what came back).
    property var results: ""
    // The notification that says the result where the focus does not move: shown with the text, hidden
    // when the next work starts. Its show is what a screen reader speaks.
    readonly property alias notice: notice

    // The kind of the last work that ran.
    property string lastWork: ""
    // The kind of work a run of works began with: an undo and the rescan it starts are one run, said
    // by what the undo put back.
    property string firstWork: ""
    // Some work of the run runs now.
    property bool busy: false
    // A focus move waits: for the window to become active or for a popup to give the focus back.
    property bool pending: false
    // The user works with the keyboard now. Bound from creation on, so the input watch (made when first
    // read) runs from the first page on.
    readonly property bool keyboardInput: InputMode.keyboard

    // A piece of work of the kind `kind` ended that `work` does not follow (it has no running state).
    function finished(kind) {
        lastWork = kind
        firstWork = kind
        pending = true
        Qt.callLater(follower.follow)
    }

    // Moves the focus if a move waits and may happen now (see above); the focus target is looked for now.
    function follow() {
        if (!pending || work !== "" || settling)
            return
        const window = follower.Window.window
        if (window === null || !page.visible) {
            pending = false
            return
        }
        if (!window.active)
            return
        const focused = window.activeFocusItem
        // The window's popups lie in its overlay.
        if (within(focused, T.Overlay.overlay))
            return
        pending = false
        const words = resultText()
        if (focused !== null && !within(focused, page) && !within(page, focused)) {
            announce(words)
            return
        }
        const target = firstTarget()
        if (target === null || target === focused) {
            announce(words)
            return
        }
        if (words !== "") {
            SpokenNote.hold(target, words)
            if (!SpokenNote.carried(target)) {
                SpokenNote.release()
                announce(words)
            }
        }
        target.forceActiveFocus(keyboardInput ? Qt.TabFocusReason : Qt.OtherFocusReason)
    }

    // The result of the last work, or empty.
    function resultText() {
        const kind = firstWork === "undo" && results !== null && results !== undefined
                     && results.undo !== undefined ? "undo" : lastWork
        const words = typeof results === "string" ? results
                    : results !== null && results !== undefined && results[kind] !== undefined
                      ? results[kind] : ""
        return String(words)
    }

    // Shows `words` in the notification, anew, so a screen reader hears it.
    function announce(words) {
        if (words === "")
            return
        notice.visible = false
        notice.text = words
        notice.visible = true
    }

    // Whether `item` is `container` or lies inside it.
    function within(item, container) {
        if (container === null)
            return false
        for (let each = item; each !== null && each !== undefined; each = each.parent) {
            if (each === container)
                return true
        }
        return false
    }

    // The control to focus: the first name of the list for the last work that has a control on the
    // page, else the page's first Tab stop, else null.
    function firstTarget() {
        // A list lays out the rows of a changed model before the next frame: lay them out now.
        layOutLists(page)
        const preferred = typeof preferredTarget === "function" ? preferredTarget() : null
        if (preferred !== null && preferred !== undefined && preferred.visible && preferred.enabled
                && RowStop.takesKeys(preferred))
            return preferred
        const names = Array.isArray(targets) ? targets
                    : targets !== null && targets[lastWork] !== undefined ? targets[lastWork] : []
        for (let i = 0; i < names.length; ++i) {
            const found = topmost(page, names[i], null)
            if (found !== null)
                return found
        }
        const next = page.nextItemInFocusChain(true)
        return next !== null && within(next, page) ? next : null
    }

    // Lays out every visible list under `item`, so its rows for the model as it is now exist.
    function layOutLists(item) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (!child.visible)
                continue
            if (typeof child.forceLayout === "function")
                child.forceLayout()
            layOutLists(child)
        }
    }

    // Of the focusable items under `item` named `name`, the one nearest the top (then the left; then
    // the first in the item tree), or `best` when none is nearer.
    function topmost(item, name, best) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (!child.visible)
                continue
            if (child.objectName === name && child.enabled && RowStop.takesKeys(child)) {
                const place = child.mapToItem(null, 0, 0)
                const bestPlace = best !== null ? best.mapToItem(null, 0, 0) : null
                if (best === null || place.y < bestPlace.y || (place.y === bestPlace.y && place.x < bestPlace.x))
                    best = child
            }
            best = topmost(child, name, best)
        }
        return best
    }

    onWorkChanged: {
        if (work !== "") {
            // A work that starts while the last one's focus move still waits (an undo's rescan,
            // started once the undo is applied) belongs to its run.
            if (!busy && !pending)
                firstWork = work
            busy = true
            lastWork = work
            pending = false
            notice.visible = false
        } else if (lastWork !== "") {
            busy = false
            pending = true
            Qt.callLater(follower.follow)
        }
    }

    onSettlingChanged: {
        if (!settling && pending)
            Qt.callLater(follower.follow)
    }
    Component.onCompleted: {
        lastWork = work
        firstWork = work
        busy = work !== ""
    }

    Connections {
        target: follower.Window.window
        function onActiveFocusItemChanged() {
            // The result was said with the control that took the focus; it goes with the focus.
            if (SpokenNote.holder !== null && follower.Window.window.activeFocusItem !== SpokenNote.holder)
                SpokenNote.release()
            if (follower.pending)
                Qt.callLater(follower.follow)
        }
        function onActiveChanged() {
            if (follower.pending)
                Qt.callLater(follower.follow)
        }
    }

    Item {
        id: notice
        objectName: "resultNotice"
        property string text: ""
        visible: false
        Accessible.role: Accessible.Notification
        Accessible.name: text
    }
}
