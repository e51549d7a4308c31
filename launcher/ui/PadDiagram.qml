// The game-controller page: the controller picture scaled to the page, the six button glyphs on
// it, ten callout boxes around it (four down each side, two at the top) with a leader from each
// box to its control, and the device line in the top left corner.
import QtQuick
import Zv1.Launcher

Item {
    id: diagram
    required property var view

    width: view.width
    height: view.page_height

    readonly property real scale_factor: view.diagram_scale
    readonly property real box_width: view.callout_width
    readonly property real box_gap: view.diagram_gap
    readonly property real top_width: view.clamp(223 * scale_factor - 10, 110, 150)
    readonly property string glyphs: "qrc:/zv1/launcher/glyphs/"
    readonly property color leader_color: view.dark_scheme ? "#8CFFFFFF" : "#8C000000"
    // The height the four boxes of each side take at their least gaps, below the top boxes.
    readonly property real least_height: 36 + 3 * 4 + Math.max(
        lt_box.height + lb_box.height + left_stick_box.height + dpad_box.height,
        rt_box.height + rb_box.height + buttons_box.height + right_stick_box.height)

    function row(control, glyph, caption) {
        return {code: control, glyph: view.glyph_source(glyph), caption: caption}
    }
    // A control's tip id: its pad code, 20 and 21 for the whole sticks.
    function tip_id(control) {
        const pad = view.control_code(control)
        return pad >= 0 ? pad : (control === 2 ? 20 : 21)
    }
    function hover(control, hovered, x, y, h, element) {
        view.hover_tip(tip_id(control), hovered && view.custom_note !== "", "", view.custom_note,
                       x, y, h, element)
    }

    // The device line: a chooser of the two slots, or the one device's name.
    Loader {
        objectName: "device_chooser_place"
        active: diagram.view.device_count > 1
        sourceComponent: Chooser {
            objectName: "device_chooser"
            width: diagram.view.clamp(diagram.width / 2 - diagram.top_width - 18, 120, 200)
            model: diagram.view.pad_devices
            shown_row: diagram.view.pad_slot
            onChosen: (index) => {
                diagram.view.pad_slot = index
                diagram.view.pad_slot_chosen(index)
            }
        }
    }
    Loader {
        objectName: "device_name_place"
        active: diagram.view.device_count === 1
        x: 2
        y: 6
        sourceComponent: Text {
            objectName: "device_name"
            width: diagram.view.clamp(diagram.width / 2 - diagram.top_width - 18, 120, 200)
            text: diagram.view.device_connected ? (diagram.view.pad_device.name || "")
                                                : UiText.t["Joystick \u2014 not connected"]
            font.pixelSize: 11
            color: diagram.view.theme_text
            opacity: 0.7
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Image {
        objectName: "pad_picture"
        x: diagram.view.diagram_x
        y: 52
        width: 446 * diagram.scale_factor
        height: 345 * diagram.scale_factor
        source: "qrc:/zv1/launcher/glyphs/x360.svg"
        sourceSize: Qt.size(446 * 2, 345 * 2)
        fillMode: Image.Stretch
        smooth: true
        Accessible.role: Accessible.Graphic
    }

    Repeater {
        objectName: "button_glyphs"
        model: [
            {image: "A.svg", x: 319, y: 127.8, w: 25, h: 25},
            {image: "B.svg", x: 349, y: 98.5, w: 25, h: 25},
            {image: "X.svg", x: 289.9, y: 98.5, w: 25, h: 25},
            {image: "Y.svg", x: 319, y: 69.4, w: 25, h: 25},
            {image: "BACK.svg", x: 172.9, y: 103.6, w: 27.9, h: 23.9},
            {image: "START.svg", x: 243.1, y: 103.6, w: 27.9, h: 23.9},
        ]
        delegate: Image {
            required property var modelData
            objectName: "button_glyph"
            x: diagram.view.at_x(modelData.x)
            y: diagram.view.at_y(modelData.y)
            width: modelData.w * diagram.scale_factor
            height: modelData.h * diagram.scale_factor
            source: diagram.glyphs + modelData.image
            fillMode: Image.PreserveAspectFit
            smooth: true
            Accessible.role: Accessible.Graphic
        }
    }

    // Leaders: from the box's edge along its meeting height to the control's x, then to the dot.
    component Leader: Item {
        id: leader
        required property Item box
        required property real px
        required property real py
        // 0: the box's right edge, 1: its left edge, 2: straight down from the box's bottom.
        required property int edge
        readonly property real control_x: diagram.view.at_x(px)
        readonly property real control_y: diagram.view.at_y(py)
        readonly property real edge_x: edge === 0 ? box.width : edge === 1 ? box.x : control_x
        readonly property real edge_y: edge === 2 ? box.height : box.anchor_y
        width: diagram.width
        height: diagram.height

        Rectangle {
            objectName: "leader_h"
            x: Math.min(leader.control_x, leader.edge_x)
            y: leader.edge_y - 0.5
            width: Math.abs(leader.control_x - leader.edge_x)
            height: 1
            color: diagram.leader_color
        }
        Rectangle {
            objectName: "leader_v"
            x: leader.control_x - 0.5
            y: Math.min(leader.control_y, leader.edge_y)
            width: 1
            height: Math.abs(leader.control_y - leader.edge_y)
            color: diagram.leader_color
        }
        Rectangle {
            objectName: "leader_dot"
            x: leader.control_x - 3
            y: leader.control_y - 3
            width: 6
            height: 6
            radius: 3
            border.width: 0
            color: diagram.leader_color
        }
    }
    Leader { objectName: "lt_leader"; box: lt_box; px: 97.9; py: 35; edge: 0 }
    Leader { objectName: "lb_leader"; box: lb_box; px: 75; py: 52; edge: 0 }
    Leader { objectName: "left_stick_leader"; box: left_stick_box; px: 84.6; py: 111.3; edge: 0 }
    Leader { objectName: "dpad_leader"; box: dpad_box; px: 140; py: 180; edge: 0 }
    Leader { objectName: "rt_leader"; box: rt_box; px: 346.7; py: 35; edge: 1 }
    Leader { objectName: "rb_leader"; box: rb_box; px: 370; py: 52; edge: 1 }
    Leader { objectName: "buttons_leader"; box: buttons_box; px: 374; py: 111; edge: 1 }
    Leader { objectName: "right_stick_leader"; box: right_stick_box; px: 309.7; py: 180; edge: 1 }
    Leader { objectName: "back_leader"; box: back_box; px: 186.8; py: 115.5; edge: 2 }
    Leader { objectName: "start_leader"; box: start_box; px: 257; py: 115.5; edge: 2 }

    // The callout boxes; every box binds the same callbacks but for the title it opens the
    // chooser with.
    component CalloutBox: BindingBox {
        id: callout
        property var group: function(row) { return callout.title }
        view: diagram.view
        width: diagram.box_width
        editable: diagram.view.custom_pad
        binding_text: function(control) { return diagram.view.pad_binding(control) }
        is_held: function(control) { return diagram.view.control_held(control) }
        row_clicked: function(row) { diagram.view.choose(row, callout.group(row)) }
        row_hover_changed: function(control, hovered, x, y, h, element) {
            diagram.hover(control, hovered, x, y, h, element)
        }
    }
    CalloutBox {
        id: lt_box
        objectName: "lt_box"
        title: "LT"
        rows: [diagram.row(0, "lt.svg", "")]
        x: 0
        y: 36
    }
    CalloutBox {
        id: lb_box
        objectName: "lb_box"
        title: "LB"
        rows: [diagram.row(1, "LB.svg", "")]
        x: 0
        y: lt_box.y + lt_box.height + diagram.box_gap
    }
    CalloutBox {
        id: left_stick_box
        objectName: "left_stick_box"
        title: UiText.t["Left stick"]
        rows: diagram.view.custom_pad
              ? [diagram.row(18, "STICK.svg", UiText.t["left and right"]),
                 diagram.row(19, "STICK.svg", UiText.t["up and down"]),
                 diagram.row(3, "STICK.svg", UiText.t["click"])]
              : [diagram.row(2, "STICK.svg", UiText.t["move"]),
                 diagram.row(3, "STICK.svg", UiText.t["click"])]
        x: 0
        y: lb_box.y + lb_box.height + diagram.box_gap
    }
    CalloutBox {
        id: dpad_box
        objectName: "dpad_box"
        title: UiText.t["D-pad"]
        rows: [diagram.row(4, "UP.svg", ""), diagram.row(5, "DOWN.svg", ""),
               diagram.row(6, "DPAD_LEFT.svg", ""), diagram.row(7, "DPAD_RIGHT.svg", "")]
        x: 0
        y: left_stick_box.y + left_stick_box.height + diagram.box_gap
    }
    CalloutBox {
        id: rt_box
        objectName: "rt_box"
        title: "RT"
        rows: [diagram.row(8, "rt.svg", "")]
        x: diagram.width - diagram.box_width
        y: 36
    }
    CalloutBox {
        id: rb_box
        objectName: "rb_box"
        title: "RB"
        rows: [diagram.row(9, "RB.svg", "")]
        x: diagram.width - diagram.box_width
        y: rt_box.y + rt_box.height + diagram.box_gap
    }
    CalloutBox {
        id: buttons_box
        objectName: "buttons_box"
        title: UiText.t["Buttons"]
        rows: [diagram.row(10, "Y.svg", ""), diagram.row(11, "X.svg", ""),
               diagram.row(12, "B.svg", ""), diagram.row(13, "A.svg", "")]
        // The letter of the clicked button titles the chooser.
        group: function(row) { return row.code === 10 ? "Y" : row.code === 12 ? "B" : row.code === 11 ? "X" : "A" }
        anchor_y: diagram.view.at_y(111)
        x: diagram.width - diagram.box_width
        y: rb_box.y + rb_box.height + diagram.box_gap
    }
    CalloutBox {
        id: right_stick_box
        objectName: "right_stick_box"
        title: UiText.t["Right stick"]
        rows: diagram.view.custom_pad
              ? [diagram.row(20, "STICK.svg", UiText.t["left and right"]),
                 diagram.row(21, "STICK.svg", UiText.t["up and down"]),
                 diagram.row(15, "STICK.svg", UiText.t["click"])]
              : [diagram.row(14, "STICK.svg", UiText.t["move"]),
                 diagram.row(15, "STICK.svg", UiText.t["click"])]
        x: diagram.width - diagram.box_width
        y: buttons_box.y + buttons_box.height + diagram.box_gap
    }
    CalloutBox {
        id: back_box
        objectName: "back_box"
        title: "Back"
        rows: [diagram.row(16, "BACK.svg", "")]
        x: diagram.width / 2 - 6 - diagram.top_width
        y: 0
        width: diagram.top_width
    }
    CalloutBox {
        id: start_box
        objectName: "start_box"
        title: "Start"
        rows: [diagram.row(17, "START.svg", "")]
        x: diagram.width / 2 + 6
        y: 0
        width: diagram.top_width
    }
}
