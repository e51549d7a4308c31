// A note of the window: a 12 px text wrapped at word boundaries in the theme's foreground colour,
// drawn at 65 % opacity.
import QtQuick

Text {
    required property var launcher
    color: launcher.theme_foreground
    font.pixelSize: 12
    wrapMode: Text.WordWrap
    opacity: 0.65
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
