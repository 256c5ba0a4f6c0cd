pragma Singleton
import QtQuick

// What a piece of work found (a scan's "12 KB found", a clean's "Freed 12 KB — 3 items in Trash"),
// held for the one control the focus lands on when the work ends, so a screen reader speaks it once
// with that control: Qt 6.4 has no announcement of its own, but a reader speaks the description of the
// control that takes the focus. A control says it through `describe` in its `Accessible.description`
// (the design's buttons and check boxes do). A page's `FocusFollower` holds it before it moves the
// focus and lets it go when the focus leaves that control.
QtObject {
    // The control that says the text, or null.
    property Item holder: null
    property string text: ""

    function hold(item, words) {
        holder = item
        text = words
    }
    function release() {
        holder = null
        text = ""
    }
    // The description of `item`: its own (`own`, may be empty), after the held text while it holds it.
    function describe(item, own) {
        if (holder === null || holder !== item || text === "")
            return own
        return own === "" ? text : pair(text, own)
    }
    // The non-empty texts of `parts`, one after another as a screen reader reads separate texts of one
    // place (a bar's title and subtitle, a row's folder and size).
    function list(parts) {
        let words = ""
        for (let i = 0; i < parts.length; ++i) {
            const part = String(parts[i])
            if (part === "")
                continue
            words = words === "" ? part : pair(words, part)
        }
        return words
    }
    // Two texts read one after the other, filled in one pass (a text that holds "%2" stays as it is).
    function pair(first, second) {
        //: Two texts of one place read one after the other by a screen reader: %1 is the first, %2 the second ("Freed 12 KB, 3 items in Trash").
        return qsTr("%1, %2").replace(/%([12])/g, (match, n) => n === "1" ? first : second)
    }
    // Whether `item`'s description says the held text now.
    function carried(item) {
        return holder === item && String(item.Accessible.description).indexOf(text) >= 0
    }
}
