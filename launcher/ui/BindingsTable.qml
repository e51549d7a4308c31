// The key and mouse table of the game being configured: a framed box with the headings "Game
// input" and "Key or mouse" above a list of one 40 px row per table row. The list makes only the
// rows in sight, scrolls with the wheel and its scroll bar, and keeps its offset in the view's
// table_scroll_y (0 at the top, negative further down), which the view resets.
import QtQuick
import QtQuick.Controls
import Zv1.Launcher

Item {
    id: table
    required property var view
    readonly property real frame_height: Math.max(height, 0)
    readonly property real list_height: frame_height - 34
    readonly property real column_x: view.caption_column(width)
    readonly property var rows: view.controls_game === 1 ? view.nrv_rows : view.keyboard_rows
    // How far the list can scroll down.
    readonly property real scroll_range: Math.max(0, list.contentHeight - Math.max(0, list_height))

    function scroll_to(offset) {
        view.table_scroll_y = Math.max(-scroll_range, Math.min(0, offset))
    }

    Rectangle {
        objectName: "bindings_table_frame"
        width: table.width
        height: table.frame_height
        color: table.view.theme_alternate
        border.width: 1
        border.color: table.view.theme_border
        radius: 6
    }
    // Everything inside the frame's border.
    Item {
        x: 1
        y: 1
        width: Math.max(0, table.width - 2)
        height: Math.max(0, table.frame_height - 2)
        clip: true

        Text {
            objectName: "game_input_heading"
            x: 14 - 1
            y: -1
            height: 32
            text: UiText.t["Game input"]
            font.pixelSize: 12
            font.weight: Font.Bold
            verticalAlignment: Text.AlignVCenter
            color: table.view.theme_text
            opacity: 0.7
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            objectName: "key_or_mouse_heading"
            x: table.column_x - 1
            y: -1
            height: 32
            text: UiText.t["Key or mouse"]
            font.pixelSize: 12
            font.weight: Font.Bold
            verticalAlignment: Text.AlignVCenter
            color: table.view.theme_text
            opacity: 0.7
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Rectangle {
            x: -1
            y: 32 - 1
            width: table.width
            height: 1
            color: table.view.theme_border
        }
        ListView {
            id: list
            objectName: "bindings_list"
            x: -1
            y: 33 - 1
            width: table.width
            height: Math.max(0, table.list_height)
            // Rows scrolled above the list would otherwise be drawn over the headings, and take
            // the clicks there.
            clip: true
            model: table.rows
            // Scrolled by the wheel and the bar only: a drag on a row does not move the list.
            interactive: false
            boundsBehavior: Flickable.StopAtBounds
            cacheBuffer: 0
            Accessible.role: Accessible.List
            delegate: BindingsRow {
                view: table.view
                width: list.width
            }
            // The view's offset leads: only a drag of the bar's thumb moves the list itself. Any
            // other move is the list's own, as a new table of the same game (the language
            // changed) puts it back at its top, and the offset is given back to it.
            onContentYChanged: {
                if (scroll_bar.pressed)
                    table.scroll_to(-contentY)
                else if (-contentY !== table.view.table_scroll_y)
                    contentY = -table.view.table_scroll_y
            }
            onContentHeightChanged: table.scroll_to(table.view.table_scroll_y)
            onHeightChanged: table.scroll_to(table.view.table_scroll_y)
            Component.onCompleted: contentY = -table.view.table_scroll_y

            ScrollBar.vertical: TableScrollBar {
                id: scroll_bar
                objectName: "bindings_scroll_bar"
                view: table.view
                needed: list.contentHeight > list.height
                onStep: (pixels) => table.scroll_to(table.view.table_scroll_y + pixels)
            }
            // Three rows of 20 px a wheel notch, as the toolkit's scroll areas move.
            WheelHandler {
                target: null
                acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
                onWheel: (event) => {
                    const pixels = event.pixelDelta.y !== 0 ? event.pixelDelta.y
                                                           : event.angleDelta.y / 120 * 60
                    table.scroll_to(table.view.table_scroll_y + pixels)
                }
            }
        }
        Connections {
            target: table.view
            function onTable_scroll_yChanged() {
                if (list.contentY !== -table.view.table_scroll_y)
                    list.contentY = -table.view.table_scroll_y
            }
        }
    }
}
