import QtQuick
import QtQuick.Templates as T
import Quillmere.Design

// A check box that shows whether the model counts an item as selected and asks for the change. A
// screen reader reads it as a check box named by `Accessible.name` (set it to what it selects),
// checked while `selected`. It keeps no selection of its own: a click, Space or a screen reader's
// toggle leaves its state as it is and only emits `clicked`; the owner changes the model, which the
// binding of `selected` then shows. Draws nothing but its `contentItem` and the focus ring.
T.CheckBox {
    id: check

    // Whether the model counts the item as selected.
    property bool selected: false
    // Whether some, but not all, of what it stands for is selected.
    property bool partlySelected: false

    checked: selected
    // The model is the one truth: a press never turns the box itself.
    nextCheckState: function() {
        return check.checkState
    }
    padding: 0
    spacing: 0
    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight

    // Read after its name: what tells it from its neighbours and the figures its row shows. What the
    // work that gave it the focus found comes first (see SpokenNote).
    property string description: ""
    Accessible.description: SpokenNote.describe(check, description)
    Accessible.checkStateMixed: partlySelected
    Accessible.onToggleAction: check.clicked()
    Accessible.onPressAction: check.clicked()

    FocusRing {}
}
