// The binding chooser: a modal panel over the controller pages that offers everything one pad
// control can be bound to ("None", the axis functions, the special functions, a trigger's analog
// directions and the first game's game inputs). It keeps nothing of its own: it shows the view's
// chooser state, a choice leaves through the view's pick, and every way out closes it by setting
// chooser_control to -1, which takes it down with all its rows.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zv1.Launcher

Item {
    id: chooser
    required property var view

    readonly property real panel_width: Math.min(view.width - 16, 440)
    readonly property real panel_height: view.height - 16
    readonly property int control: view.chooser_control
    readonly property int binding: view.chooser_binding
    readonly property bool axis_control: (control >= 16 && control <= 19) || control >= 60
    readonly property bool trigger: control === 6 || control === 7
    readonly property bool game_inputs: control <= 59 && !axis_control
    readonly property int reversed_step: view.chooser_reversed ? 1 : 0

    function close() {
        view.chooser_control = -1
    }
    // The plain code of an axis-function binding: -10 and -11 both give -10.
    function plain(code) {
        return code + (((-10 - code) % 2) + 2) % 2
    }
    function hover(id, hovered, help, x, y, h, row) {
        view.hover_tip(id, hovered, "", help, x, y, h, row)
    }

    width: view.width
    height: view.height

    Rectangle {
        objectName: "chooser_backdrop"
        width: chooser.view.width
        height: chooser.view.height
        color: "#60000000"

        // Nothing under the backdrop lights up or scrolls while the chooser is open.
        MouseArea {
            objectName: "backdrop_touch"
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            onClicked: chooser.close()
            onWheel: (wheel) => wheel.accepted = true
        }

        FocusScope {
            id: keys
            objectName: "chooser_keys"
            x: (chooser.view.width - chooser.panel_width) / 2
            y: 8
            width: chooser.panel_width
            height: chooser.panel_height
            focus: true
            Component.onCompleted: forceActiveFocus()

            // Escape alone closes the chooser; every other key goes on to whoever wants it.
            Keys.onPressed: (event) => {
                if (event.text === "\u001b" || event.key === Qt.Key_Escape) {
                    event.accepted = true
                    chooser.close()
                } else {
                    event.accepted = false
                }
            }

            Rectangle {
                objectName: "chooser_panel"
                width: chooser.panel_width
                height: chooser.panel_height
                radius: 8
                color: chooser.view.theme_background
                border.width: 1
                border.color: chooser.view.theme_border

                // Presses on the panel between its rows end here, not on the backdrop.
                MouseArea {
                    objectName: "panel_touch"
                    anchors.fill: parent
                    acceptedButtons: Qt.AllButtons
                    hoverEnabled: true
                    onWheel: (wheel) => wheel.accepted = true
                }

                ColumnLayout {
                    x: 14
                    y: 14
                    width: chooser.panel_width - 28
                    height: chooser.panel_height - 28
                    spacing: 8

                    RowLayout {
                        objectName: "title_row"
                        spacing: 8
                        Layout.fillWidth: true
                        Layout.preferredHeight: 22
                        Layout.minimumHeight: 22
                        Layout.maximumHeight: 22

                        Loader {
                            objectName: "chooser_glyph_place"
                            active: String(chooser.view.chooser_glyph) !== ""
                            visible: active
                            Layout.preferredWidth: 22
                            Layout.preferredHeight: 22
                            Layout.alignment: Qt.AlignTop
                            sourceComponent: Image {
                                objectName: "chooser_glyph_image"
                                width: 22
                                height: 22
                                source: chooser.view.chooser_glyph
                                sourceSize: Qt.size(44, 44)
                                fillMode: Image.PreserveAspectFit
                                smooth: true
                                Accessible.role: Accessible.Graphic
                            }
                        }
                        Text {
                            objectName: "title_text"
                            Layout.fillWidth: true
                            Layout.preferredHeight: 22
                            text: chooser.view.chooser_title
                            font.pixelSize: 15
                            font.weight: 700
                            color: chooser.view.theme_text
                            horizontalAlignment: Text.AlignLeft
                            verticalAlignment: Text.AlignVCenter
                            maximumLineCount: 1
                            elide: Text.ElideRight
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }

                    Loader {
                        objectName: "reversed_place"
                        active: chooser.axis_control
                        visible: active
                        Layout.fillWidth: true
                        Layout.preferredHeight: item ? item.implicitHeight : 0
                        sourceComponent: CheckBox {
                            id: reversed_box
                            objectName: "reversed_box"
                            text: UiText.t["Reversed"]
                            checked: chooser.view.chooser_reversed
                            // A toggle reports the current axis function in its new direction at
                            // once and leaves the chooser open; without one it only decides
                            // what the next axis row reports.
                            onToggled: {
                                chooser.view.chooser_reversed = checked
                                checked = Qt.binding(() => chooser.view.chooser_reversed)
                                if (chooser.binding <= -10)
                                    chooser.view.pad_code_changed(chooser.control,
                                                                  chooser.plain(chooser.binding)
                                                                  - (chooser.view.chooser_reversed ? 1 : 0))
                            }
                            Accessible.role: Accessible.CheckBox
                            Accessible.name: text
                            Accessible.checkable: true
                            Accessible.checked: checked
                            Accessible.onToggleAction: toggle_by_action()
                            Accessible.onPressAction: toggle_by_action()
                            function toggle_by_action() {
                                toggle()
                                toggled()
                            }
                        }
                    }

                    ScrollView {
                        id: choice_scroll
                        objectName: "choice_scroll"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.minimumHeight: 50
                        padding: 0
                        clip: true
                        contentWidth: width
                        contentHeight: choice_list.height
                        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
                        ScrollBar.vertical.policy: choice_list.implicitHeight > choice_scroll.height
                                                   ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff

                        Column {
                            id: choice_list
                            objectName: "choice_list"
                            width: choice_scroll.width
                            height: Math.max(implicitHeight, choice_scroll.height)
                            spacing: 0

                            ChoiceRow {
                                id: none_choice
                                objectName: "none_choice"
                                view: chooser.view
                                width: choice_list.width
                                text: UiText.t["None"]
                                help: chooser.view.choice_help(-1, chooser.control)
                                selected: chooser.binding === -1
                                onClicked: chooser.view.pick(-1)
                                onHover_changed: (hovered, x, y, h) =>
                                    chooser.hover(100, hovered, help, x, y, h, none_choice)
                            }
                            // Shown for axis controls only; hidden rows take no room.
                            Repeater {
                                model: [-10, -12, -14, -16, -18]
                                delegate: ChoiceRow {
                                    id: axis_row
                                    required property int modelData
                                    required property int index
                                    objectName: "axis_choice_" + index
                                    view: chooser.view
                                    width: choice_list.width
                                    visible: chooser.axis_control
                                    height: visible ? 26 : 0
                                    text: chooser.view.axis_choice_label(modelData, false)
                                    help: chooser.view.choice_help(modelData - chooser.reversed_step,
                                                                   chooser.control)
                                    selected: chooser.binding <= -10
                                              && chooser.plain(chooser.binding) === modelData
                                    onClicked: chooser.view.pick(modelData - chooser.reversed_step)
                                    onHover_changed: (hovered, x, y, h) =>
                                        chooser.hover(110 - modelData, hovered, help, x, y, h, axis_row)
                                }
                            }
                            // Made for triggers and other controls only.
                            Repeater {
                                model: chooser.axis_control ? [] : [
                                    {code: -2, text: UiText.t["Cycle views"], name: "cycle_views_choice", tip: 102},
                                    {code: -3, text: UiText.t["Hold to roll and change speed"],
                                     name: "roll_speed_choice", tip: 103}]
                                delegate: ChoiceRow {
                                    id: special_row
                                    required property var modelData
                                    objectName: modelData.name
                                    view: chooser.view
                                    width: choice_list.width
                                    text: modelData.text
                                    help: chooser.view.choice_help(modelData.code, chooser.control)
                                    selected: chooser.binding === modelData.code
                                    onClicked: chooser.view.pick(modelData.code)
                                    onHover_changed: (hovered, x, y, h) =>
                                        chooser.hover(modelData.tip, hovered, help, x, y, h, special_row)
                                }
                            }
                            Loader {
                                objectName: "analog_heading_place"
                                active: chooser.trigger
                                width: choice_list.width
                                sourceComponent: Text {
                                    objectName: "analog_heading"
                                    width: choice_list.width
                                    height: 28
                                    text: UiText.t["Analog"]
                                    font.pixelSize: 12
                                    font.weight: 700
                                    color: chooser.view.theme_text
                                    opacity: 0.7
                                    horizontalAlignment: Text.AlignLeft
                                    verticalAlignment: Text.AlignBottom
                                    maximumLineCount: 1
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: text
                                }
                            }
                            Repeater {
                                model: [-10, -11, -12, -13, -14, -15, -16, -17]
                                delegate: ChoiceRow {
                                    id: analog_row
                                    required property int modelData
                                    required property int index
                                    objectName: "analog_choice_" + index
                                    view: chooser.view
                                    width: choice_list.width
                                    visible: chooser.trigger
                                    height: visible ? 26 : 0
                                    text: chooser.view.axis_choice_label(modelData, true)
                                    help: chooser.view.choice_help(modelData, chooser.control)
                                    selected: chooser.binding === modelData
                                    onClicked: chooser.view.pick(modelData)
                                    onHover_changed: (hovered, x, y, h) =>
                                        chooser.hover(130 - modelData, hovered, help, x, y, h, analog_row)
                                }
                            }
                            // The first game's table, headings counted: a row's index is the code
                            // it reports, whichever game the view shows.
                            Repeater {
                                model: chooser.view.count_of(chooser.view.keyboard_rows)
                                delegate: Column {
                                    id: entry
                                    required property int index
                                    readonly property var row: chooser.view.at(chooser.view.keyboard_rows,
                                                                               index, null)
                                    objectName: "game_input_" + index
                                    width: choice_list.width
                                    spacing: 0

                                    Loader {
                                        active: chooser.game_inputs
                                                && chooser.view.heading_choosable(entry.index)
                                        width: entry.width
                                        sourceComponent: Text {
                                            objectName: "game_input_heading_" + entry.index
                                            width: entry.width
                                            height: 28
                                            text: entry.row ? entry.row.section : ""
                                            font.pixelSize: 12
                                            font.weight: 700
                                            color: chooser.view.theme_text
                                            opacity: 0.7
                                            horizontalAlignment: Text.AlignLeft
                                            verticalAlignment: Text.AlignBottom
                                            maximumLineCount: 1
                                            Accessible.role: Accessible.StaticText
                                            Accessible.name: text
                                        }
                                    }
                                    Loader {
                                        active: chooser.game_inputs && chooser.view.choosable(entry.row)
                                        width: entry.width
                                        sourceComponent: ChoiceRow {
                                            id: input_row
                                            objectName: "game_input_choice_" + entry.index
                                            view: chooser.view
                                            width: entry.width
                                            text: entry.row.caption
                                            help: chooser.view.choice_help(entry.index, chooser.control)
                                            selected: chooser.binding === entry.index
                                            onClicked: chooser.view.pick(entry.index)
                                            onHover_changed: (hovered, x, y, h) =>
                                                chooser.hover(200 + entry.index, hovered, help, x, y, h,
                                                              input_row)
                                        }
                                    }
                                }
                            }
                        }
                    }

                    Item {
                        objectName: "button_row"
                        Layout.fillWidth: true
                        Layout.preferredHeight: cancel_button.implicitHeight

                        // Named apart from the window's own Cancel, which lies under the view.
                        PushButton {
                            id: cancel_button
                            objectName: "chooser_cancel_button"
                            text: UiText.t["Cancel"]
                            width: Math.min(implicitWidth, parent.width)
                            height: parent.height
                            x: Math.max(0, parent.width - width)
                            onClicked: chooser.close()
                        }
                    }
                }
            }
        }
    }
}
