import QtQuick
import QtQuick.Templates as T

// Names the dialog a screen reader meets when `popup` opens. Qt reads a popup's own item (the frame
// that holds its background and content) as a dialog, without a name; this names that item, so the
// reader announces the popup once, by `name`, with `description` after it. Nothing inside the popup
// is then read as a dialog of its own. Draws nothing.
QtObject {
    id: naming

    required property T.Popup popup
    property string name
    property string description

    // Qt 6.4's popup takes no `Accessible` of its own: its frame, the parent of its content, carries it.
    function apply() {
        const frame = popup.contentItem !== null ? popup.contentItem.parent : null
        if (frame === null)
            return
        frame.Accessible.name = naming.name
        frame.Accessible.description = naming.description
    }

    onNameChanged: apply()
    onDescriptionChanged: apply()
    Component.onCompleted: apply()
}
