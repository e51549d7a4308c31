// One line of the key and mouse table, 40 px high: a heading band with the section's text, or
// an action row with its caption and hint in the caption column and its bindings cell beside
// it; a faint line along the bottom of either. The row shows the current game's bindings of its
// position, or its defaults where the launcher has supplied none.
import QtQuick

Item {
    id: line
    required property var view
    required property var modelData
    required property int index
    readonly property var row: modelData
    readonly property bool heading: !!row && row.section !== ""
    readonly property real caption_column: view.caption_column(view.width)
    readonly property var bindings: {
        const table = view.controls_game === 1 ? view.nrv_bindings : view.keyboard_bindings
        if (index < view.count_of(table))
            return view.at(table, index, null)
        return row ? row.defaults : null
    }
    objectName: "bindings_row_" + index
    height: 40

    Rectangle {
        anchors.fill: parent
        color: line.heading ? line.view.theme_background : "transparent"
    }
    Text {
        objectName: "row_heading"
        visible: line.heading
        x: 14
        height: 40
        text: line.row ? line.row.section : ""
        font.pixelSize: 13
        font.weight: Font.Bold
        verticalAlignment: Text.AlignVCenter
        color: line.view.theme_text
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Item {
        id: caption_area
        objectName: "row_caption_area"
        visible: !line.heading
        x: 14
        width: line.caption_column - 28
        height: 40

        // The hint keeps its width; the caption gives way and ends in an ellipsis.
        Text {
            id: caption
            objectName: "row_caption"
            width: Math.max(0, Math.min(implicitWidth, caption_area.width
                                        - (hint.visible ? hint.implicitWidth + 8 : 0)))
            height: 40
            text: line.row ? line.row.caption : ""
            font.pixelSize: 13
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            color: line.view.theme_text
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            id: hint
            objectName: "row_hint"
            visible: !!line.row && line.row.hint !== ""
            x: caption.width + 8
            height: 40
            text: line.row ? line.row.hint : ""
            font.pixelSize: 12
            verticalAlignment: Text.AlignVCenter
            color: line.view.theme_text
            opacity: 0.6
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
    BindingsCell {
        objectName: "bindings_cell"
        visible: !line.heading
        view: line.view
        x: line.caption_column
        y: 5
        width: line.width - line.caption_column - 14
        row_entry: line.row
        row_index: line.index
        bindings: line.bindings
    }
    Rectangle {
        y: 39
        width: line.width
        height: 1
        color: line.view.theme_border
        opacity: 0.6
    }
}
