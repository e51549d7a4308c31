// The settings page: a column inset 14 px from the page's edges of the title band (64 px), the
// tab widget with the four settings tabs (the rest of the height) and the bottom bar (34 px),
// 10 px apart.
import QtQuick
import QtQuick.Controls
import Zv1.Launcher

Item {
    id: page
    required property var launcher
    // Where the window puts its two controls views.
    readonly property Item controller_cell: joystick_tab.controller_cell
    readonly property Item keyboard_cell: keyboard_tab.keyboard_cell
    // The least sizes the two controls views report.
    property real controller_minimum_width: 0
    property real controller_minimum_height: 0
    property real keyboard_minimum_width: 0
    property real keyboard_minimum_height: 0

    readonly property real minimum_width: Math.max(tab_widget.minimum_width, bottom_bar.minimum_width) + 28
    readonly property real minimum_height: 64 + 34 + tab_widget.minimum_height + 2 * 10 + 28

    Rectangle {
        id: title_frame
        objectName: "title_frame"
        x: 14
        y: 14
        width: page.width - 28
        height: 64
        color: "#000018"
        radius: 6

        Image {
            id: title_artwork
            objectName: "title_artwork"
            x: 12
            y: 5
            width: title_frame.width - 24
            height: 54
            source: page.launcher.title_artwork_source
            fillMode: Image.PreserveAspectFit
            smooth: false
            cache: false
            Accessible.role: Accessible.Graphic
        }
    }

    Item {
        id: tab_widget
        objectName: "tab_widget"
        x: 14
        y: 14 + 64 + 10
        width: page.width - 28
        height: page.height - 28 - 64 - 34 - 2 * 10

        // The tab pages' least widths with their insets, the two controls pages' included.
        readonly property real minimum_width: Math.max(576, tab_bar.width,
            installation_tab.minimum_width, options_tab.minimum_width, joystick_tab.minimum_width,
            keyboard_tab.minimum_width)
        readonly property real minimum_height: tab_bar.height + Math.max(
            installation_tab.minimum_height, options_tab.minimum_height,
            joystick_tab.minimum_height, keyboard_tab.minimum_height)

        SettingsTabBar {
            id: tab_bar
            objectName: "tab_bar"
            launcher: page.launcher
        }
        // Over the bar, so that the wheel reaches it before the bar's own list takes it; clicks
        // pass through to the tabs.
        Item {
            anchors.fill: tab_bar
            z: 1
            WheelHandler {
                onWheel: (event) => tab_bar.wheel_step(event)
            }
        }

        // The tab area: the selected tab's content, inside a frame of the style.
        Frame {
            id: tab_area
            objectName: "tab_area"
            y: tab_bar.height
            width: tab_widget.width
            height: tab_widget.height - tab_bar.height
            padding: 0

            InstallationTab {
                id: installation_tab
                objectName: "installation_tab"
                launcher: page.launcher
                anchors.fill: parent
                visible: page.launcher.settings_tab === 0
                Accessible.role: Accessible.Pane
                Accessible.name: UiText.t["Installation"]
            }
            OptionsTab {
                id: options_tab
                objectName: "options_tab"
                launcher: page.launcher
                anchors.fill: parent
                visible: page.launcher.settings_tab === 1
                Accessible.role: Accessible.Pane
                Accessible.name: UiText.t["Options"]
            }
            JoystickTab {
                id: joystick_tab
                objectName: "joystick_tab"
                launcher: page.launcher
                controller_minimum_width: page.controller_minimum_width
                controller_minimum_height: page.controller_minimum_height
                anchors.fill: parent
                visible: page.launcher.settings_tab === 2
                Accessible.role: Accessible.Pane
                Accessible.name: UiText.t["Joystick"]
            }
            KeyboardTab {
                id: keyboard_tab
                objectName: "keyboard_tab"
                launcher: page.launcher
                keyboard_minimum_width: page.keyboard_minimum_width
                keyboard_minimum_height: page.keyboard_minimum_height
                anchors.fill: parent
                visible: page.launcher.settings_tab === 3
                Accessible.role: Accessible.Pane
                Accessible.name: UiText.t["Keyboard and mouse"]
            }
        }
    }

    BottomBar {
        id: bottom_bar
        objectName: "bottom_bar"
        launcher: page.launcher
        x: 14
        y: page.height - 14 - 34
        width: page.width - 28
        height: 34
    }
}
