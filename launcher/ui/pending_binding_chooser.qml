// Stands in for the controller page's binding chooser (BindingChooser) until it is built: it
// exists while a chooser is open and draws nothing, so nothing offers a choice to pick.
import QtQuick

Item {
    required property var view
}
