import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillmere.Design
import Quillmere.Design as Design

// The "Older than" choice of the Large & Old tool at its natural size: the label, then a pop-up button
// as wide as its widest age, showing the chosen age, that opens the list of ages in order ("Any age" 0,
// "3 months" 3, "6 months" 6, "1 year" 12, "2 years" 24). Picking one emits `picked` with its months;
// `months` shows the choice in force (a value not in the list shows the first label).
RowLayout {
    id: picker

    property int months: 0
    readonly property var choices: [
        //: The choice of the "Older than" list that keeps files of every age.
        { label: qsTr("Any age"), value: 0 },
        //: A choice of the "Older than" list.
        { label: qsTr("%n month(s)", "", 3), value: 3 },
        //: A choice of the "Older than" list.
        { label: qsTr("%n month(s)", "", 6), value: 6 },
        //: A choice of the "Older than" list.
        { label: qsTr("%n year(s)", "", 1), value: 12 },
        //: A choice of the "Older than" list.
        { label: qsTr("%n year(s)", "", 2), value: 24 }
    ]
    readonly property alias box: box

    signal picked(int months)

    // The position of `value` among the choices; 0 (the first) when it is not one of them.
    function indexOfMonths(value) {
        for (let i = 0; i < choices.length; ++i) {
            if (choices[i].value === value)
                return i
        }
        return 0
    }

    // The advance of the widest choice's label in `metrics`' font.
    function widestChoice(metrics) {
        let widest = 0
        for (let i = 0; i < choices.length; ++i)
            widest = Math.max(widest, metrics.advanceWidth(choices[i].label))
        return widest
    }

    spacing: 8

    FontMetrics {
        id: choiceMetrics
        font: box.font
    }

    TextLabel {
        id: ageLabel
        objectName: "ageLabel"
        //: Labels the list of ages, as "Older than 6 months".
        text: qsTr("Older than")
        textFormat: Text.PlainText
        font: Typo.callout
        color: Design.Palette.textPrimary
    }
    T.ComboBox {
        id: box
        FocusRing {}
        objectName: "agePicker"
        Accessible.name: ageLabel.text
        // The choice it shows, which a closed box does not give a screen reader otherwise.
        Accessible.description: displayText
        model: picker.choices
        textRole: "label"
        valueRole: "value"
        // Looked up in `choices` itself: the box's own indexOfValue answers -1 while its model is not
        // loaded yet, so a screen made again would show "Any age" whatever the months in force.
        currentIndex: picker.indexOfMonths(picker.months)
        onActivated: index => picker.picked(picker.choices[index].value)
        // As wide as its widest choice, so no language's age is cut and the box keeps its width
        // whichever is picked; 110 at least.
        implicitWidth: Math.max(110, Math.ceil(picker.widestChoice(choiceMetrics)) + label.leftPadding
                                         + label.rightPadding)
        implicitHeight: label.implicitHeight + 10
        font: Typo.callout

        contentItem: Text {
            id: label
            horizontalAlignment: Text.AlignLeft
            // Room for the chevron at the trailing edge.
            leftPadding: box.mirrored ? 24 : 10
            rightPadding: box.mirrored ? 10 : 24
            verticalAlignment: Text.AlignVCenter
            text: box.displayText
            textFormat: Text.PlainText
            font: box.font
            color: Design.Palette.textPrimary
            elide: Text.ElideRight
        }
        indicator: SymbolImage {
            x: box.mirrored ? 8 : box.width - width - 8
            y: (box.height - height) / 2
            name: "chevron.down"
            size: 10
            color: Design.Palette.textSecondary
        }
        background: Rectangle {
            radius: 6
            color: Qt.rgba(1, 1, 1, 0.10)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.18)
            antialiasing: true
        }
        delegate: T.ItemDelegate {
            id: choice
            Accessible.onPressAction: clicked()
            required property var modelData
            required property int index
            width: box.width
            implicitHeight: choiceText.implicitHeight + 10
            highlighted: box.highlightedIndex === index
            contentItem: Text {
                id: choiceText
                horizontalAlignment: Text.AlignLeft
                leftPadding: choice.mirrored ? 0 : 10
                rightPadding: choice.mirrored ? 10 : 0
                text: choice.modelData.label
                textFormat: Text.PlainText
                font: box.font
                color: Design.Palette.textPrimary
            }
            background: Rectangle {
                color: choice.highlighted ? Theme.withOpacity(Theme.accent, 0.6) : "transparent"
                radius: 4
            }
        }
        popup: T.Popup {
            y: box.height + 2
            width: box.width
            implicitHeight: contentItem.implicitHeight + 8
            padding: 4
            contentItem: ListView {
                clip: true
                implicitHeight: contentHeight
                model: box.popup.visible ? box.delegateModel : null
                currentIndex: box.highlightedIndex
            }
            background: Rectangle {
                radius: 6
                color: Qt.rgba(0.16, 0.16, 0.2, 0.98)
                border.width: 1
                border.color: Design.Palette.stroke
            }
        }
    }
}
