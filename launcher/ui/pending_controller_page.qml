// Stands in for the controller page's game-controller diagram and raw joystick inputs page
// (PadDiagram, RawInputsPage) until they are built: it fills the page area with an empty frame
// and raises nothing.
import QtQuick

Item {
    id: page
    required property var view

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.color: page.view.theme_border
        radius: 4
    }
}
