// The Keyboard and mouse tab: the cell of the key and mouse page (placed there by the window),
// never narrower than 560 px and as high as the larger of the page's minimum and the tab, or the
// note that stands in for the page.
import QtQuick
import Zv1.Launcher

Item {
    id: tab
    required property var launcher
    readonly property Item keyboard_cell: keyboard_cell
    // The least size of the key and mouse page, as the page reports it.
    property real keyboard_minimum_width: 560
    property real keyboard_minimum_height: 0
    readonly property real minimum_width: keyboard_minimum_width + 16
    readonly property real minimum_height: keyboard_minimum_height + 16

    Item {
        id: keyboard_cell
        objectName: "keyboard_cell"
        x: 8
        y: 8
        width: Math.max(tab.keyboard_minimum_width, tab.width - 16)
        height: Math.max(tab.keyboard_minimum_height, tab.height - 16)

        PanelPlace {
            panel_index: 11
            panel_name: "KeyboardControlsNote"
            condition: !tab.launcher.controls_available
            width: keyboard_cell.width
            sourceComponent: ControlsNote {
                objectName: "KeyboardControlsNote"
                launcher: tab.launcher
            }
        }
    }
}
