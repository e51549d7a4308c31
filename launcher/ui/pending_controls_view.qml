// Stands in for the controls view until it is built: it takes every input the window binds,
// holds the state and raises none of the callbacks the window names, has no built-in tables of
// its own (the window hands it empty ones) and draws an empty frame.
import QtQuick
import QtQuick.Controls

Item {
    id: view
    // Inputs.
    property int controls_page: 0
    property int controls_game: 0
    property int joystick_mode_index: 0
    property int joystick_axes_index: 0
    property int joystick_source_index: 0
    property var pad_axis_kinds: null
    property var pad_axis_values: null
    property var pad_codes: null
    property var pad_device: ({})
    property var pad_devices: null
    property var pad_held: null
    property bool apple_keys: false
    // Own state exposed by the window.
    property int pad_slot: 0
    property var keyboard_bindings: null
    property var nrv_bindings: null
    // The built-in key tables of the two games.
    property var keyboard_rows: null
    property var nrv_rows: null
    property real minimum_height: 0

    signal pad_code_changed(int control, int code)
    signal pad_reset()
    signal pad_slot_chosen(int slot)
    signal binding_changed(int row, int index, var binding)
    signal binding_removed(int row, int index)
    signal bindings_reset()

    function init() {}
    // Opens the binding chooser of a pressed control once the controller page is built.
    function press_control(code) {}
    // The input name of a captured key or mouse input.
    function key_input(event) { return "" }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.color: view.palette.mid
        radius: 4
    }
}
