// One conditional place of the window: it holds its panel only while the panel's condition
// holds; without it the place shows nothing and takes no room in its row or column. A panel
// built anew starts from its initial state and reads the window's properties again.
import QtQuick

Loader {
    // The panel's number, 0 to 17, and the name of its component.
    property int panel_index: -1
    property string panel_name: ""
    property bool condition: false
    objectName: "panel_" + panel_index
    active: condition
    visible: active
}
