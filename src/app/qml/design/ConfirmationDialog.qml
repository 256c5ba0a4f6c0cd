import QtQuick
import Quillmere.Design

// The confirmation every permanent or bulk action goes through: the `title` (always shown), the
// `message`, the destructive button (`destructiveText`, in red) first and "Cancel" second. It is up
// while `shown` is true. The destructive button emits `confirmed`, then closes; "Cancel" and Escape only
// close. The default button, which takes the focus on opening and which Return presses, is the
// destructive one for an action that can be undone (a move to the Trash) and "Cancel" for a `permanent`
// one. Every close emits `dismissed`, on which the owner sets its `shown` source back to false.
AlertPopup {
    id: dialog

    // Bound to the owner's flag: true opens the dialog, false closes it.
    property bool shown: false
    property string destructiveText
    // The action cannot be undone (it deletes for good): "Cancel" is the default button, so a Return
    // pressed once too often never confirms it.
    property bool permanent: false

    readonly property alias destructiveButton: destructiveButton
    readonly property alias cancelButton: cancelButton

    // The destructive button was pressed (emitted before `dismissed`).
    signal confirmed()
    // The dialog closed, whichever way.
    signal dismissed()

    defaultButton: permanent ? cancelButton : destructiveButton
    onShownChanged: shown ? open() : close()
    onClosed: dismissed()
    Component.onCompleted: if (shown) open()

    AlertButton {
        id: destructiveButton
        objectName: "destructiveButton"
        text: dialog.destructiveText
        destructive: true
        onClicked: {
            dialog.confirmed()
            dialog.close()
        }
    }
    AlertButton {
        id: cancelButton
        objectName: "cancelButton"
        text: qsTranslate("Shared", "Cancel")
        onClicked: dialog.close()
    }
}
