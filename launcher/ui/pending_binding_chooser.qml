// Stands in for the controller page's binding chooser (BindingChooser) until it is built: it
// exists while a chooser is open and draws nothing. Nothing opens one yet (ChooserLogic).
import QtQuick

Item {
    required property var view
}
