// Stands in for the calibration view until it is built: it takes every input the window binds,
// holds the chosen joystick and the dead zone (22 at the start), carries the page's title and
// raises none of its callbacks, and draws an empty frame.
import QtQuick
import QtQuick.Controls
import Zv1.Launcher

Item {
    id: view
    // Inputs.
    property bool calibration_stored: false
    property bool calibration_connected: false
    property var calibration_devices: null
    property int calibration_message: 0
    property string calibration_message_detail: ""
    property int calibration_step: 0
    property var calibration_stick: ({})
    // Own state exposed by the window.
    property int calibration_device: 0
    property real joystick_dead_zone: 22
    readonly property string title: UiText.t["Joystick calibration"]
    property real minimum_height: 0

    signal calibration_start()
    signal calibration_record()
    signal calibration_reset()
    signal calibration_cancel()
    signal calibration_closed()
    signal calibration_device_selected(int index)

    function init() {}

    Rectangle {
        anchors.fill: parent
        anchors.margins: 14
        color: "transparent"
        border.color: view.palette.mid
        radius: 4
    }
}
