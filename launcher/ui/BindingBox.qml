// A callout box of the controller diagram: a title over one row per control of an area of the
// pad, each with the control's glyph, an optional caption and the action it is bound to. What the
// rows say, which are held and what a click or hover does all come from the host's callbacks.
import QtQuick

Rectangle {
    id: box
    required property var view  // for the theme colours
    property string title: ""
    property var rows: []
    property bool editable: false
    property real anchor_y: y + height / 2
    // The host's callbacks. binding_text and is_held are read inside bindings, so a row follows
    // whatever the host's answer depends on. row_hover_changed also gets the row, so that a tip
    // of a row that goes away with it can go too.
    property var binding_text: function(control) { return "" }
    property var is_held: function(control) { return false }
    property var row_clicked: function(row) {}
    property var row_hover_changed: function(control, hovered, x, y, h, element) {}

    function accent(alpha) {
        const c = view.theme_accent
        return Qt.rgba(c.r, c.g, c.b, alpha)
    }
    readonly property int row_count: rows ? rows.length : 0
    width: 236
    height: 24 + 22 * row_count
    implicitWidth: width
    implicitHeight: height
    radius: 6
    color: view.theme_alternate
    border.width: 1
    border.color: view.theme_border

    Text {
        objectName: "box_title"
        x: 10
        y: 4
        text: box.title
        font.pixelSize: 11
        font.weight: 700
        color: box.view.theme_text
        opacity: 0.7
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Repeater {
        model: box.rows
        delegate: Rectangle {
            id: row
            required property var modelData
            required property int index
            objectName: "box_row_" + index
            readonly property string action: box.binding_text(modelData.code)
            readonly property bool held: box.is_held(modelData.code)
            x: 4
            y: 20 + 22 * index
            width: box.width - 8
            height: 22
            radius: 4
            color: held ? box.accent(0.35) : box.editable && area.containsMouse ? box.accent(0.15)
                                                                          : "transparent"

            Image {
                objectName: "row_glyph"
                x: 4
                y: 0
                width: 20
                height: 20
                source: row.modelData.glyph
                fillMode: Image.PreserveAspectFit
                smooth: true
                Accessible.role: Accessible.Graphic
            }
            Text {
                id: label
                objectName: "row_text"
                x: 31
                width: row.width - 35
                height: 22
                text: (row.modelData.caption !== "" ? row.modelData.caption + ": " : "")
                      + (row.action !== "" ? row.action : "\u2014")
                opacity: row.action === "" ? 0.45 : 1.0
                font.pixelSize: 12
                color: box.view.theme_text
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            MouseArea {
                id: area
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: box.editable ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: if (box.editable) box.row_clicked(row.modelData)
                onContainsMouseChanged: {
                    const at = label.mapToItem(null, 0, 0)
                    box.row_hover_changed(row.modelData.code, containsMouse, at.x, at.y, 22, row)
                }
            }
        }
    }
}
