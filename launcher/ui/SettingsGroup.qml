// A framed settings group: a vertical box, 8 px spacing, 16 px padding above and 8 px below,
// holding its title line (a conditional panel, present while the title is not empty) and then
// its body, stacked from the top.
import QtQuick
import QtQuick.Controls
import Zv1.Launcher

GroupBox {
    id: group
    required property var launcher
    property string title_text: ""
    property int title_panel: -1
    default property alias body: body_column.data

    // The title line is the group's first panel, not the style's own label.
    label: null
    topPadding: 16
    bottomPadding: 8
    leftPadding: 8
    rightPadding: 8
    contentHeight: column.implicitHeight
    Accessible.role: Accessible.Grouping
    Accessible.name: title_text

    Column {
        id: column
        width: group.availableWidth
        spacing: 8

        PanelPlace {
            panel_index: group.title_panel
            panel_name: "GroupTitle"
            condition: group.title_text !== ""
            width: column.width
            sourceComponent: GroupTitle {
                launcher: group.launcher
                text: group.title_text
            }
        }
        Column {
            id: body_column
            width: column.width
            spacing: 8
        }
    }
}
