// The Steam Deck diagram: the device's top edge, face and back as line drawings in a middle
// column, ten binding boxes around them with leaders to their controls, and markers on the face
// and back drawings that light while their control is held. It keeps no state: what it shows
// comes from its four inputs, and clicks on a row go straight out.
import QtQuick
import Zv1.Launcher
import "deck_support.js" as DeckSupport
import "theme.js" as Theme

Item {
    id: deck
    property bool interactive: false
    property var held: null
    property var binding_text: function (code) { return "" }
    signal row_clicked(int code, string caption)

    readonly property bool dark_scheme: Theme.dark(palette)
    readonly property color text_colour: Theme.text_colour(dark_scheme)
    readonly property color accent: Theme.accent_colour(dark_scheme)
    readonly property color lit: DeckSupport.with_alpha(accent, 0.4)
    // The drawings are white line art; the light scheme's text colour has its own copy.
    readonly property string art: "qrc:/zv1/launcher/glyphs/"
    readonly property string art_suffix: dark_scheme ? ".svg" : "_light.svg"

    readonly property real outline_width: Math.min(width * 0.43, 390)
    readonly property real column_width: (width - outline_width - 24) / 2
    readonly property real face_x: (width - outline_width) / 2
    readonly property real top_width: Math.min(outline_width - 48, 216)
    readonly property real top_height: top_width * 271 / 1060
    readonly property real top_x: (width - top_width) / 2
    readonly property real face_height: outline_width * 414 / 1024
    readonly property real back_width: Math.min(outline_width - 40, 248)
    readonly property real back_height: back_width * 429 / 1060
    readonly property real back_x: (width - back_width) / 2
    readonly property real face_y: Math.max(view_box.y + view_box.height,
                                            view_box.y + menu_box.height) + 8
    readonly property real back_y: Math.max(height - back_height, face_y + face_height + 8)
    readonly property real min_height: Math.max(
        face_y + face_height + 8 + back_height,
        dpad_box.y + dpad_box.height + 6 + right_rear_box.height,
        buttons_box.y + buttons_box.height + 6 + left_rear_box.height)

    function row(code, label) {
        return {code: code, label: label}
    }

    component Box: DeckBindings {
        width: deck.column_width
        height: Math.max(preferred_height, 0)
        held: deck.held
        interactive: deck.interactive
        binding_text: function (code) { return deck.binding_text(code) }
        onRow_clicked: (code, caption) => deck.row_clicked(code, caption)
    }
    component Caption: Item {
        id: caption
        property alias text: caption_text.text
        height: Math.max(caption_text.implicitHeight, 0)
        opacity: 0.65
        Text {
            id: caption_text
            width: caption.width
            font.pixelSize: 11
            color: deck.text_colour
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignTop
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
    // Face buttons and rear buttons: a tint centred on the control with its caption.
    component ButtonMarker: Rectangle {
        id: marker
        required property var modelData
        property real font_size: 7
        property bool bold: false
        border.width: 0
        color: DeckSupport.held_at(deck.held, modelData.code) ? deck.lit : "transparent"
        Text {
            x: (marker.width - width) / 2
            y: (marker.height - height) / 2
            text: marker.modelData.label
            font.pixelSize: marker.font_size
            font.weight: marker.bold ? 700 : Font.Normal
            color: deck.text_colour
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Image {
        objectName: "deck_top_drawing"
        x: deck.top_x
        y: 0
        width: deck.top_width
        height: deck.top_height
        source: deck.art + "deck_top" + deck.art_suffix
        sourceSize: Qt.size(1060, 271)
        fillMode: Image.Stretch
        smooth: true
        Accessible.role: Accessible.Graphic
    }
    Caption {
        objectName: "deck_top_caption"
        x: deck.top_x
        y: 0
        width: deck.top_width
        text: UiText.t["Top view"]
    }

    Box {
        id: left_shoulder_box
        objectName: "deck_left_shoulder_box"
        title: UiText.t["SteamDeck:Left shoulder buttons"]
        rows: [deck.row(6, "L2"), deck.row(4, "L1")]
        x: 0
        y: 0
        leader_from_right: true
        anchor_x: deck.top_x + 0.076 * deck.top_width
        anchor_y: 0.45 * deck.top_height
    }
    Box {
        id: left_stick_box
        objectName: "deck_left_stick_box"
        title: UiText.t["Left stick"]
        rows: [deck.row(16, "\u2194"), deck.row(17, "\u2191\u2193"), deck.row(10, "L3")]
        x: 0
        y: left_shoulder_box.height + 6
        leader_from_right: true
        leader_y: height - 4
        anchor_x: deck.face_x + 0.1595 * deck.outline_width
        anchor_y: deck.face_y + 0.219 * deck.face_height
    }
    Box {
        id: dpad_box
        objectName: "deck_dpad_box"
        title: UiText.t["D-pad"]
        rows: [deck.row(12, "\u2191"), deck.row(13, "\u2193"), deck.row(14, "\u2190"),
               deck.row(15, "\u2192")]
        x: 0
        y: left_shoulder_box.height + 6 + left_stick_box.height + 6
        leader_from_right: true
        anchor_x: deck.face_x + 0.03 * deck.outline_width
        anchor_y: deck.face_y + 0.178 * deck.face_height
    }
    Box {
        id: right_shoulder_box
        objectName: "deck_right_shoulder_box"
        title: UiText.t["SteamDeck:Right shoulder buttons"]
        rows: [deck.row(7, "R2"), deck.row(5, "R1")]
        x: deck.width - deck.column_width
        y: 0
        anchor_x: deck.top_x + 0.924 * deck.top_width
        anchor_y: 0.45 * deck.top_height
    }
    Box {
        id: right_stick_box
        objectName: "deck_right_stick_box"
        title: UiText.t["Right stick"]
        rows: [deck.row(18, "\u2194"), deck.row(19, "\u2191\u2193"), deck.row(11, "R3")]
        x: deck.width - deck.column_width
        y: right_shoulder_box.height + 6
        leader_y: height - 4
        anchor_x: deck.face_x + 0.8398 * deck.outline_width
        anchor_y: deck.face_y + 0.219 * deck.face_height
    }
    Box {
        id: buttons_box
        objectName: "deck_buttons_box"
        title: UiText.t["Buttons"]
        rows: [deck.row(3, "Y"), deck.row(2, "X"), deck.row(1, "B"), deck.row(0, "A")]
        x: deck.width - deck.column_width
        y: right_shoulder_box.height + 6 + right_stick_box.height + 6
        anchor_x: deck.face_x + 0.982 * deck.outline_width
        anchor_y: deck.face_y + 0.1793 * deck.face_height
    }
    Box {
        id: view_box
        objectName: "deck_view_box"
        rows: [deck.row(8, UiText.t["View"])]
        x: deck.face_x
        y: deck.top_height + 4
        width: (deck.outline_width - 8) / 2
        label_width: 42
        leader_from_bottom: true
        anchor_x: deck.face_x + 0.127 * deck.outline_width
        anchor_y: deck.face_y + 0.069 * deck.face_height
    }
    Box {
        id: menu_box
        objectName: "deck_menu_box"
        rows: [deck.row(9, UiText.t["Menu"])]
        x: deck.face_x + (deck.outline_width + 8) / 2
        y: deck.top_height + 4
        width: (deck.outline_width - 8) / 2
        label_width: 42
        leader_from_bottom: true
        anchor_x: deck.face_x + 0.873 * deck.outline_width
        anchor_y: deck.face_y + 0.069 * deck.face_height
    }

    Item {
        objectName: "deck_face_frame"
        x: deck.face_x
        y: deck.face_y
        width: deck.outline_width
        height: deck.face_height

        Image {
            objectName: "deck_face_drawing"
            anchors.fill: parent
            source: deck.art + "deck_face" + deck.art_suffix
            sourceSize: Qt.size(1024, 414)
            fillMode: Image.Stretch
            smooth: true
            Accessible.role: Accessible.Graphic
        }
        Repeater {
            objectName: "deck_face_markers"
            model: [
                {code: 3, label: "Y", x: 0.937, y: 0.1065},
                {code: 0, label: "A", x: 0.937, y: 0.251},
                {code: 2, label: "X", x: 0.9076, y: 0.1793},
                {code: 1, label: "B", x: 0.966, y: 0.1793},
            ]
            delegate: ButtonMarker {
                objectName: "deck_face_marker_" + modelData.label
                x: (modelData.x - 0.015) * deck.outline_width
                y: modelData.y * deck.face_height - 0.015 * deck.outline_width
                width: 0.03 * deck.outline_width
                height: width
                radius: 0.015 * deck.outline_width
            }
        }
        Repeater {
            objectName: "deck_stick_markers"
            model: [
                {axis: 16, click: 10, x: 0.1595},
                {axis: 18, click: 11, x: 0.8398},
            ]
            delegate: Rectangle {
                required property var modelData
                required property int index
                objectName: "deck_stick_marker_" + index
                readonly property int axis: DeckSupport.index_of(modelData.axis)
                x: (modelData.x - 0.038) * deck.outline_width
                y: 0.125 * deck.face_height
                width: 0.076 * deck.outline_width
                height: width
                radius: 0.038 * deck.outline_width
                border.width: 0
                color: DeckSupport.held_at(deck.held, axis) || DeckSupport.held_at(deck.held, axis + 1)
                       || DeckSupport.held_at(deck.held, modelData.click) ? deck.lit : "transparent"
            }
        }
    }

    Item {
        objectName: "deck_back_frame"
        x: deck.back_x
        y: deck.back_y
        width: deck.back_width
        height: deck.back_height

        Image {
            objectName: "deck_back_drawing"
            anchors.fill: parent
            source: deck.art + "deck_back" + deck.art_suffix
            sourceSize: Qt.size(1060, 429)
            fillMode: Image.Stretch
            smooth: true
            Accessible.role: Accessible.Graphic
        }
        Caption {
            objectName: "deck_back_caption"
            x: 0.3 * deck.back_width
            y: 0.25 * deck.back_height
            width: 0.4 * deck.back_width
            text: UiText.t["Rear buttons"]
        }
        Repeater {
            objectName: "deck_back_markers"
            model: [
                {code: 14, label: "R4", x: 0.135, y: 0.515},
                {code: 15, label: "R5", x: 0.135, y: 0.708},
                {code: 12, label: "L4", x: 0.865, y: 0.515},
                {code: 13, label: "L5", x: 0.865, y: 0.708},
            ]
            delegate: ButtonMarker {
                objectName: "deck_back_marker_" + modelData.label
                x: (modelData.x - 0.033) * deck.back_width
                y: (modelData.y - 0.08) * deck.back_height
                width: 0.066 * deck.back_width
                height: 0.16 * deck.back_height
                radius: 3
                font_size: 8
                bold: true
            }
        }
    }

    Box {
        id: right_rear_box
        objectName: "deck_right_rear_box"
        title: UiText.t["Right rear / D-pad"]
        rows: [deck.row(14, "R4 / \u2190"), deck.row(15, "R5 / \u2192")]
        x: 0
        y: Math.max(deck.back_y + (deck.back_height - height) / 2, dpad_box.y + dpad_box.height + 6)
        label_width: 42
        leader_from_right: true
        anchor_x: deck.back_x + 0.102 * deck.back_width
        anchor_y: deck.back_y + 0.6115 * deck.back_height
    }
    Box {
        id: left_rear_box
        objectName: "deck_left_rear_box"
        title: UiText.t["Left rear / D-pad"]
        rows: [deck.row(12, "L4 / \u2191"), deck.row(13, "L5 / \u2193")]
        x: deck.width - deck.column_width
        y: Math.max(deck.back_y + (deck.back_height - height) / 2,
                    buttons_box.y + buttons_box.height + 6)
        label_width: 42
        anchor_x: deck.back_x + 0.898 * deck.back_width
        anchor_y: deck.back_y + 0.6115 * deck.back_height
    }
}
