// The second column of an action row: a chip per binding of the row from the left, "—" when it
// has none, and "+" while the row may take another binding (never on a fixed row), 7 px apart.
import QtQuick

Row {
    id: cell
    required property var view
    property var row_entry: null
    property int row_index: -1
    property var bindings: null
    readonly property int binding_count: view.count_of(bindings)
    // The window's max_bindings, 2, stands for a limit of 0 or less.
    readonly property int limit: row_entry && row_entry.limit > 0 ? row_entry.limit : 2
    readonly property bool can_add: !!row_entry && !row_entry.fixed && binding_count < limit
    spacing: 7
    height: 30

    Repeater {
        model: cell.bindings
        delegate: BindingChip {
            objectName: "binding_chip_" + cell.row_index + "_" + index
            required property var modelData
            view: cell.view
            binding: modelData
            row_entry: cell.row_entry
            row_index: cell.row_index
        }
    }
    NoBindingsDash {
        objectName: "no_bindings_dash_" + cell.row_index
        view: cell.view
        visible: cell.binding_count === 0
    }
    AddBindingButton {
        objectName: "add_binding_button_" + cell.row_index
        view: cell.view
        visible: cell.can_add
        onClicked: cell.view.start_capture(cell.row_index, cell.binding_count, false)
    }
}
