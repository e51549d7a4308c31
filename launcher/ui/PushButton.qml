// A push button of the style, exposed to assistive technology as a button whose default action
// does what a click does.
import QtQuick
import QtQuick.Controls

Button {
    id: button
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.checkable: false
    Accessible.checked: false
    Accessible.onPressAction: if (enabled) clicked()
}
