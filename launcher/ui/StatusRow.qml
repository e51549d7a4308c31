// The status row of the "Game installation" group: a mark and the window's status text, both
// top-aligned, orange for a folder that cannot be used and red after a failed folder picker.
import QtQuick

Item {
    id: row
    required property var launcher
    objectName: "StatusRow"
    readonly property color colour: launcher.picker_error ? "#b3261e" : "#b45f06"

    implicitHeight: Math.max(mark.implicitHeight, detail.implicitHeight)

    Text {
        id: mark
        objectName: "status_mark"
        text: row.launcher.picker_error ? "!" : "●"
        color: row.colour
        font.pixelSize: 14
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Text {
        id: detail
        objectName: "status_detail"
        x: mark.width + 8
        width: Math.max(0, row.width - mark.width - 8)
        wrapMode: Text.WordWrap
        color: row.colour
        text: row.launcher.status_text
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
