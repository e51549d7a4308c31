// Stands in for the controller page's raw joystick inputs page (RawInputsPage) until it is
// built: it fills the page area with an empty frame and raises nothing.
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
