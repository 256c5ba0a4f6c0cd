import QtQuick

// Holds a design part's Shapes (its `sourceComponent`) and makes them afresh each time the part is shown
// in a window: they exist only while this item is visible in one. Qt 6.4's software renderer keeps a
// pointer to a Shape's scene graph node after the item leaves its window (a popup that closes takes its
// contents out), and writes through it when the item comes back; a Shape made anew has no such pointer.
// The only way a Shape is drawn in this program; it adds no geometry of its own (size it as the Shapes'
// frame, usually the part's).
Loader {
    active: visible && Window.window !== null
}
