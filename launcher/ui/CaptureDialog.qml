// The dialog of the key and mouse page that records a new input for one binding: a key, a chord
// of a modifier and a key, a modifier alone (taken when it is released), one of five mouse
// buttons or a wheel direction. It also removes the binding being changed. It keeps nothing of
// its own: every way out ends the capture (capture_row -1), which takes the dialog down.
import QtQuick
import QtQuick.Controls
import Zv1.Launcher

Item {
    id: dialog
    required property var view
    readonly property var entry: view.at(view.controls_game === 1 ? view.nrv_rows : view.keyboard_rows,
                                         view.capture_row, null)

    function cancel() {
        view.capture_row = -1
    }

    // The shade over the whole view; a click on it, outside the box, cancels.
    Rectangle {
        objectName: "capture_shade"
        anchors.fill: parent
        color: "#60000000"
    }
    MouseArea {
        objectName: "capture_shade_area"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        // Nothing under the shade lights up or scrolls while the dialog is open.
        hoverEnabled: true
        onClicked: dialog.cancel()
        onWheel: (wheel) => wheel.accepted = true
    }

    Item {
        id: key_area
        objectName: "capture_key_area"
        x: (dialog.width - 480) / 2
        y: (dialog.height - 230) / 2
        width: 480
        height: 230
        focus: true
        Component.onCompleted: forceActiveFocus()

        // Every key reaches the dialog alone while it is open; Escape cancels whatever is held.
        Keys.onPressed: (event) => {
            event.accepted = true
            if (event.key === Qt.Key_Escape) {
                dialog.cancel()
                return
            }
            if (dialog.view.capture_mouse_only)
                return
            const name = dialog.view.key_input(event)
            // A key the toolkit gives neither a name nor a text for cannot be written down.
            if (name === "")
                return
            if (dialog.view.is_modifier(name))
                dialog.view.capture_modifier = name
            else
                dialog.view.capture_key(event.modifiers, name)
        }
        Keys.onReleased: (event) => {
            event.accepted = true
            if (dialog.view.capture_mouse_only || dialog.view.capture_modifier === "")
                return
            if (dialog.view.key_input(event) === dialog.view.capture_modifier)
                dialog.view.finish_capture(dialog.view.single_binding(dialog.view.capture_modifier))
        }

        Rectangle {
            objectName: "capture_box"
            width: 480
            height: 230
            radius: 8
            color: dialog.view.theme_background
            border.width: 1
            border.color: dialog.view.theme_border

            // Clicks on the box outside the capture area and the buttons end here.
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.AllButtons
                hoverEnabled: true
                onWheel: (wheel) => wheel.accepted = true
            }
            Text {
                objectName: "capture_title"
                x: 20
                y: 16
                text: UiText.t["Change binding"]
                font.pixelSize: 16
                font.weight: Font.Bold
                color: dialog.view.theme_text
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                objectName: "capture_caption"
                x: 20
                y: 42
                width: 440
                text: dialog.entry ? dialog.entry.caption : ""
                font.pixelSize: 13
                elide: Text.ElideRight
                color: dialog.view.theme_text
                opacity: 0.75
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Rectangle {
                objectName: "capture_area"
                x: 20
                y: 70
                width: 440
                height: 90
                radius: 6
                color: Qt.rgba(dialog.view.theme_accent.r, dialog.view.theme_accent.g,
                               dialog.view.theme_accent.b, 0.08)
                border.width: 1
                border.color: dialog.view.theme_accent

                Text {
                    objectName: "capture_prompt"
                    x: 12
                    y: (90 - height) / 2
                    width: 416
                    text: dialog.view.capture_mouse_only
                          ? UiText.t["Click a mouse button in this box. Esc cancels."]
                          : UiText.t["Press a key, or click or scroll in this box with the mouse. Esc cancels."]
                    font.pixelSize: 13
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                    color: dialog.view.theme_text
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                MouseArea {
                    objectName: "capture_pointer_area"
                    anchors.fill: parent
                    acceptedButtons: Qt.LeftButton | Qt.RightButton | Qt.MiddleButton
                                     | Qt.BackButton | Qt.ForwardButton
                    onPressed: (mouse) => {
                        const names = {}
                        names[Qt.LeftButton] = "mouse-left"
                        names[Qt.RightButton] = "mouse-right"
                        names[Qt.MiddleButton] = "mouse-middle"
                        names[Qt.BackButton] = "mouse-back"
                        names[Qt.ForwardButton] = "mouse-forward"
                        const name = names[mouse.button]
                        if (name !== undefined)
                            dialog.view.finish_capture(dialog.view.single_binding(name))
                    }
                    onWheel: (wheel) => {
                        wheel.accepted = true
                        if (dialog.view.capture_mouse_only || wheel.angleDelta.y === 0)
                            return
                        dialog.view.finish_capture(dialog.view.single_binding(
                            wheel.angleDelta.y > 0 ? "wheel-up" : "wheel-down"))
                    }
                }
            }
            // Remove (only when a binding is being changed) and Cancel, packed at the right.
            Row {
                objectName: "capture_buttons"
                x: 20 + 440 - width
                y: 178
                height: 32
                spacing: 8

                CaptureRemoveButton {
                    objectName: "capture_remove_button"
                    view: dialog.view
                }
                PushButton {
                    objectName: "capture_cancel_button"
                    height: 32
                    text: UiText.t["Cancel"]
                    onClicked: dialog.cancel()
                }
            }
        }
    }
}
