// The tab bar of the settings tabs: four tabs side by side from the left, the selected one being
// the window's settings_tab both ways. The bar is one stop of the Tab key, at the selected tab;
// while it has the focus the arrow keys move the focused tab, which shows a focus mark, and Enter
// or Space selects it; the wheel over it (its owner puts a wheel_area over the bar) selects the
// next or the previous tab.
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
    // A step down selects the next tab, a step up the previous one; the small steps of a
    // touchpad do nothing.
    function wheel_step(event) {
        const step = event.pixelDelta.y !== 0 ? event.pixelDelta.y : event.angleDelta.y / 8
        if (step < -2)
            select(launcher.settings_tab + 1)
        else if (step > 2)
            select(launcher.settings_tab - 1)
    }
    function move_focus(step) {
        focused_tab = Math.max(0, Math.min(3, focused_tab + step))
        itemAt(focused_tab).forceActiveFocus(Qt.TabFocusReason)
    }
    // Tab and Shift+Tab leave the bar from wherever the focus is on it, as from the selected tab,
    // so that another tab is never the next stop.
    function leave(forward) {
        const selected = itemAt(currentIndex)
        const next = selected !== null ? selected.nextItemInFocusChain(forward) : null
        if (next !== null)
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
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
            // Only the selected tab is a stop of the Tab key: the bar is entered there.
            // A tab that has the focus stays one until the focus leaves it.
            activeFocusOnTab: index === bar.currentIndex || activeFocus
            onActiveFocusChanged: if (activeFocus) bar.focused_tab = index
            // The tab takes the keys before the bar's own list, which would select the tab.
            Keys.onLeftPressed: bar.move_focus(-1)
            Keys.onRightPressed: bar.move_focus(1)
            Keys.onReturnPressed: bar.select(bar.focused_tab)
            Keys.onEnterPressed: bar.select(bar.focused_tab)
            Keys.onTabPressed: bar.leave(true)
            Keys.onBacktabPressed: bar.leave(false)

            // The focus mark of a tab reached by the keyboard, inside its edges.
            Rectangle {
                objectName: "focus_mark_" + index
                anchors.fill: parent
                anchors.margins: 1
                color: "transparent"
                border.width: 2
                border.color: tab.palette.highlight
                visible: tab.visualFocus
            }
            Accessible.role: Accessible.PageTab
            Accessible.name: text
            Accessible.selectable: true
            Accessible.selected: checked
            Accessible.onPressAction: bar.select(index)
        }
    }
}
