import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillmere.App
import Quillmere.Design
import Quillmere.Design as Design

// The About panel: the logo, the name, the version and the credits (the support and user-guide
// addresses as links, 11, centred, a line each), over the window. It closes on Escape or a click
// outside. A screen reader meets it as one dialog named "About Quillmere", each credit line a link of
// its own, named by its text, that its press opens; Tab reaches each, and Return or Space opens it.
Popup {
    id: panel

    required property QuillmereApp app

    readonly property alias credits: credits

    anchors.centerIn: parent
    modal: true
    // Takes the keyboard while open: Escape closes only a popup that has the focus.
    focus: true
    padding: 28
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    DialogName {
        popup: panel
        //: The menu item that opens the About panel, and the panel's title as a screen reader reads it.
        name: qsTranslate("Shared", "About Quillmere")
    }

    background: Rectangle {
        radius: 12
        color: Qt.rgba(24 / 255, 27 / 255, 42 / 255, 0.98)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.12)
    }

    contentItem: ColumnLayout {
        spacing: 10

        AppLogo {
            Layout.alignment: Qt.AlignHCenter
            size: 64
        }
        TextLabel {
            Layout.alignment: Qt.AlignHCenter
            text: "Quillmere"
            textFormat: Text.PlainText
            font: Typo.system(15, Font.Bold)
            color: Design.Palette.textPrimary
        }
        TextLabel {
            Layout.alignment: Qt.AlignHCenter
            //: %1 is the program's version number, as "1.4.0".
            text: qsTranslate("Shared", "Version %1").arg(panel.app.version)
            textFormat: Text.PlainText
            font: Typo.caption
            color: Design.Palette.textSecondary
        }
        Column {
            id: credits
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 6
            Repeater {
                model: panel.app.aboutCreditLines
                Text {
                    id: creditLine
                    required property var modelData
                    objectName: "creditLink"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: modelData.html
                    textFormat: Text.StyledText
                    horizontalAlignment: Text.AlignHCenter
                    font: Typo.system(11, Font.Normal)
                    color: Design.Palette.textPrimary
                    linkColor: Theme.accent
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Link
                    Accessible.name: modelData.text
                    Accessible.onPressAction: creditLine.open()
                    Keys.onReturnPressed: creditLine.open()
                    Keys.onEnterPressed: creditLine.open()
                    Keys.onSpacePressed: creditLine.open()
                    onLinkActivated: creditLine.open()

                    function open() {
                        panel.app.openLink(modelData.url)
                    }

                    FocusRing {}
                }
            }
        }
    }
}
