// A binding box of the Steam diagrams: an optional title over one row per physical control (its
// caption and the action bound to it) and a leader from one edge of the box to the control on the
// picture, ending in a dot. Rows light while their control is held and, when the box is
// interactive, under the pointer; a click is reported with the title and the row's caption.
import QtQuick
import "deck_support.js" as DeckSupport
import "theme.js" as Theme

Rectangle {
    id: box
    property string title: ""
    property var rows: []
    property var held: null
    property bool interactive: false
    property real label_width: 24
    property real anchor_x: 0
    property real anchor_y: 0
    property bool leader_from_bottom: false
    property bool leader_from_right: false
    property real leader_y: height * 0.5
    // The parent's answer, read inside each row's binding so that a row follows what it reads.
    property var binding_text: function (code) { return "" }
    signal row_clicked(int code, string caption)

    readonly property bool dark_scheme: Theme.dark(palette)
    readonly property color text_colour: Theme.text_colour(dark_scheme)
    readonly property color accent: Theme.accent_colour(dark_scheme)
    readonly property real inner_width: width - 16
    readonly property real anchor_local_x: anchor_x - x
    readonly property real anchor_local_y: anchor_y - y
    readonly property real leader_start_x: leader_from_bottom ? anchor_local_x
                                                              : leader_from_right ? width : 0
    readonly property real leader_start_y: leader_from_bottom ? height : leader_y
    // The title counts with the height it wraps to at the inner width: counted as one line, a
    // wrapping title pushed the last row out of the box.
    readonly property real preferred_height: content.visible_cells === 0
        ? 8 : 8 + content.implicitHeight

    implicitHeight: preferred_height
    radius: 6
    color: Theme.alternate_colour(dark_scheme)
    border.width: 1
    border.color: Theme.border_colour(dark_scheme)

    // Painted over the panel and under the content; it does not clip, so the leader reaches the
    // control outside the box.
    Item {
        objectName: "leader"
        width: box.width
        height: box.height
        readonly property color ink: DeckSupport.with_alpha(box.text_colour, 0.55)
        Rectangle {
            objectName: "leader_h"
            x: Math.min(box.anchor_local_x, box.leader_start_x)
            y: box.leader_start_y - 0.5
            width: Math.abs(box.anchor_local_x - box.leader_start_x)
            height: 1
            color: parent.ink
        }
        Rectangle {
            objectName: "leader_v"
            x: box.anchor_local_x - 0.5
            y: Math.min(box.anchor_local_y, box.leader_start_y)
            width: 1
            height: Math.abs(box.anchor_local_y - box.leader_start_y)
            color: parent.ink
        }
        Rectangle {
            objectName: "leader_dot"
            x: box.anchor_local_x - 3
            y: box.anchor_local_y - 3
            width: 6
            height: 6
            radius: 3
            border.width: 0
            color: parent.ink
        }
    }

    Column {
        id: content
        objectName: "content"
        readonly property int visible_cells: (box.title !== "" ? 1 : 0) + row_repeater.count
        x: 8
        y: 4
        width: box.inner_width
        spacing: 2

        Loader {
            objectName: "title_place"
            active: box.title !== ""
            visible: active
            width: box.inner_width
            sourceComponent: Text {
                objectName: "box_title"
                width: box.inner_width
                text: box.title
                opacity: 0.65
                font.pixelSize: 11
                font.weight: 700
                color: box.text_colour
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignLeft
                verticalAlignment: Text.AlignTop
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        Repeater {
            id: row_repeater
            model: box.rows
            delegate: Rectangle {
                id: row
                required property var modelData
                required property int index
                objectName: box.objectName + "_row_" + index
                readonly property int code: modelData.code
                readonly property string label: modelData.label
                readonly property string action: box.binding_text(code)
                readonly property bool held: DeckSupport.held_at(box.held, code)
                readonly property bool hovered: box.interactive && area.containsMouse
                width: box.inner_width
                height: Math.max(action_text.implicitHeight + 4, 18)
                radius: 3
                border.width: 0
                color: held ? DeckSupport.with_alpha(box.accent, 0.25)
                            : hovered ? DeckSupport.with_alpha(box.accent, 0.12) : "transparent"

                Text {
                    objectName: "row_label"
                    width: box.label_width
                    height: row.height
                    text: row.label
                    font.pixelSize: 11
                    font.weight: 700
                    color: box.text_colour
                    horizontalAlignment: Text.AlignLeft
                    verticalAlignment: Text.AlignVCenter
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Text {
                    id: action_text
                    objectName: "row_action"
                    x: box.label_width + 5
                    y: 2
                    width: box.inner_width - (box.label_width + 5)
                    text: row.action !== "" ? row.action : "\u2014"
                    font.pixelSize: 12
                    color: box.text_colour
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignLeft
                    verticalAlignment: Text.AlignTop
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                MouseArea {
                    id: area
                    anchors.fill: parent
                    enabled: box.interactive
                    hoverEnabled: true
                    cursorShape: box.interactive ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: box.row_clicked(row.code, box.title !== "" ? box.title + ", " + row.label
                                                                          : row.label)
                }
            }
        }
    }
}
