// The capture dialog's Remove button, shown only while the capture changes an existing binding:
// it reports the binding's removal and ends the capture.
import QtQuick
import Zv1.Launcher

PushButton {
    required property var view
    visible: view.capture_existing
    height: 32
    text: UiText.t["Remove"]
    onClicked: {
        view.binding_removed(view.capture_row, view.capture_index)
        view.capture_row = -1
    }
}
