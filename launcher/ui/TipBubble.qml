// The hover-tip bubble of the controls view: a bold title and a wrapped text, 600 ms after the
// pointer came onto an element with a tip, below the element or above it where there is no
// room below, kept 4 px inside the view. It lies over everything and takes no pointer input.
import QtQuick

Item {
    id: tip
    required property var view

    // Each text's width on one line, for the content width.
    Text {
        id: title_measure
        visible: false
        text: tip.view.tip_title
        font.pixelSize: 12
        font.weight: 700
    }
    Text {
        id: body_measure
        visible: false
        text: tip.view.tip_text
        font.pixelSize: 12
    }
    readonly property bool has_title: view.tip_title !== ""
    readonly property real content_width: Math.min(280, Math.max(has_title ? title_measure.implicitWidth : 0,
                                                                 body_measure.implicitWidth))
    readonly property real title_height: has_title ? title_text.implicitHeight : 0
    readonly property real body_top: title_height + 6 + (has_title ? 3 : 0)
    readonly property real bubble_width: content_width + 18
    readonly property real bubble_height: body_top + body_text.implicitHeight + 6
    readonly property bool room_below: view.height >= view.tip_bottom + 4 + bubble_height

    // The shadow: a plain rectangle 2 px lower (the toolkit offers no blurred shadow here).
    Rectangle {
        x: bubble.x
        y: bubble.y + 2
        width: bubble.width
        height: bubble.height
        radius: 4
        color: "#40000000"
    }
    Rectangle {
        id: bubble
        objectName: "tip_bubble_frame"
        x: Math.max(Math.min(tip.view.width - width - 4, tip.view.tip_x + 16), 4)
        y: tip.room_below ? tip.view.tip_bottom + 4
                          : Math.max(tip.view.tip_top - 4 - height, 4)
        width: tip.bubble_width
        height: tip.bubble_height
        radius: 4
        color: tip.view.theme_alternate
        border.width: 1
        border.color: tip.view.theme_border

        Text {
            id: title_text
            objectName: "tip_title_text"
            visible: tip.has_title
            x: 9
            y: 6
            width: tip.content_width
            height: tip.title_height
            text: tip.view.tip_title
            font.pixelSize: 12
            font.weight: 700
            wrapMode: Text.WordWrap
            color: tip.view.theme_text
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            id: body_text
            objectName: "tip_body_text"
            x: 9
            y: tip.body_top
            width: tip.content_width
            text: tip.view.tip_text
            font.pixelSize: 12
            wrapMode: Text.WordWrap
            color: tip.view.theme_text
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
