// A label of the window: one line in the theme's foreground colour, vertically centred in its
// row, exposed as text.
import QtQuick

Text {
    required property var launcher
    color: launcher.theme_foreground
    verticalAlignment: Text.AlignVCenter
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
