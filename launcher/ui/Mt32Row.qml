// The MT-32 row of the "Game installation" group: a mark, the state of the MT-32 ROMs (wrapped to
// the row's width, so the row grows with it) and the button that lets the user choose the ROM
// folder.
import QtQuick
import Zv1.Launcher

Item {
    id: row
    required property var launcher
    objectName: "Mt32Row"
    readonly property bool ready: launcher.mt32_ready
    readonly property color warning: "#b45f06"

    implicitHeight: Math.max(mark.implicitHeight, detail.implicitHeight, 32, button.implicitHeight)

    Text {
        id: mark
        objectName: "mt32_mark"
        anchors.verticalCenter: parent.verticalCenter
        text: row.ready ? "●" : "!"
        color: row.ready ? "#2e7d32" : row.warning
        font.pixelSize: 14
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Text {
        id: detail
        objectName: "mt32_detail"
        x: mark.width + 8
        width: Math.max(0, row.width - mark.width - button.width - 16)
        anchors.verticalCenter: parent.verticalCenter
        wrapMode: Text.WordWrap
        color: row.ready ? row.launcher.theme_foreground : row.warning
        text: row.ready ? UiText.fill(UiText.t["MT-32: {}"], row.launcher.mt32_detail)
            : row.launcher.mt32_roms_set
                ? UiText.fill(UiText.t["The AdLib plays instead: {}"], row.launcher.mt32_detail)
                : UiText.t["Choose the folder with your MT-32 or CM-32L ROMs; until then the AdLib plays instead."]
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    PushButton {
        id: button
        objectName: "mt32_button"
        x: row.width - width
        width: Math.max(32, implicitWidth)
        height: row.height
        text: UiText.t["MT-32 ROMs…"]
        onClicked: row.launcher.mt32_browse_requested()
    }
}
