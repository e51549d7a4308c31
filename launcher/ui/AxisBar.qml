// One raw axis's live position: a 52 x 10 bar with a centre line, filled with the accent colour
// from the centre towards the side the axis leans to. It takes no input.
import QtQuick
import QtQuick.Layouts
import Zv1.Launcher

Rectangle {
    id: bar
    required property var view  // for the theme colours
    property real value: 0
    readonly property var fill_geometry: PadLabels.axisBarFill(value)

    width: 52
    height: 10
    implicitWidth: 52
    implicitHeight: 10
    Layout.minimumWidth: 52
    Layout.maximumWidth: 52
    Layout.minimumHeight: 10
    Layout.maximumHeight: 10
    radius: 3
    color: view.theme_cap_face
    border.width: 1
    border.color: view.theme_outline

    Rectangle {
        objectName: bar.objectName === "" ? "axis_bar_fill" : bar.objectName + "_fill"
        x: bar.fill_geometry.x
        y: 1
        width: bar.fill_geometry.width
        height: 8
        radius: 2
        border.width: 0
        color: bar.view.theme_accent
    }
    Rectangle {
        objectName: bar.objectName === "" ? "axis_bar_centre" : bar.objectName + "_centre"
        x: 26
        y: 0
        width: 1
        height: 10
        border.width: 0
        color: bar.view.theme_outline
    }
}
