import QtQuick
import QtQuick.Templates as T
import Quillmere.Design

// A button that shows whether the model counts an item as selected and asks for the change. A screen
// reader reads it as a check box, checked while `selected` (partly while `partlySelected`); set
// `Accessible.name` to what it selects. It keeps no selection of its own: a click, a key or a screen
// reader's toggle only emits `clicked`, and the owner changes the model, which the binding of
// `selected` then shows. Draws nothing but its `contentItem` and the focus ring.
T.AbstractButton {
    id: check

    // Whether the model counts the item as selected.
    property bool selected: false
    // Whether some, but not all, of what it stands for is selected.
    property bool partlySelected: false

    padding: 0
    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight

    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.checkStateMixed: partlySelected
    Accessible.onToggleAction: check.clicked()
    Accessible.onPressAction: check.clicked()

    FocusRing {}
}
