// One binding of an action row: a key cap per input with the binding's separator between them
// and its detail after them, behind a dimmed "/" from a row's second chip on. An editable chip
// lights up under the pointer and a click captures its replacement; a locked binding, and every
// binding of a fixed row, looks the same at rest and takes no pointer input.
import QtQuick

Row {
    id: chip
    required property var view
    required property var binding
    required property int index
    // The enclosing row's entry and its position in the table.
    property var row_entry: null
    property int row_index: -1
    readonly property bool editable: !!row_entry && !row_entry.fixed && !!binding && !binding.locked
    readonly property string separator: binding ? binding.separator : ""
    readonly property string detail: binding ? binding.detail : ""
    spacing: 7
    height: 30

    Text {
        objectName: "chip_divider"
        visible: chip.index > 0
        height: 30
        text: "/"
        font.pixelSize: 13
        verticalAlignment: Text.AlignVCenter
        color: chip.view.theme_text
        opacity: 0.6
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Rectangle {
        id: body
        objectName: "chip_body"
        width: content.implicitWidth
        height: 30
        radius: 6
        readonly property bool lit: pointer.enabled && pointer.containsMouse
        color: lit ? Qt.rgba(chip.view.theme_accent.r, chip.view.theme_accent.g,
                             chip.view.theme_accent.b, 0.12)
                   : "transparent"
        border.width: lit ? 1 : 0
        border.color: chip.view.theme_accent

        Row {
            id: content
            padding: 2
            spacing: 5

            Repeater {
                model: chip.binding ? chip.binding.inputs : null
                // One ChipInput per input name: the separator before every name but the first,
                // then the name's key cap.
                delegate: Row {
                    id: chip_input
                    objectName: "chip_input"
                    required property var modelData
                    required property int index
                    readonly property string name: modelData
                    spacing: 5
                    height: 26

                    Text {
                        objectName: "chip_separator"
                        visible: chip_input.index > 0 && chip.separator !== ""
                        height: 26
                        text: chip.separator
                        font.pixelSize: 13
                        verticalAlignment: Text.AlignVCenter
                        color: chip.view.theme_text
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    KeyCap {
                        objectName: "key_cap"
                        view: chip.view
                        text: chip.view.input_label(chip_input.name)
                        mouse: chip.view.is_mouse(chip_input.name)
                    }
                }
            }
            Text {
                objectName: "chip_detail"
                visible: chip.detail !== ""
                height: 26
                text: chip.detail
                font.pixelSize: 12
                verticalAlignment: Text.AlignVCenter
                color: chip.view.theme_text
                opacity: 0.7
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        MouseArea {
            id: pointer
            objectName: "chip_pointer"
            anchors.fill: parent
            enabled: chip.editable
            hoverEnabled: enabled
            cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: chip.view.start_capture(chip.row_index, chip.index, true)
        }
    }
}
