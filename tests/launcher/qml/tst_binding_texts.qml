// The texts of a row's current keys and the rows the pad's binding chooser may offer, read from
// the first game's table whatever game is shown; input names and labels as the view passes its
// own language and Apple-keys setting on.
import QtQuick
import QtTest
import Zv1.Launcher
import "qrc:/zv1/launcher"

Item {
    id: stage
    width: 1000
    height: 800

    Component {
        id: view_component
        ControlsView {}
    }

    TestCase {
        name: "BindingTexts"
        when: windowShown

        function make(properties) {
            const values = {controls_page: 0, width: 900, height: 600}
            for (const key in properties)
                values[key] = properties[key]
            return createTemporaryObject(view_component, stage, values)
        }
        function binding(names, separator) {
            return {inputs: names, separator: separator || "", detail: "", locked: false}
        }

        function test_binding_texts() {
            const view = make({})
            const cases = [
                {binding: binding([]), text: ""},
                {binding: binding(["mouse-left"]), text: "Left mouse button"},
                {binding: binding(["shift", "f1"], "+"), text: "Shift + F1"},
                {binding: binding(["ctrl", "k"], "+"), text: "Ctrl + K"},
                {binding: binding(["1", "9"], "\u2013"), text: "1 \u2013 9"},
                {binding: binding(["a", "b", "c"], "+"), text: "A + B"},
                {binding: binding(["-"], "+"), text: "\u2212"},
            ]
            for (const c of cases)
                compare(view.input_binding_text(c.binding), c.text, JSON.stringify(c.binding))
            // The built-in table's own bindings (models of the launcher's lists).
            compare(view.keys_text(33), "Ctrl + E")
            compare(view.keys_text(9), ", / Ins")
            compare(view.keys_text(50), "P / Esc")
            compare(view.keys_text(0), "\u2014", "a heading has no binding")
            compare(view.keys_text(56), "\u2014", "past the table's end")
        }

        function test_the_current_bindings_are_the_windows_else_the_defaults() {
            const rows = []
            for (let i = 0; i < 4; ++i)
                rows.push([])
            rows[1] = [binding(["f"]), binding(["ctrl", "f"], "+")]
            rows[2] = [binding(["x"]), binding(["y"]), binding(["z"])]
            const view = make({keyboard_bindings: rows, nrv_bindings: [[binding(["q"])]],
                               controls_game: 1})
            compare(view.keys_text(1), "F / Ctrl + F")
            compare(view.keys_text(2), "X / Y", "two at most")
            compare(view.keys_text(3), "\u2014", "the window's list of the row is empty")
            compare(view.keys_text(4), "\u2192", "past the window's list: yaw-right's default")
            compare(view.count_of(view.current_bindings(-1)), 0)
            view.keyboard_bindings = []
            compare(view.current_bindings(3), view.keyboard_rows.get(3).defaults)
            compare(view.keys_text(1), "\u2191")
        }

        function test_labels_follow_the_apple_keys() {
            const view = make({})
            compare(view.input_label("meta"), "Win")
            view.apple_keys = true
            compare(view.input_label("meta"), "\u2318")
            compare(view.input_binding_text(binding(["meta", "p"], "+")), "\u2318 + P")
            compare(view.held_modifier(Qt.ControlModifier, "k"), "meta")
            verify(view.is_modifier("alt-gr"))
            verify(!view.is_modifier("caps-lock"))
            verify(view.is_mouse("wheel-down"))
            verify(!view.is_mouse("mouse"))
        }

        function test_the_notes_and_the_rows_offered_to_a_pad_button() {
            const view = make({})
            compare(view.action_behaviour("yaw-left"), "Steers while held.")
            compare(view.action_behaviour("roll"), "Once per press.")
            compare(view.action_behaviour("nrv-fire-guns"), "Once per press.")
            const rows = view.keyboard_rows
            const offered = []
            for (let i = 0; i < rows.count; ++i) {
                if (view.choosable(rows.get(i)))
                    offered.push(rows.get(i).id)
            }
            compare(offered.length, 43, "the game's actions, nothing fixed, mouse-only or full-screen")
            compare(offered[0], "pitch-down")
            compare(offered[42], "sound")
            for (const i of [0, 23, 25, 36, 55])
                verify(!view.choosable(rows.get(i)), rows.get(i).id + rows.get(i).section)
            const headings = []
            for (let i = 0; i < rows.count; ++i) {
                if (view.heading_choosable(i))
                    headings.push(rows.get(i).section)
            }
            // "Mouse" is followed by a mouse-only row.
            compare(headings, ["Flight", "Weapons", "Cockpit", "Wingman", "Views", "Game"])
            verify(!view.heading_choosable(55), "the last row")
            verify(!view.heading_choosable(1), "an action row")
            // Always the first game's table, also with the remake's data.
            view.controls_game = 1
            compare(view.keys_text(33), "Ctrl + E")
        }
    }
}
