import QtQuick
import Quillmere.Design

// The one focus look of every control that takes keyboard focus: a ring 2 wide in `Theme.focusRing`
// along the inside of the control's edge (so no clipping list or card cuts it), following the control's
// corner radius, drawn over its content. It shows while the control holds focus that came from the
// keyboard (Tab, Backtab, the arrow keys that move focus: a control's `visualFocus`, or `activeFocus`
// for an item without it), never after a click. Put it inside the control (or inside the frame of the
// `control` it names); it fills its parent.
//
// It also keeps the focused control in sight: when the control takes the focus other than by a click,
// every flickable it lies in (a page's scroll, a list) scrolls, as far as it can, so that the ring's
// frame lies inside its viewport. A control that moves after taking the focus is not followed.
Rectangle {
    id: ring

    // The control whose focus it shows: the parent, unless set (a field whose frame holds its input).
    property Item control: parent
    // The control's corner radius: its background's radius when it has one.
    property real cornerRadius: control !== null && control.background !== undefined && control.background !== null
                                && control.background.radius !== undefined ? control.background.radius : 4
    readonly property bool shown: control !== null
                                  && (control.visualFocus !== undefined ? control.visualFocus : control.activeFocus)
    // The control holds the focus and did not get it from the pointer (a control reports how it got it;
    // an item that does not takes the focus only from the keyboard or the program).
    readonly property bool revealed: control !== null && control.activeFocus
                                     && (control.focusReason === undefined || control.focusReason !== Qt.MouseFocusReason)
    // Room left between the frame and the viewport's edge when a flickable scrolls to it, logical pixels.
    readonly property real revealMargin: 12

    objectName: "focusRing"
    anchors.fill: parent
    z: 100
    visible: shown
    radius: cornerRadius
    color: "transparent"
    border.width: Theme.focusRingWidth
    border.color: Theme.focusRing
    antialiasing: true

    // After the bindings the focus change set off have run, so a control that just appeared has its place.
    onRevealedChanged: if (revealed) Qt.callLater(ring.reveal)

    // Scrolls each flickable the frame lies in, the innermost first, until the frame lies inside its
    // viewport (with `revealMargin` to spare where there is room), never past the flickable's bounds.
    function reveal() {
        if (!revealed)
            return
        for (let view = ring.parent; view !== null; view = view.parent) {
            if (view.flickableDirection === undefined || view.contentItem === undefined)
                continue
            // Layouts place their children when they are polished, before the next frame: place the
            // frame's ancestors now, from the outermost down, so its position is the one it will have.
            const chain = []
            for (let item = ring.parent; item !== null && item !== view.contentItem; item = item.parent)
                chain.push(item)
            for (let i = chain.length - 1; i >= 0; --i)
                chain[i].ensurePolished()
            const place = ring.mapToItem(view, 0, 0)
            view.contentY = scrolled(view.contentY, place.y, ring.height, view.height,
                                     view.originY - view.topMargin,
                                     view.originY + view.contentHeight + view.bottomMargin - view.height)
            view.contentX = scrolled(view.contentX, place.x, ring.width, view.width,
                                     view.originX - view.leftMargin,
                                     view.originX + view.contentWidth + view.rightMargin - view.width)
        }
    }
    // The content offset along one axis that shows the span [start, start + length) of a viewport of
    // `size` (start measured from the viewport's edge at offset `offset`), within [lowest, highest].
    function scrolled(offset, start, length, size, lowest, highest) {
        let wanted = offset
        if (start < 0)
            wanted = offset + start - revealMargin
        else if (start + length > size)
            wanted = offset + Math.min(start + length - size + revealMargin, start - revealMargin)
        if (wanted === offset || highest < lowest)
            return offset
        return Math.max(lowest, Math.min(highest, wanted))
    }
}
