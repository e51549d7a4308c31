// The Steam Controller diagram: the controller's outline centred and scaled with the view's width,
// markers under it over the trackpads, the stick and the shoulder buttons, the button badges over
// it, and ten binding boxes (Back and Start above it, four down each side) with leaders to their
// controls. It keeps no state: what it shows comes from its four inputs, and clicks on a row go
// straight out.
import QtQuick
import Zv1.Launcher
import "deck_support.js" as DeckSupport
import "theme.js" as Theme

Item {
    id: pad
    property bool interactive: false
    property var held: null
    property var binding_text: function (code) { return "" }
    signal row_clicked(int code, string caption)

    readonly property bool dark_scheme: Theme.dark(palette)
    readonly property color accent: Theme.accent_colour(dark_scheme)
    readonly property color lit: DeckSupport.with_alpha(accent, 0.4)

    // The product is rounded to single precision before the cap, as the layout always did.
    readonly property real outline_width: Math.min(Math.fround(width * 0.43), 390)
    readonly property real outline_height: outline_width * 345 / 446
    readonly property real unit: outline_width / 446
    readonly property real outline_x: (width - outline_width) * 0.5
    readonly property real outline_y: Math.max(back_box.height, start_box.height) + 8
    readonly property real column_width: (width - outline_width - 24) * 0.5
    readonly property real min_height: Math.max(outline_y + outline_height,
                                                left_grip_box.y + left_grip_box.height,
                                                right_grip_box.y + right_grip_box.height)

    function at_x(x) {
        return outline_x + unit * x
    }
    function at_y(y) {
        return outline_y + unit * y
    }
    function row(code, label) {
        return {code: code, label: label}
    }
    function lit_by(code) {
        return DeckSupport.held_at(held, code)
    }

    component Box: DeckBindings {
        width: pad.column_width
        height: Math.max(preferred_height, 0)
        held: pad.held
        interactive: pad.interactive
        binding_text: function (code) { return pad.binding_text(code) }
        onRow_clicked: (code, caption) => pad.row_clicked(code, caption)
    }

    Box {
        id: back_box
        objectName: "controller_back_box"
        rows: [pad.row(8, "Back")]
        x: pad.outline_x
        y: 0
        width: (pad.outline_width - 8) * 0.5
        label_width: 42
        leader_from_bottom: true
        anchor_x: pad.at_x(185.9)
        anchor_y: pad.at_y(104.7)
    }
    Box {
        id: start_box
        objectName: "controller_start_box"
        rows: [pad.row(9, "Start")]
        x: pad.outline_x + pad.outline_width - (pad.outline_width - 8) * 0.5
        y: 0
        width: (pad.outline_width - 8) * 0.5
        label_width: 42
        leader_from_bottom: true
        anchor_x: pad.at_x(262)
        anchor_y: pad.at_y(104.7)
    }

    Item {
        objectName: "controller_outline_frame"
        x: pad.outline_x
        y: pad.outline_y
        width: pad.outline_width
        height: pad.outline_height

        Repeater {
            objectName: "controller_area_markers"
            // The only list computed: its on fields follow held.
            model: [
                {on: pad.lit_by(12) || pad.lit_by(13) || pad.lit_by(14) || pad.lit_by(15),
                 size: 117, x: 42, y: 47},
                {on: pad.lit_by(18) || pad.lit_by(19) || pad.lit_by(11), size: 118, x: 289, y: 47},
                {on: pad.lit_by(16) || pad.lit_by(17) || pad.lit_by(10), size: 72, x: 135, y: 139},
            ]
            delegate: Rectangle {
                required property var modelData
                required property int index
                objectName: "controller_area_marker_" + index
                x: modelData.x * pad.unit
                y: modelData.y * pad.unit
                width: modelData.size * pad.unit
                height: width
                radius: height / 2
                border.width: 0
                color: modelData.on ? pad.lit : "transparent"
            }
        }
        Repeater {
            objectName: "controller_shoulder_markers"
            model: [
                {code: 6, h: 9, w: 72, x: 58, y: 3},
                {code: 4, h: 16, w: 88, x: 54, y: 12},
                {code: 7, h: 9, w: 72, x: 315, y: 3},
                {code: 5, h: 16, w: 90, x: 301, y: 12},
            ]
            delegate: Rectangle {
                required property var modelData
                objectName: "controller_shoulder_marker_" + modelData.code
                x: modelData.x * pad.unit
                y: modelData.y * pad.unit
                width: modelData.w * pad.unit
                height: modelData.h * pad.unit
                radius: 3
                border.width: 0
                color: pad.lit_by(modelData.code) ? pad.lit : "transparent"
            }
        }
        Image {
            objectName: "controller_outline"
            anchors.fill: parent
            source: Theme.glyph_source("steam_controller.svg", pad.dark_scheme)
            sourceSize: Qt.size(446 * 2, 345 * 2)
            fillMode: Image.Stretch
            smooth: true
            Accessible.role: Accessible.Graphic
        }
        Repeater {
            objectName: "controller_badges"
            model: [
                {code: 0, image: "A.svg", w: 26, h: 26, x: 265.5, y: 188.2},
                {code: 1, image: "B.svg", w: 26, h: 26, x: 291.5, y: 162},
                {code: 2, image: "X.svg", w: 26, h: 26, x: 239.5, y: 162},
                {code: 3, image: "Y.svg", w: 26, h: 26, x: 265.5, y: 136.2},
                {code: 8, image: "BACK.svg", w: 31.3, h: 18.8, x: 170.2, y: 95.3},
                {code: 9, image: "START.svg", w: 31.3, h: 18.8, x: 246.3, y: 95.3},
                {code: -1, image: "steam_center.svg", w: 36.6, h: 36.6, x: 205.2, y: 80.3},
                {code: 14, image: "steam_grip_left.svg", w: 49, h: 32, x: 35.5, y: 284},
                {code: 15, image: "steam_grip_right.svg", w: 49, h: 32, x: 361.5, y: 284},
            ]
            delegate: Rectangle {
                required property var modelData
                required property int index
                objectName: "controller_badge_" + index
                x: modelData.x * pad.unit
                y: modelData.y * pad.unit
                width: modelData.w * pad.unit
                height: modelData.h * pad.unit
                radius: Math.min(width, height) / 2
                border.width: 0
                color: modelData.code >= 0 && pad.lit_by(modelData.code) ? pad.lit : "transparent"
                Image {
                    width: parent.width
                    height: parent.height
                    source: Theme.glyph_source(parent.modelData.image, pad.dark_scheme)
                    sourceSize: Qt.size(parent.modelData.w * 4, parent.modelData.h * 4)
                    fillMode: Image.PreserveAspectFit
                    horizontalAlignment: Image.AlignHCenter
                    verticalAlignment: Image.AlignVCenter
                    smooth: true
                    Accessible.role: Accessible.Graphic
                }
            }
        }
    }

    Box {
        id: left_shoulder_box
        objectName: "controller_left_shoulder_box"
        title: UiText.t["SteamController:Left shoulder buttons"]
        rows: [pad.row(6, "LT"), pad.row(4, "LB")]
        x: 0
        y: 0
        leader_from_right: true
        anchor_x: pad.at_x(98)
        anchor_y: pad.at_y(14)
    }
    Box {
        id: left_pad_box
        objectName: "controller_left_pad_box"
        title: UiText.t["Left pad"]
        rows: [pad.row(12, "\u2191"), pad.row(13, "\u2193"), pad.row(14, "\u2190"),
               pad.row(15, "\u2192")]
        x: 0
        y: left_shoulder_box.height + 6
        leader_from_right: true
        anchor_x: pad.at_x(42)
        anchor_y: pad.at_y(106)
    }
    Box {
        id: stick_box
        objectName: "controller_stick_box"
        title: UiText.t["Stick"]
        rows: [pad.row(16, "\u2194"), pad.row(17, "\u2191\u2193"), pad.row(10, "L3")]
        x: 0
        y: left_shoulder_box.height + 6 + left_pad_box.height + 6
        leader_from_right: true
        anchor_x: pad.at_x(135.5)
        anchor_y: pad.at_y(175)
    }
    Box {
        id: left_grip_box
        objectName: "controller_left_grip_box"
        title: UiText.t["Left grip / pad"]
        rows: [pad.row(14, "LG / \u2190")]
        x: 0
        y: Math.max(stick_box.y + stick_box.height + 6, pad.at_y(300) - height * 0.5)
        label_width: 42
        leader_from_right: true
        anchor_x: pad.at_x(35.5)
        anchor_y: pad.at_y(300)
    }
    Box {
        id: right_shoulder_box
        objectName: "controller_right_shoulder_box"
        title: UiText.t["SteamController:Right shoulder buttons"]
        rows: [pad.row(7, "RT"), pad.row(5, "RB")]
        x: pad.width - pad.column_width
        y: 0
        anchor_x: pad.at_x(348)
        anchor_y: pad.at_y(14)
    }
    Box {
        id: right_pad_box
        objectName: "controller_right_pad_box"
        title: UiText.t["Right pad"]
        rows: [pad.row(18, "\u2194"), pad.row(19, "\u2191\u2193"), pad.row(11, "R3")]
        x: pad.width - pad.column_width
        y: right_shoulder_box.height + 6
        anchor_x: pad.at_x(406.7)
        anchor_y: pad.at_y(104)
    }
    Box {
        id: buttons_box
        objectName: "controller_buttons_box"
        title: UiText.t["Buttons"]
        rows: [pad.row(3, "Y"), pad.row(2, "X"), pad.row(1, "B"), pad.row(0, "A")]
        x: pad.width - pad.column_width
        y: right_shoulder_box.height + 6 + right_pad_box.height + 6
        anchor_x: pad.at_x(317.5)
        anchor_y: pad.at_y(175)
    }
    Box {
        id: right_grip_box
        objectName: "controller_right_grip_box"
        title: UiText.t["Right grip / pad"]
        rows: [pad.row(15, "RG / \u2192")]
        x: pad.width - pad.column_width
        y: Math.max(buttons_box.y + buttons_box.height + 6, pad.at_y(300) - height * 0.5)
        label_width: 42
        anchor_x: pad.at_x(410.5)
        anchor_y: pad.at_y(300)
    }
}
