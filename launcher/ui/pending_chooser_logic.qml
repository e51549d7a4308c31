// Stands in for the binding chooser's logic of the controller page (ChooserLogic) until it is
// built: a control pressed on the pad opens no chooser.
import QtQml

QtObject {
    required property var view
    function press_control(pad) {}
}
