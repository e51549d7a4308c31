// One line of the binding chooser: a label that lights up while it is the control's current
// binding or under the pointer, and reports a click and the pointer's coming and going.
import QtQuick

Rectangle {
    id: choice
    required property var view  // for the theme colours
    property string text: ""
    property string help: ""
    property bool selected: false
    signal clicked()
    signal hover_changed(bool hovered, real x, real y, real h)

    height: 26
    implicitHeight: 26
    radius: 4
    function accent(alpha) {
        const c = view.theme_accent
        return Qt.rgba(c.r, c.g, c.b, alpha)
    }
    color: selected ? accent(0.25) : area.containsMouse ? accent(0.12) : "transparent"

    Text {
        id: label
        objectName: "choice_label"
        x: 10
        width: choice.width - 20
        height: 26
        text: choice.text
        font.pixelSize: 13
        color: choice.view.theme_text
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignLeft
        elide: Text.ElideRight
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: choice.clicked()
        onContainsMouseChanged: {
            const at = label.mapToItem(null, 0, 0)
            choice.hover_changed(containsMouse, at.x, at.y, 26)
        }
    }
}
