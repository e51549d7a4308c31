// The raw joystick inputs page: for a device the game reads by raw inputs (a flight stick, a
// throttle, or any device with the Joystick source in the Custom mode), the device line (its
// picture, its name or the chooser of the two slots, its kind and counts) over a scrolling area
// with the axes and each hat on the left and the buttons in two or three columns on the right.
// Without a device it lists every raw input the game knows, so that bindings can be edited
// offline. It keeps nothing of its own: the view makes it anew whenever it comes back.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zv1.Launcher

Item {
    id: page
    required property var view

    readonly property var device: view.pad_device
    readonly property var counts: PadLabels.rawCounts(device)
    readonly property bool stick_picture: (!!device && !!device.joystick)
                                          || view.joystick_source_index === 3

    function hover(code, hovered, x, y, h, element) {
        view.hover_tip(1000 + code, hovered && view.custom_note !== "", "", view.custom_note, x, y,
                       h, element)
    }

    // One raw input's row; what every kind of row shares.
    component InputRow: PadInputRow {
        id: input_row
        required property int code
        view: page.view
        binding_text: page.view.raw_label(code)
        editable: page.view.custom_pad
        onClicked: page.view.choose_index(input_row.code)
        onHover_changed: (hovered, x, y, h, element) => page.hover(input_row.code, hovered, x, y,
                                                                   h, element)
    }
    // A boxed section: its title over its rows, which start 20 px down.
    component Section: Rectangle {
        id: section
        property string title: ""
        property int row_count: 0
        height: 24 + 22 * row_count
        radius: 6
        color: page.view.theme_alternate
        border.width: 1
        border.color: page.view.theme_border

        Text {
            objectName: section.objectName + "_title"
            x: 10
            y: 2
            width: section.width - 14
            height: 18
            text: section.title
            font.pixelSize: 11
            font.weight: 700
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            color: page.view.theme_text
            opacity: 0.7
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    // The device line over the inputs' scrolling area at its least.
    readonly property real least_height: page_column.implicitHeight

    ColumnLayout {
        id: page_column
        anchors.fill: parent
        spacing: 8

        RowLayout {
            id: device_line
            objectName: "device_line"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.max(40, text_column.implicitHeight)
            spacing: 10

            Image {
                objectName: "device_icon"
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                Layout.minimumWidth: 40
                Layout.maximumWidth: 40
                Layout.minimumHeight: 40
                Layout.maximumHeight: 40
                Layout.alignment: Qt.AlignTop | Qt.AlignLeft
                // The outline drawn in the text colour of the scheme.
                source: "image://tinted/" + String(page.view.theme_text).slice(1) + "/"
                        + (page.stick_picture ? "flight_stick.svg" : "gamepad.svg")
                sourceSize: Qt.size(80, 80)
                fillMode: Image.PreserveAspectFit
                smooth: true
                Accessible.role: Accessible.Graphic
            }
            ColumnLayout {
                id: text_column
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                spacing: 2

                Loader {
                    objectName: "device_chooser_place"
                    active: page.view.device_count > 1
                    visible: active
                    Layout.fillWidth: true
                    Layout.minimumWidth: 160
                    Layout.preferredWidth: Math.max(160, item ? item.implicitWidth : 0)
                    Layout.minimumHeight: Math.max(32, item ? item.implicitHeight : 0)
                    // A loaded element takes the width the layout gives its place.
                    sourceComponent: Chooser {
                        objectName: "device_chooser"
                        width: parent ? parent.width : 0
                        model: page.view.pad_devices
                        shown_row: page.view.pad_slot
                        onChosen: (index) => {
                            page.view.pad_slot = index
                            page.view.pad_slot_chosen(index)
                        }
                    }
                }
                Loader {
                    objectName: "device_name_place"
                    active: page.view.device_count < 2
                    visible: active
                    Layout.fillWidth: true
                    sourceComponent: Text {
                        objectName: "device_name"
                        width: parent ? parent.width : 0
                        text: PadLabels.rawDeviceName(UiText.language, page.device)
                        font.pixelSize: 14
                        font.weight: 700
                        color: page.view.theme_text
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
                Text {
                    objectName: "device_details"
                    Layout.fillWidth: true
                    text: PadLabels.rawDeviceDetails(UiText.language, page.device)
                    font.pixelSize: 12
                    color: page.view.theme_text
                    opacity: 0.7
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }

        ScrollView {
            id: inputs_scroll
            objectName: "inputs_scroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 50
            // Sized by the page alone: its content's height must not feed back into its own.
            Layout.preferredHeight: 50
            clip: true
            // Never sideways; down only where the sections are taller than the view.
            contentWidth: availableWidth
            contentHeight: inputs.height

            Item {
                id: inputs
                objectName: "inputs_content"
                readonly property real column_width: Math.max(0, (width - 12) / 2)
                // The left column: the axes, then each hat, 8 px apart.
                readonly property real hats_top: axes_place.item ? axes_place.item.height + 8 : 0
                readonly property real left_height: page.counts.hats > 0
                    ? hats_top + 120 * page.counts.hats - 8
                    : axes_place.item ? axes_place.item.height : 0
                readonly property real content_height: Math.max(left_height, buttons_place.item
                                                                ? buttons_place.item.height : 0)
                // The sections sit at the top; below them the view's own background shows.
                width: inputs_scroll.availableWidth
                height: content_height

                Item {
                    id: left_column
                    objectName: "left_column"
                    width: inputs.column_width
                    height: inputs.left_height

                    Loader {
                        id: axes_place
                        objectName: "axes_section_place"
                        active: page.counts.axes > 0
                        visible: active
                        width: left_column.width
                        sourceComponent: Section {
                            id: axes_section
                            objectName: "axes_section"
                            width: left_column.width
                            title: UiText.t["Axes"]
                            row_count: page.counts.axes
                            Repeater {
                                model: axes_section.row_count
                                delegate: InputRow {
                                    required property int index
                                    objectName: "axis_row_" + index
                                    code: 60 + index
                                    x: 4
                                    y: 20 + 22 * index
                                    width: axes_section.width - 8
                                    label: String(index + 1)
                                    is_axis: true
                                    axis_value: page.view.at(page.view.pad_axis_values, index, 0)
                                    kind: page.view.axis_kind_name(
                                              page.view.at(page.view.pad_axis_kinds, index, 0))
                                }
                            }
                        }
                    }
                    Repeater {
                        objectName: "hat_sections"
                        model: page.counts.hats
                        delegate: Section {
                            id: hat_section
                            required property int index
                            readonly property int hat: index
                            objectName: "hat_section_" + hat
                            y: inputs.hats_top + 120 * hat
                            width: left_column.width
                            title: UiText.fill(UiText.t["Hat {}"], String(hat + 1))
                            row_count: 4
                            Repeater {
                                model: 4
                                delegate: InputRow {
                                    required property int index
                                    objectName: "hat_row_" + hat_section.hat + "_" + index
                                    code: 52 + 4 * hat_section.hat + index
                                    x: 4
                                    y: 20 + 22 * index
                                    width: hat_section.width - 8
                                    glyph: page.view.control_glyph(code)
                                    held: !!page.view.at(page.view.pad_held, code, false)
                                }
                            }
                        }
                    }
                }

                Loader {
                    id: buttons_place
                    objectName: "buttons_section_place"
                    active: page.counts.buttons > 0
                    visible: active
                    x: inputs.column_width + 12
                    width: inputs.column_width
                    sourceComponent: Section {
                        id: buttons_section
                        objectName: "buttons_section"
                        readonly property int columns: page.counts.columns
                        readonly property int rows: page.view.button_rows
                        readonly property real column_width:
                            (width - 8 - 4 * (columns - 1)) / columns
                        width: inputs.column_width
                        title: UiText.t["Buttons"]
                        row_count: rows
                        Repeater {
                            model: buttons_section.columns
                            delegate: Item {
                                id: button_column
                                required property int index
                                readonly property int column: index
                                objectName: "button_column_" + column
                                x: 4 + column * (buttons_section.column_width + 4)
                                y: 20
                                width: buttons_section.column_width
                                height: 22 * buttons_section.rows
                                Repeater {
                                    model: page.counts.column_rows[button_column.column]
                                    delegate: InputRow {
                                        required property int index
                                        readonly property int button: index
                                                                      + button_column.column
                                                                        * buttons_section.rows
                                        objectName: "button_row_" + button
                                        code: 20 + button
                                        x: 0
                                        y: 22 * index
                                        width: button_column.width
                                        label: String(button + 1)
                                        held: !!page.view.at(page.view.pad_held, code, false)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
