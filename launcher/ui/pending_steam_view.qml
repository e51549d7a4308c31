// Stands in for the two Steam diagrams (SteamControllerView, SteamDeckView) until they are
// built: it takes the inputs the controls view gives them, needs no height, draws nothing and
// reports no click.
import QtQuick

Item {
    property bool interactive: false
    property var held: null
    property var binding_text: function (code) { return "" }
    readonly property real min_height: 0
    signal row_clicked(int code, string caption)
}
