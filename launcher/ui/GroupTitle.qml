// The title line of a settings group: one line of semi-bold text in the theme's foreground
// colour, as wide as its group. The group itself carries the title for assistive technology.
import QtQuick

Text {
    required property var launcher
    objectName: "GroupTitle"
    color: launcher.theme_foreground
    font.weight: 600
}
