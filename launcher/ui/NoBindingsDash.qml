// What an action row without a binding shows: a faint "—".
import QtQuick

Item {
    id: dash
    required property var view
    implicitWidth: mark.implicitWidth
    width: implicitWidth
    height: 30
    opacity: 0.45

    Text {
        id: mark
        height: 30
        text: "\u2014"
        color: dash.view.theme_text
        verticalAlignment: Text.AlignVCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
