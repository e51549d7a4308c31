// The key and mouse list's scroll bar: 14 px wide over the rows' right edge and shown only while
// the rows are higher than the list. Under the pointer it shows its background, a wider thumb
// and an arrow at each end; a click on an arrow moves the list 10 px.
import QtQuick
import QtQuick.Controls

ScrollBar {
    id: bar
    required property var view
    property bool needed: false
    // Asks the list to move by so many pixels (positive: towards the top).
    signal step(real pixels)

    implicitWidth: 14
    hoverEnabled: true
    policy: needed ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
    minimumSize: 0.05
    topPadding: hovered ? 14 : 2
    bottomPadding: hovered ? 14 : 2
    leftPadding: hovered ? 3 : 5
    rightPadding: hovered ? 3 : 5

    background: Rectangle {
        color: bar.view.theme_alternate
        visible: bar.hovered
    }
    contentItem: Rectangle {
        implicitWidth: 4
        radius: width / 2
        color: bar.view.theme_text
        opacity: bar.pressed ? 0.55 : 0.35
    }

    // An arrow button; inline components do not see the ids around them, so it is given its
    // colour.
    component Arrow: Item {
        id: arrow
        property bool up: true
        property color fill: "black"
        signal clicked()
        width: 14
        height: 14

        Canvas {
            anchors.centerIn: parent
            width: 8
            height: 6
            property color fill: arrow.fill
            onFillChanged: requestPaint()
            onPaint: {
                const context = getContext("2d")
                context.reset()
                context.fillStyle = fill
                context.beginPath()
                if (arrow.up) {
                    context.moveTo(0, 6)
                    context.lineTo(4, 0)
                    context.lineTo(8, 6)
                } else {
                    context.moveTo(0, 0)
                    context.lineTo(4, 6)
                    context.lineTo(8, 0)
                }
                context.closePath()
                context.fill()
            }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: arrow.clicked()
        }
    }

    Arrow {
        objectName: "scroll_up_arrow"
        visible: bar.hovered
        up: true
        fill: bar.view.theme_text
        onClicked: bar.step(10)
    }
    Arrow {
        objectName: "scroll_down_arrow"
        visible: bar.hovered
        y: bar.height - 14
        up: false
        fill: bar.view.theme_text
        onClicked: bar.step(-10)
    }
}
