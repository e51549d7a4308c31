// One input of a binding drawn as a key (its base shows 1 px at the top and sides and 2 px at the
// bottom), or as a pill for a mouse input: 26 px high, as wide as its label and padding, at least
// 26 px.
import QtQuick

Item {
    id: cap
    required property var view
    property string text: ""
    property bool mouse: false
    readonly property real side_padding: mouse ? 11 : 8
    implicitWidth: Math.max(26, label.implicitWidth + 2 * side_padding)
    implicitHeight: 26
    width: implicitWidth
    height: 26

    Rectangle {
        objectName: "key_cap_base"
        anchors.fill: parent
        radius: cap.mouse ? 13 : 5
        color: cap.view.theme_border
    }
    Rectangle {
        objectName: "key_cap_face"
        x: 1
        y: 1
        width: cap.width - 2
        height: cap.mouse ? 24 : 23
        radius: cap.mouse ? 12 : 4
        color: cap.view.theme_cap_face
    }
    Text {
        id: label
        objectName: "key_cap_label"
        x: cap.side_padding
        width: Math.max(0, cap.width - 2 * cap.side_padding)
        height: 26
        text: cap.text
        font.pixelSize: 12
        font.weight: 600
        color: cap.view.theme_text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
