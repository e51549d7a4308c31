// Key capture on the key and mouse page: the capture state and the order it is written in, the
// binding a key, a chord, a lone modifier, a mouse button or the wheel gives, Remove, the ways
// out that report nothing, and the dialog's place and texts.
import QtQuick
import QtTest
import Zv1.Launcher
import "qrc:/zv1/launcher"

Item {
    id: stage
    width: 1300
    height: 1000

    Component {
        id: view_component
        ControlsView {}
    }
    Component {
        id: spy_component
        SignalSpy {}
    }
    // Writes down which capture property changed, in order.
    Component {
        id: recorder_component
        Item {
            property var view
            property var order: []
            Connections {
                target: view
                function onCapture_indexChanged() { order.push("index") }
                function onCapture_existingChanged() { order.push("existing") }
                function onCapture_modifierChanged() { order.push("modifier") }
                function onCapture_mouse_onlyChanged() { order.push("mouse_only") }
                function onCapture_rowChanged() { order.push("row") }
            }
        }
    }

    TestCase {
        name: "Capture"
        when: windowShown

        property var view: null
        property var changes: null
        property var removals: null

        function init() {
            view = createTemporaryObject(view_component, stage, {controls_page: 1, width: 900, height: 600})
            view.start_trackers()
            changes = createTemporaryObject(spy_component, stage, {target: view, signalName: "binding_changed"})
            removals = createTemporaryObject(spy_component, stage, {target: view, signalName: "binding_removed"})
        }
        function dialog() {
            return findChild(view, "capture_dialog")
        }
        // The one binding reported, as [row, index, inputs, separator].
        function reported() {
            compare(changes.count, 1, "one binding reported")
            const args = changes.signalArguments[0]
            const binding = args[2]
            compare(binding.detail, "")
            compare(binding.locked, false)
            return [args[0], args[1], binding.inputs, binding.separator]
        }

        function test_start_capture_writes_the_row_last() {
            const recorder = createTemporaryObject(recorder_component, stage, {view: view})
            view.capture_index = 7
            view.capture_existing = false
            view.capture_modifier = "shift"
            recorder.order = []
            view.start_capture(23, 0, true)  // mouse-guns: a mouse button only
            compare(recorder.order, ["index", "existing", "modifier", "mouse_only", "row"])
            compare(view.capture_row, 23)
            compare(view.capture_index, 0)
            verify(view.capture_existing)
            compare(view.capture_modifier, "")
            verify(view.capture_mouse_only)
            verify(dialog() !== null)
            // The remake's table decides there: row 21 is its mouse-guns, the first game's
            // next-missile.
            view.capture_row = -1
            view.start_capture(21, 1, false)
            verify(!view.capture_mouse_only)
            view.capture_row = -1
            view.controls_game = 1
            view.start_capture(21, 1, false)
            verify(view.capture_mouse_only)
            view.capture_row = -1
            view.start_capture(200, 0, false)
            verify(!view.capture_mouse_only, "a row the table does not have")
        }

        function test_capture_key_forms_the_binding_and_closes() {
            view.start_capture(5, 1, true)
            view.capture_key(0, "k")
            compare(reported(), [5, 1, ["k"], ""])
            compare(view.capture_row, -1)
            const cases = [
                {modifiers: Qt.ControlModifier, name: "k", apple: false, inputs: ["ctrl", "k"]},
                {modifiers: Qt.ControlModifier, name: "k", apple: true, inputs: ["meta", "k"]},
                {modifiers: Qt.MetaModifier, name: "k", apple: true, inputs: ["ctrl", "k"]},
                {modifiers: Qt.ControlModifier | Qt.AltModifier, name: "k", apple: false, inputs: ["ctrl", "k"]},
                {modifiers: Qt.ControlModifier | Qt.ShiftModifier, name: "f1", apple: false, inputs: ["ctrl", "f1"]},
                {modifiers: Qt.ShiftModifier, name: "a", apple: false, inputs: ["shift", "a"]},
                {modifiers: Qt.ShiftModifier, name: "!", apple: false, inputs: ["!"]},
            ]
            for (const c of cases) {
                changes.clear()
                view.apple_keys = c.apple
                view.start_capture(3, 0, false)
                view.capture_key(c.modifiers, c.name)
                const got = reported()
                compare(got[2], c.inputs, JSON.stringify(c))
                compare(got[3], c.inputs.length === 2 ? "+" : "")
            }
        }

        // The test's key presses and releases with modifiers also press and release those
        // modifiers' keys around the key, as a keyboard does.
        function test_keys_chords_and_lone_modifiers_in_the_dialog() {
            const cases = [
                {what: "K", keys: [["click", Qt.Key_K, Qt.NoModifier]], inputs: ["k"]},
                {what: "Ctrl+Alt+K", keys: [["click", Qt.Key_K, Qt.ControlModifier | Qt.AltModifier]], inputs: ["ctrl", "k"]},
                {what: "Shift+Tab", keys: [["click", Qt.Key_Backtab, Qt.ShiftModifier]], inputs: ["shift", "tab"]},
                {what: "F5", keys: [["click", Qt.Key_F5, Qt.NoModifier]], inputs: ["f5"]},
                {what: "Space", keys: [["click", Qt.Key_Space, Qt.NoModifier]], inputs: ["space"]},
                {what: "Shift alone", keys: [["press", Qt.Key_Shift, Qt.NoModifier],
                                             ["release", Qt.Key_Shift, Qt.NoModifier]], inputs: ["shift"]},
                {what: "Ctrl, then Shift, Ctrl let go, then Shift",
                 keys: [["press", Qt.Key_Control, Qt.NoModifier], ["press", Qt.Key_Shift, Qt.NoModifier],
                        ["release", Qt.Key_Control, Qt.NoModifier], ["check"],
                        ["release", Qt.Key_Shift, Qt.NoModifier]], inputs: ["shift"]},
                {what: "Ctrl held, then E", keys: [["press", Qt.Key_Control, Qt.NoModifier],
                                                   ["click", Qt.Key_E, Qt.ControlModifier],
                                                   ["release", Qt.Key_Control, Qt.NoModifier]],
                 inputs: ["ctrl", "e"]},
            ]
            for (const c of cases) {
                changes.clear()
                view.start_capture(4, 0, true)
                verify(dialog() !== null, c.what)
                for (const key of c.keys) {
                    if (key[0] === "click")
                        keyClick(key[1], key[2])
                    else if (key[0] === "press")
                        keyPress(key[1], key[2])
                    else if (key[0] === "release")
                        keyRelease(key[1], key[2])
                    else
                        compare(changes.count, 0, c.what + ": still waiting")
                }
                compare(reported(), [4, 0, c.inputs, c.inputs.length === 2 ? "+" : ""], c.what)
                compare(view.capture_row, -1, c.what)
            }
        }

        function test_mouse_buttons_and_the_wheel_in_the_capture_box() {
            const cases = [
                {button: Qt.LeftButton, name: "mouse-left"}, {button: Qt.RightButton, name: "mouse-right"},
                {button: Qt.MiddleButton, name: "mouse-middle"}, {button: Qt.BackButton, name: "mouse-back"},
                {button: Qt.ForwardButton, name: "mouse-forward"},
            ]
            for (const c of cases) {
                changes.clear()
                view.start_capture(7, 1, true)
                // A held key does not make a chord of a button.
                mousePress(findChild(view, "capture_pointer_area"), 100, 40, c.button, Qt.ControlModifier)
                compare(reported(), [7, 1, [c.name], ""], c.name)
                mouseRelease(stage, 10, 10, c.button)
            }
            for (const turn of [{delta: 120, name: "wheel-up"}, {delta: -120, name: "wheel-down"}]) {
                changes.clear()
                view.start_capture(12, 0, true)
                mouseWheel(findChild(view, "capture_pointer_area"), 100, 40, 0, turn.delta)
                compare(reported(), [12, 0, [turn.name], ""], turn.name)
            }
            changes.clear()
            view.start_capture(12, 0, true)
            mouseWheel(findChild(view, "capture_pointer_area"), 100, 40, 120, 0)
            compare(changes.count, 0, "a sideways scroll captures nothing")
            verify(dialog() !== null)
        }

        function test_a_mouse_only_row_takes_a_button_alone() {
            view.start_capture(24, 0, true)  // mouse-afterburner
            compare(findChild(view, "capture_prompt").text, "Click a mouse button in this box. Esc cancels.")
            keyClick(Qt.Key_K)
            keyPress(Qt.Key_Shift)
            keyRelease(Qt.Key_Shift)
            mouseWheel(findChild(view, "capture_pointer_area"), 100, 40, 0, 120)
            compare(changes.count, 0)
            verify(dialog() !== null, "keys and the wheel leave it open")
            mousePress(findChild(view, "capture_pointer_area"), 100, 40, Qt.MiddleButton)
            compare(reported(), [24, 0, ["mouse-middle"], ""])
            mouseRelease(stage, 10, 10, Qt.MiddleButton)
            view.start_capture(1, 0, true)
            compare(findChild(view, "capture_prompt").text,
                    "Press a key, or click or scroll in this box with the mouse. Esc cancels.")
        }

        function test_escape_and_the_shade_report_nothing() {
            const ways = [
                {what: "Escape", run: function() { keyClick(Qt.Key_Escape) }},
                {what: "Escape in a mouse-only row", row: 23, run: function() { keyClick(Qt.Key_Escape) }},
                {what: "Escape with Ctrl held", run: function() { keyClick(Qt.Key_Escape, Qt.ControlModifier) }},
                {what: "Escape while a modifier is awaited",
                 run: function() { keyPress(Qt.Key_Shift); keyClick(Qt.Key_Escape, Qt.ShiftModifier) }},
                {what: "a click on the shade", run: function() { mouseClick(view, 30, 30) }},
                {what: "Cancel", run: function() { mouseClick(findChild(view, "capture_cancel_button")) }},
            ]
            for (const way of ways) {
                changes.clear()
                view.start_capture(way.row !== undefined ? way.row : 2, 0, true)
                way.run()
                compare(view.capture_row, -1, way.what)
                compare(changes.count, 0, way.what)
                compare(removals.count, 0, way.what)
                tryCompare(view, "capture_modifier", view.capture_modifier)
                keyRelease(Qt.Key_Shift)
                compare(changes.count, 0, way.what + ": a later release does nothing")
            }
            // A click on the box outside the capture box and the buttons does nothing.
            view.start_capture(2, 0, true)
            const box = findChild(view, "capture_box")
            mouseClick(box, 10, 220)
            mouseClick(box, 470, 10)
            verify(dialog() !== null)
            compare(changes.count, 0)
        }

        function test_remove_reports_the_binding_being_changed() {
            view.start_capture(10, 1, true)
            const remove = findChild(view, "capture_remove_button")
            const cancel = findChild(view, "capture_cancel_button")
            verify(remove.visible)
            compare(cancel.mapToItem(findChild(view, "capture_box"), 0, 0).x + cancel.width, 460)
            compare(remove.x + remove.width + 8, cancel.x)
            mouseClick(remove)
            compare(removals.count, 1)
            compare(removals.signalArguments[0][0], 10)
            compare(removals.signalArguments[0][1], 1)
            compare(changes.count, 0)
            compare(view.capture_row, -1)
            // Opened from "+": Cancel alone.
            view.start_capture(10, 2, false)
            verify(!findChild(view, "capture_remove_button").visible)
        }

        function test_the_dialog_is_centred_and_names_its_row() {
            view.start_capture(25, 0, true)
            const area = findChild(view, "capture_key_area")
            const corner = area.mapToItem(view, 0, 0)
            compare(corner.x, 210)
            compare(corner.y, 185)
            compare(area.width, 480)
            compare(area.height, 230)
            verify(area.activeFocus, "the keys go to the dialog at once")
            const shade = findChild(view, "capture_shade")
            compare(shade.width, 900)
            compare(shade.height, 600)
            compare(findChild(view, "capture_title").text, "Change binding")
            const caption = findChild(view, "capture_caption")
            compare(caption.text, "Fire missile or drop mine")
            compare(caption.opacity, 0.75)
            const prompt = findChild(view, "capture_prompt")
            fuzzyCompare(prompt.y, (90 - prompt.height) / 2, 0.5)
            view.capture_row = -1
            view.controls_game = 1
            view.start_capture(60, 0, true)
            compare(findChild(view, "capture_caption").text, "Close, or back to the recipients")
        }
    }
}
