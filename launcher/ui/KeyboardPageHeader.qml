// The line above the key and mouse table: how the table works, at 70 % opacity and wrapped, and
// "Restore defaults", which puts the shown table back to its defaults. It is as high as the
// wrapped note or the button, whichever is higher.
import QtQuick
import Zv1.Launcher

Item {
    id: header
    required property var view
    implicitHeight: Math.max(note.implicitHeight, restore.implicitHeight)
    height: implicitHeight

    Text {
        id: note
        objectName: "keyboard_page_note"
        width: Math.max(0, header.width - restore.implicitWidth - 8)
        height: header.height
        text: UiText.t["In flight. Click a key or button to change it, or + to add one; changes apply when the game starts."]
        font.pixelSize: 12
        wrapMode: Text.WordWrap
        verticalAlignment: Text.AlignVCenter
        color: header.view.theme_text
        opacity: 0.7
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    PushButton {
        id: restore
        objectName: "restore_bindings_button"
        x: header.width - width
        width: implicitWidth
        height: header.height
        text: UiText.t["Restore defaults"]
        onClicked: header.view.bindings_reset()
    }
}
