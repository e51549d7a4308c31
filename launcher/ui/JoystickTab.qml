// The Joystick tab: a column (8 px padding and spacing) of the mode row, the dead-zone row, both
// 34 px high, and the controller area, which takes the rest of the height and holds the
// controller page (placed there by the window) or the note that stands in for it.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zv1.Launcher

Item {
    id: tab
    required property var launcher
    readonly property Item controller_cell: controller_cell
    // The least size of the controller page, as the page reports it.
    property real controller_minimum_width: 640
    property real controller_minimum_height: 0
    readonly property real minimum_height: 8 + 34 + 8 + 34 + 8 + controller_minimum_height + 8
    // The wider of the dead-zone row at its least width (its fixed cells and the slider's
    // minimum) and the controller page.
    readonly property real minimum_width: Math.max(dead_zone_row.implicitWidth,
                                                   controller_minimum_width) + 16

    // The mode row: "Control mode", the mode chooser (stretch 3), a 6 px gap, then the panels of
    // the mode: the axis-layout or source label and chooser (stretch 2), or the Steam note
    // (stretch 2). The width left after the fixed cells is shared 3 to 2.
    Row {
        id: mode_row
        objectName: "mode_row"
        x: 8
        y: 8
        width: tab.width - 16
        height: 34
        spacing: 8

        readonly property bool axis_pair: axis_label_place.active
        readonly property bool source_pair: source_label_place.active
        readonly property bool steam_note: steam_note_place.active
        readonly property int cell_count: 3 + (axis_pair || source_pair ? 2 : 0) + (steam_note ? 1 : 0)
        readonly property real fixed_width: mode_label.implicitWidth + 6
            + (axis_pair ? axis_label_place.implicitWidth : 0)
            + (source_pair ? source_label_place.implicitWidth : 0)
        readonly property real stretch_unit:
            Math.max(0, width - fixed_width - spacing * (cell_count - 1)) / 5

        PlainLabel {
            id: mode_label
            objectName: "mode_label"
            launcher: tab.launcher
            height: 34
            text: UiText.t["Control mode"]
        }
        Chooser {
            objectName: "mode_chooser"
            label_item: mode_label
            width: mode_row.stretch_unit * 3
            height: 34
            model: [UiText.t["Original — two axes / two buttons"],
                    UiText.t["ZVRK — four buttons / two axes"],
                    UiText.t["ZVRK — four buttons / four axes"],
                    UiText.t["Custom — your own bindings"],
                    UiText.t["Steam Deck"], UiText.t["Steam Controller"]]
            shown_row: tab.launcher.joystick_mode_index
            onChosen: (index) => tab.launcher.joystick_mode_index = index
        }
        Item {
            objectName: "mode_gap"
            width: 6
            height: 34
        }

        PanelPlace {
            id: axis_label_place
            panel_index: 5
            panel_name: "AxisLayoutLabel"
            condition: tab.launcher.joystick_mode_index < 3 || tab.launcher.nrv_demo
            height: 34
            sourceComponent: PlainLabel {
                objectName: "AxisLayoutLabel"
                launcher: tab.launcher
                text: UiText.t["Axis layout"]
            }
        }
        PanelPlace {
            panel_index: 6
            panel_name: "AxisLayoutChoice"
            condition: axis_label_place.condition
            width: mode_row.stretch_unit * 2
            height: 34
            sourceComponent: Chooser {
                objectName: "AxisLayoutChoice"
                label_item: axis_label_place.item
                model: [UiText.t["Twin-stick roll"], UiText.t["Twin-stick yaw"], UiText.t["HOTAS yaw"],
                        UiText.t["HOTAS roll"], UiText.t["Linear throttle"], UiText.t["Rudder yaw"],
                        UiText.t["Rudder roll"]]
                shown_row: tab.launcher.joystick_axes_index
                enabled: tab.launcher.joystick_mode_index === 2
                         || (tab.launcher.joystick_mode_index >= 3 && tab.launcher.nrv_demo)
                onChosen: (index) => tab.launcher.joystick_axes_index = index
            }
        }
        PanelPlace {
            id: source_label_place
            panel_index: 7
            panel_name: "SourceLabel"
            condition: tab.launcher.joystick_mode_index === 3 && !tab.launcher.nrv_demo
            height: 34
            sourceComponent: PlainLabel {
                objectName: "SourceLabel"
                launcher: tab.launcher
                text: UiText.t["Source"]
            }
        }
        PanelPlace {
            panel_index: 8
            panel_name: "SourceChoice"
            condition: source_label_place.condition
            width: mode_row.stretch_unit * 2
            height: 34
            sourceComponent: Chooser {
                objectName: "SourceChoice"
                label_item: source_label_place.item
                model: [UiText.t["SourceChoice:Automatic"], UiText.t["SourceChoice:Gamepad"],
                        UiText.t["SourceChoice:Steam Deck"], UiText.t["SourceChoice:Joystick"],
                        UiText.t["SourceChoice:Steam Controller"]]
                shown_row: tab.launcher.joystick_source_index
                onChosen: (index) => tab.launcher.joystick_source_index = index
            }
        }
        PanelPlace {
            id: steam_note_place
            panel_index: 9
            panel_name: "SteamStickNote"
            condition: tab.launcher.joystick_mode_index >= 4 && !tab.launcher.nrv_demo
            width: mode_row.stretch_unit * 2
            height: 34
            sourceComponent: Text {
                objectName: "SteamStickNote"
                color: tab.launcher.theme_foreground
                font.pixelSize: 12
                wrapMode: Text.WordWrap
                verticalAlignment: Text.AlignVCenter
                text: tab.launcher.joystick_mode_index === 4
                      ? UiText.t["Left: roll + speed · Right: yaw + pitch"]
                      : UiText.t["Stick: roll + speed · Right pad: yaw + pitch"]
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    // The dead-zone row: the slider (stretch 1) and its value text, the three joystick check
    // boxes and "Calibrate…".
    RowLayout {
        id: dead_zone_row
        objectName: "dead_zone_row"
        x: 8
        y: 8 + 34 + 8
        width: tab.width - 16
        height: 34
        spacing: 8

        component JoystickBox: OptionCheck {
            Layout.fillHeight: true
            Layout.minimumHeight: 34
        }

        PlainLabel {
            objectName: "dead_zone_label"
            launcher: tab.launcher
            Layout.fillHeight: true
            text: UiText.t["Dead zone"]
        }
        Slider {
            id: dead_zone_slider
            objectName: "dead_zone_slider"
            Layout.fillWidth: true
            Layout.fillHeight: true
            // The least width that still lets it be dragged over its 34 positions; it takes
            // the row's spare width beyond that.
            Layout.minimumWidth: 100
            Layout.preferredWidth: 100
            from: 0
            to: 33
            // A key or an increase or decrease action moves it by a whole percent; without a
            // step it would move by a tenth, which the rounding below takes back.
            stepSize: 1
            value: tab.launcher.joystick_dead_zone
            // A move stores the whole number nearest to the slider's value, and the slider
            // shows what was stored.
            onValueChanged: {
                if (value === tab.launcher.joystick_dead_zone)
                    return
                const whole = tab.launcher.round_half_away(value)
                if (whole !== tab.launcher.joystick_dead_zone)
                    tab.launcher.joystick_dead_zone = whole
                value = Qt.binding(() => tab.launcher.joystick_dead_zone)
            }
            Accessible.role: Accessible.Slider
            // What assistive technology reads as the range.
            readonly property real minimumValue: from
            readonly property real maximumValue: to
        }
        PlainLabel {
            objectName: "dead_zone_value"
            launcher: tab.launcher
            Layout.fillHeight: true
            Layout.minimumWidth: 110
            Layout.preferredWidth: Math.max(110, implicitWidth)
            text: DeadZoneText.describe(tab.launcher.round_half_away(tab.launcher.joystick_dead_zone),
                                        UiText.language)
        }
        JoystickBox {
            objectName: "joystick_rumble_box"
            text: UiText.t["Rumble"]
            value: tab.launcher.joystick_rumble
            onEdited: (checked) => tab.launcher.joystick_rumble = checked
        }
        JoystickBox {
            objectName: "joystick_mouse_turning_box"
            text: UiText.t["Mouse turning speed"]
            value: tab.launcher.joystick_mouse_turning
            onEdited: (checked) => tab.launcher.joystick_mouse_turning = checked
        }
        JoystickBox {
            objectName: "gyro_aiming_box"
            text: UiText.t["Gyro aiming"]
            value: tab.launcher.gyro_aiming
            onEdited: (checked) => tab.launcher.gyro_aiming = checked
        }
        PushButton {
            objectName: "calibrate_button"
            Layout.fillHeight: true
            text: UiText.t["Calibrate…"]
            enabled: tab.launcher.calibration_available
            onClicked: tab.launcher.calibration_requested()
        }
    }

    // The controller area: never narrower than the page's 640 px (it reaches past the tab's
    // right edge in a window smaller than its least size), as high as the rows leave.
    Item {
        id: controller_cell
        objectName: "controller_cell"
        x: 8
        y: 8 + 34 + 8 + 34 + 8
        width: Math.max(tab.controller_minimum_width, tab.width - 16)
        height: Math.max(tab.controller_minimum_height, tab.height - y - 8)

        PanelPlace {
            panel_index: 10
            panel_name: "JoystickControlsNote"
            condition: !tab.launcher.controls_available
            width: controller_cell.width
            sourceComponent: ControlsNote {
                objectName: "JoystickControlsNote"
                launcher: tab.launcher
            }
        }
    }
}
