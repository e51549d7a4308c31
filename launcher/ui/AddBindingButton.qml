// The round "+" of a row that may take another binding: 26 x 26 px, lit in the accent colour
// under the pointer (the whole square counts, its corners too); a click captures a new binding.
import QtQuick

Rectangle {
    id: button
    required property var view
    signal clicked()
    width: 26
    height: 26
    radius: 13
    border.width: 1
    border.color: touch.containsMouse ? view.theme_accent : view.theme_border
    color: touch.containsMouse ? Qt.rgba(view.theme_accent.r, view.theme_accent.g,
                                         view.theme_accent.b, 0.12)
                               : "transparent"

    Text {
        objectName: "add_binding_plus"
        x: (26 - implicitWidth) / 2
        y: (26 - implicitHeight) / 2
        text: "+"
        font.pixelSize: 14
        color: button.view.theme_text
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
