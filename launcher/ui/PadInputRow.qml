// One line of the raw joystick inputs page: the input's number or glyph, for an axis its live
// bar and kind, and the action bound to it ("—" dimmed when none). The host gives every text and
// state and answers its two callbacks: a click (only while editable) and the pointer coming onto
// or leaving the row, with the row's top-left corner in the window.
import QtQuick
import QtQuick.Layouts

Rectangle {
    id: row
    required property var view  // for the theme colours
    property string label: ""
    property url glyph: ""
    property bool is_axis: false
    property real axis_value: 0
    property string kind: ""
    property string binding_text: ""
    property bool editable: false
    property bool held: false
    // The row passes itself as element, so that a tip it raised goes when it is destroyed under
    // the pointer (it then reports no leave).
    signal clicked()
    signal hover_changed(bool hovered, real x, real y, real height, Item element)

    readonly property bool hovered: area.containsMouse
    function accent(alpha) {
        const c = view.theme_accent
        return Qt.rgba(c.r, c.g, c.b, alpha)
    }

    height: 22
    implicitHeight: 22
    implicitWidth: cells.implicitWidth + 12
    Layout.minimumHeight: 22
    Layout.maximumHeight: 22
    radius: 4
    border.width: 0
    color: held ? accent(0.35) : editable && area.containsMouse ? accent(0.15) : "transparent"

    RowLayout {
        id: cells
        x: 6
        width: row.width - 12
        height: 22
        spacing: 6

        Loader {
            objectName: row.objectName + "_label_place"
            active: row.label !== ""
            visible: active
            Layout.preferredWidth: Math.max(15, item ? item.implicitWidth : 0)
            Layout.minimumWidth: Layout.preferredWidth
            Layout.fillHeight: true
            sourceComponent: Text {
                objectName: row.objectName + "_label"
                anchors.fill: parent
                text: row.label
                font.pixelSize: 12
                font.weight: 600
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
                color: row.view.theme_text
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        Loader {
            objectName: row.objectName + "_glyph_place"
            active: row.glyph.toString() !== ""
            visible: active
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
            Layout.alignment: Qt.AlignTop
            sourceComponent: Image {
                objectName: row.objectName + "_glyph"
                anchors.fill: parent
                source: row.glyph
                sourceSize: Qt.size(36, 36)
                fillMode: Image.PreserveAspectFit
                smooth: true
                Accessible.role: Accessible.Graphic
            }
        }
        Loader {
            objectName: row.objectName + "_bar_place"
            active: row.is_axis
            visible: active
            Layout.preferredWidth: 52
            Layout.minimumWidth: 52
            Layout.maximumWidth: 52
            Layout.fillHeight: true
            sourceComponent: Item {
                AxisBar {
                    objectName: row.objectName + "_bar"
                    view: row.view
                    x: 0
                    y: 6
                    value: row.axis_value
                }
            }
        }
        Loader {
            objectName: row.objectName + "_kind_place"
            active: row.kind !== ""
            visible: active
            Layout.fillHeight: true
            sourceComponent: Text {
                objectName: row.objectName + "_kind"
                anchors.fill: parent
                text: row.kind
                font.pixelSize: 12
                font.weight: 600
                verticalAlignment: Text.AlignVCenter
                color: row.view.theme_text
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        Text {
            id: action
            objectName: row.objectName + "_action"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: 0
            text: row.binding_text !== "" ? row.binding_text : "\u2014"
            opacity: row.binding_text === "" ? 0.45 : 1.0
            font.pixelSize: 12
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            color: row.view.theme_text
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    MouseArea {
        id: area
        objectName: row.objectName + "_touch"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: row.editable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: if (row.editable) row.clicked()
        onContainsMouseChanged: {
            const at = mapToItem(null, 0, 0)
            row.hover_changed(containsMouse, at.x, at.y, 22, row)
        }
    }
}
