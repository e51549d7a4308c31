// The note that stands in for a controls view while the chosen installation's controls cannot be
// shown: its text at 75 % opacity, as wide as the view it replaces and as high as the text.
import QtQuick
import Zv1.Launcher

Item {
    id: note
    required property var launcher
    implicitHeight: note_text.implicitHeight
    opacity: 0.75

    Text {
        id: note_text
        width: note.width
        color: note.launcher.theme_foreground
        wrapMode: Text.WordWrap
        text: UiText.t["The controls are shown for ZV1's DOS and Mazrukai Yorn installations and for NRV."]
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
