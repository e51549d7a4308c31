// The tab bar of the settings tabs: four tabs side by side from the left, the selected one being
// the window's settings_tab both ways. While it has the focus the arrow keys move the focused tab
// and Enter selects it; the wheel over it selects the next or the previous tab.
import QtQuick
import QtQuick.Controls
import Zv1.Launcher

TabBar {
    id: bar
    required property var launcher
    // The tab that has or last had the keyboard focus.
    property int focused_tab: launcher.settings_tab

    currentIndex: launcher.settings_tab
    onCurrentIndexChanged: {
        if (currentIndex >= 0 && currentIndex !== launcher.settings_tab)
            launcher.settings_tab = currentIndex
    }

    function select(index) {
        launcher.settings_tab = Math.max(0, Math.min(3, index))
    }
    function move_focus(step) {
        focused_tab = Math.max(0, Math.min(3, focused_tab + step))
        itemAt(focused_tab).forceActiveFocus(Qt.TabFocusReason)
    }

    Keys.onLeftPressed: move_focus(-1)
    Keys.onRightPressed: move_focus(1)
    Keys.onReturnPressed: select(focused_tab)
    Keys.onEnterPressed: select(focused_tab)

    WheelHandler {
        // A step down selects the next tab, a step up the previous one; small steps of a
        // touchpad do nothing.
        onWheel: (event) => {
            const step = event.pixelDelta.y !== 0 ? event.pixelDelta.y : event.angleDelta.y / 8
            if (step < -2)
                bar.select(bar.launcher.settings_tab + 1)
            else if (step > 2)
                bar.select(bar.launcher.settings_tab - 1)
        }
    }

    Accessible.role: Accessible.PageTabList

    Repeater {
        model: ["Installation", "Options", "Joystick", "Keyboard and mouse"]

        TabButton {
            id: tab
            required property string modelData
            required property int index
            objectName: "tab_" + index
            text: UiText.t[modelData]
            width: Math.max(32, implicitWidth)
            implicitHeight: Math.max(32, implicitContentHeight + topPadding + bottomPadding)
            onActiveFocusChanged: if (activeFocus) bar.focused_tab = index
            Accessible.role: Accessible.PageTab
            Accessible.name: text
            Accessible.selectable: true
            Accessible.selected: checked
            Accessible.onPressAction: bar.select(index)
        }
    }
}
