// The hover-tip bubble: shown 600 ms after the pointer came onto an element, below it or above
// it, 4 px inside the view, with its title and wrapped text; it takes no pointer input, and an
// element that goes away under the pointer takes its tip with it.
import QtQuick
import QtTest
import Zv1.Launcher
import "qrc:/zv1/launcher"

Item {
    id: stage
    width: 1000
    height: 800

    // Under the view, to see where a click on the bubble goes.
    MouseArea {
        id: below
        anchors.fill: parent
        property int clicks: 0
        onClicked: ++clicks
    }
    Component {
        id: view_component
        ControlsView {}
    }
    Component {
        id: row_component
        Item { width: 100; height: 22 }
    }

    readonly property string long_text: "A body text far too long for one line of the bubble, "
        + "which therefore wraps at word boundaries onto several lines of its own."

    TestCase {
        name: "TipBubble"
        when: windowShown

        function make(width, height) {
            const view = createTemporaryObject(view_component, stage,
                                               {controls_page: 0, width: width, height: height})
            view.start_trackers()
            return view
        }
        function shown(view) {
            tryCompare(view, "tip_visible", true)
            const frame = findChild(view, "tip_bubble_frame")
            verify(frame !== null)
            return frame
        }

        function test_the_bubble_comes_below_the_element_600_ms_after_it_was_entered() {
            const view = make(700, 500)
            compare(view.tip_timer.interval, 600)
            view.hover_tip(1, true, "Left stick", "Moves the ship", 100, 50, 22)
            verify(findChild(view, "tip_bubble_frame") === null, "pending, not shown")
            const frame = shown(view)
            verify(!view.tip_timer.running)
            compare(frame.x, 116, "16 px right of the element")
            compare(frame.y, 76, "4 px below the element")
            const title = findChild(view, "tip_title_text")
            const body = findChild(view, "tip_body_text")
            compare(title.text, "Left stick")
            compare(title.font.weight, 700)
            compare(body.text, "Moves the ship")
            compare(title.x, 9)
            compare(title.y, 6)
            compare(body.x, 9)
            compare(body.y, title.height + 9, "3 px under the title")
            compare(frame.width, Math.max(title.implicitWidth, body.implicitWidth) + 18)
            compare(frame.height, body.y + body.height + 6)
            // A new entry takes the bubble away and counts 600 ms afresh.
            view.hover_tip(2, true, "", "Another", 300, 50, 22)
            verify(!view.tip_visible)
            compare(shown(view).x, 316)
        }

        function test_an_empty_title_and_a_long_text() {
            const view = make(700, 500)
            view.hover_tip(3, true, "", long_text, 650, 100, 22)
            const frame = shown(view)
            const body = findChild(view, "tip_body_text")
            verify(!findChild(view, "tip_title_text").visible)
            compare(body.y, 6, "no title: the text starts 6 px down, no 3 px gap")
            verify(body.lineCount > 1, "wrapped")
            compare(frame.width, 298)
            compare(frame.x, 398, "moved left to end 4 px inside the view")
            compare(frame.height, 6 + body.height + 6)
        }

        function test_the_bubble_keeps_4_px_from_the_edges() {
            const cases = [
                {what: "a view narrower than the bubble", width: 300, height: 500, x: 10, top: 50,
                 h: 22, frame_x: 4},
                {what: "an element at the left edge", width: 700, height: 500, x: -30, top: 50,
                 h: 22, frame_x: 4},
            ]
            for (const c of cases) {
                const view = make(c.width, c.height)
                view.hover_tip(4, true, "Title", long_text, c.x, c.top, c.h)
                compare(shown(view).x, c.frame_x, c.what)
            }
            // At the bottom of the view: above the element, 4 px from its top.
            let view = make(700, 500)
            view.hover_tip(5, true, "Title", long_text, 100, 470, 22)
            let frame = shown(view)
            compare(frame.y + frame.height, 466)
            // No room above either: it starts 4 px from the top and covers part of the element.
            view = make(700, 100)
            view.hover_tip(6, true, "Title", long_text, 100, 20, 70)
            frame = shown(view)
            verify(frame.height > 12)
            compare(frame.y, 4)
        }

        function test_the_bubble_takes_no_pointer_input() {
            const view = make(700, 500)
            view.hover_tip(7, true, "Title", "Text", 100, 50, 22)
            const frame = shown(view)
            const clicks = below.clicks
            mouseClick(frame, frame.width / 2, frame.height / 2)
            compare(below.clicks, clicks + 1, "the click went through to what lies under it")
            verify(view.tip_visible)
        }

        function test_an_element_that_goes_takes_its_tip_with_it() {
            const view = make(700, 500)
            // Pending.
            let row = createTemporaryObject(row_component, stage)
            view.hover_tip(8, true, "", "Tip", 0, 0, 22, row)
            verify(view.tip_timer.running)
            row.destroy()
            tryCompare(view, "tip_id", -1)
            verify(!view.tip_timer.running, "the pending tip is dropped")
            verify(!view.tip_visible)
            // Shown.
            row = createTemporaryObject(row_component, stage)
            view.hover_tip(9, true, "", "Tip", 0, 0, 22, row)
            shown(view)
            row.destroy()
            tryCompare(view, "tip_visible", false)
            compare(view.tip_id, -1)
            // An element left behind earlier takes nothing of the next one's tip.
            const first = createTemporaryObject(row_component, stage)
            const second = createTemporaryObject(row_component, stage)
            view.hover_tip(10, true, "", "First", 0, 0, 22, first)
            view.hover_tip(11, true, "", "Second", 0, 30, 22, second)
            first.destroy()
            tryCompare(view, "tip_visible", true)
            compare(view.tip_id, 11)
            compare(findChild(view, "tip_body_text").text, "Second")
        }
    }
}
