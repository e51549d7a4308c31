// A check box whose state is one window property: a click, a key or the toggle action of
// assistive technology changes the property, and a change of the property shows at once. A
// disabled box keeps and shows its state and refuses every toggle.
import QtQuick
import QtQuick.Controls

CheckBox {
    id: box
    // The window property, bound by the owner; edited tells the owner the user's new state.
    property bool value: false
    signal edited(bool checked)

    checked: value
    onCheckedChanged: {
        if (checked !== value) {
            edited(checked)
            // The box always shows the property, also when the owner keeps its old value.
            checked = Qt.binding(() => box.value)
        }
    }

    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onToggleAction: if (enabled) toggle()
    Accessible.onPressAction: if (enabled) toggle()
}
