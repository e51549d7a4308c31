// The controller pages' labels and the binding chooser's logic as the view offers them: the
// labels follow the view's modes and lists, a whole stick shows and opens nothing in the Custom
// mode, the held states, opening the chooser from a callout row, a pad code or a press on the
// pad, committing a choice, the help lines of game actions, and the glyph pictures.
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
    Component {
        id: spy_component
        SignalSpy {}
    }
    Component {
        id: label_component
        Text {}
    }
    Component {
        id: image_component
        // Uncached and made outside the window (no texture): the toolkit then keeps nothing of
        // the picture once the test is over, where a drawn one outlives the test's window.
        Image { cache: false }
    }

    TestCase {
        name: "PadLabels"
        when: windowShown

        function make(properties) {
            const values = {controls_page: 0, width: 900, height: 600}
            for (const key in properties)
                values[key] = properties[key]
            const view = createTemporaryObject(view_component, stage, values)
            view.start_trackers()
            return view
        }
        // 68 codes, every control unbound but the ones given.
        function codes(bound) {
            const list = []
            for (let i = 0; i < 68; ++i)
                list.push(-1)
            for (const pad in bound)
                list[pad] = bound[pad]
            return list
        }
        function row_of(view, id) {
            for (let i = 0; i < view.count_of(view.keyboard_rows); ++i) {
                if (view.keyboard_rows.get(i).id === id)
                    return i
            }
            return -1
        }

        function test_labels_follow_the_mode_the_axis_layout_and_the_codes() {
            const view = make({joystick_mode_index: 1})
            const fire = row_of(view, "fire-guns")
            verify(fire > 0)
            const y = createTemporaryObject(label_component, stage)
            y.text = Qt.binding(function() { return view.pad_binding(10) })
            const right_stick = createTemporaryObject(label_component, stage)
            right_stick.text = Qt.binding(function() { return view.zv1_binding(14) })
            compare(y.text, "hold to roll and change speed")
            compare(right_stick.text, "")
            view.joystick_mode_index = 2
            compare(y.text, "cycle targets")
            compare(right_stick.text, "roll, speed")
            view.joystick_axes_index = 5
            compare(right_stick.text, "yaw")
            view.controls_game = 1
            compare(view.pad_binding(4), "", "the remake's D-pad up")
            compare(view.pad_binding(6), "in-flight computer")
            view.controls_game = 0
            view.joystick_mode_index = 3
            view.pad_codes = codes({3: fire, 18: -15})
            compare(y.text, "fire guns", "the Custom mode shows the codes")
            compare(view.pad_binding(20), "roll, reversed")
            view.pad_codes = codes({3: -2})
            compare(y.text, "cycle views", "a new list of codes")
        }

        function test_the_whole_sticks_show_nothing_in_the_custom_mode() {
            const view = make({joystick_mode_index: 3, pad_codes: codes({16: -10, 17: -12, 18: -14, 19: -16})})
            compare(view.zv1_binding(2), "")
            compare(view.zv1_binding(14), "")
            compare(view.zv1_binding(18), "pitch")
            compare(view.zv1_binding(21), "speed")
            // Nothing filled in yet: binding code 0, the table's first row, a heading.
            view.pad_codes = []
            compare(view.zv1_binding(13), "")
        }

        function test_held_controls() {
            const view = make({})
            const held = []
            for (let i = 0; i < 68; ++i)
                held.push(false)
            held[19] = true
            view.pad_held = held
            const cases = [
                {control: 14, held: true, what: "the right stick by its up-and-down axis"},
                {control: 21, held: true},
                {control: 20, held: false},
                {control: 2, held: false},
                {control: 13, held: false},
                {control: 22, held: false, what: "no such control"},
            ]
            for (const c of cases)
                compare(view.control_held(c.control), c.held, c.what || ("control " + c.control))
            held[19] = false
            held[16] = true
            held[6] = true
            view.pad_held = held
            verify(view.control_held(2))
            verify(view.control_held(0), "the left trigger is pad code 6")
            verify(!view.control_held(14))
            view.pad_held = [true]
            verify(view.control_held(13), "A is pad code 0")
            verify(!view.control_held(12), "past the list's end")
        }

        function test_choose_opens_the_chooser_for_a_callout_row() {
            const stick = "qrc:/zv1/launcher/glyphs/STICK.svg"
            const view = make({joystick_mode_index: 3, pad_codes: codes({17: -11, 7: -18})})
            view.choose({code: 19, glyph: stick, caption: "up and down"}, "Left stick")
            compare(view.chooser_control, 17)
            compare(view.chooser_title, "Left stick, up and down")
            compare(String(view.chooser_glyph), stick)
            verify(view.chooser_reversed)
            compare(view.chooser_binding, -11)
            view.chooser_control = -1
            view.choose({code: 8, glyph: "qrc:/zv1/launcher/glyphs/rt.svg", caption: ""}, "RT")
            compare(view.chooser_control, 7)
            compare(view.chooser_title, "RT", "no caption: the box title alone")
            verify(!view.chooser_reversed)
            // A whole stick sets the heading but leaves the chooser closed.
            view.choose({code: 14, glyph: stick, caption: "move"}, "Right stick")
            compare(view.chooser_control, -1)
            compare(view.chooser_title, "Right stick, move")
            verify(!view.chooser_reversed)
            view.choose({code: 22, glyph: stick, caption: ""}, "?")
            compare(view.chooser_control, -1)
        }

        function test_choose_index_reads_the_control_and_its_binding() {
            const cases = [
                {pad: 7, code: -19, title: "RT", glyph: "rt.svg", reversed: true},
                {pad: 7, code: -18, title: "RT", glyph: "rt.svg", reversed: false},
                {pad: 7, code: -3, title: "RT", glyph: "rt.svg", reversed: false},
                {pad: 20, code: -13, title: "Button 1", glyph: "", reversed: true},
                {pad: 54, code: -1, title: "Hat 1", glyph: "DPAD_LEFT.svg", reversed: false},
                {pad: 63, code: -15, title: "Axis 4 \u00B7 Throttle", glyph: "STICK.svg", reversed: true},
            ]
            for (const c of cases) {
                const bound = {}
                bound[c.pad] = c.code
                const view = make({joystick_mode_index: 3, pad_codes: codes(bound),
                                   pad_axis_kinds: [0, 0, 0, 11]})
                view.choose_index(c.pad)
                compare(view.chooser_control, c.pad, c.title)
                compare(view.chooser_title, c.title)
                compare(String(view.chooser_glyph), c.glyph === "" ? "" : "qrc:/zv1/launcher/glyphs/" + c.glyph)
                compare(view.chooser_reversed, c.reversed, c.pad + " bound to " + c.code)
            }
        }

        function test_a_press_on_the_pad_opens_the_chooser_only_where_it_may() {
            const raw = {joystick_mode_index: 3, joystick_source_index: 3}
            const diagram = {joystick_mode_index: 3, joystick_source_index: 1}
            const cases = [
                {what: "a raw button on the raw page", view: raw, pad: 20, opens: true, title: "Button 1"},
                {what: "a raw axis on the raw page", view: raw, pad: 67, opens: true, title: "Axis 8"},
                {what: "a controller button on the raw page", view: raw, pad: 0, opens: false},
                {what: "a controller button on the diagram", view: diagram, pad: 19, opens: true,
                 title: "Right stick, up and down"},
                {what: "a raw button on the diagram", view: diagram, pad: 20, opens: false},
                {what: "outside the Custom mode", view: {joystick_mode_index: 2}, pad: 0, opens: false},
                {what: "the remake's Custom mode", view: {joystick_mode_index: 3, controls_game: 1}, pad: 0,
                 opens: false},
                {what: "the key and mouse page", view: {controls_page: 1, joystick_mode_index: 3}, pad: 0,
                 opens: false},
            ]
            for (const c of cases) {
                const view = make(c.view)
                view.press_control(c.pad)
                compare(view.chooser_control, c.opens ? c.pad : -1, c.what)
                if (c.opens)
                    compare(view.chooser_title, c.title, c.what)
            }
            // An open chooser is neither retargeted nor closed by a press.
            const view = make(diagram)
            view.press_control(13)
            view.press_control(2)
            compare(view.chooser_control, 13)
            compare(view.chooser_title, "D-pad")
        }

        function test_pick_reports_the_choice_then_closes() {
            const view = make({joystick_mode_index: 3})
            const changed = createTemporaryObject(spy_component, stage,
                                                  {target: view, signalName: "pad_code_changed"})
            const order = []
            view.pad_code_changed.connect(function(control, code) {
                order.push("reported while " + view.chooser_control)
            })
            view.choose_index(13)
            view.pick(-2)
            compare(changed.count, 1)
            compare(changed.signalArguments[0][0], 13)
            compare(changed.signalArguments[0][1], -2)
            compare(order, ["reported while 13"], "the chooser closes after the report")
            compare(view.chooser_control, -1)
            compare(view.chooser_title, "D-pad", "the heading stays until the next opening")
            view.pick(5)
            compare(changed.signalArguments[1][0], -1, "closed: control -1, which the logic ignores")
            compare(view.chooser_control, -1)
        }

        function test_help_lines_of_game_actions_name_their_keys() {
            const view = make({joystick_mode_index: 3})
            const fire = row_of(view, "fire-guns")
            const yaw = row_of(view, "yaw-left")
            const rows = []
            for (let i = 0; i <= yaw; ++i)
                rows.push([])
            rows[fire] = [{inputs: ["space"], separator: "", detail: "", locked: false},
                          {inputs: ["ctrl", "f"], separator: "+", detail: "", locked: false}]
            view.keyboard_bindings = rows
            compare(view.choice_help(fire, 0), "Fires while held. Keyboard and mouse: Space / Ctrl + F.")
            compare(view.choice_help(yaw, 0), "Steers while held. Keyboard and mouse: \u2014.")
            compare(view.code_label(fire, 0), "fire guns", "the row's caption in lower case")
            compare(view.choice_help(-13, 16), "Right turns right and left turns left. Reversed: the other way round.")
            compare(view.stick_help(-12, false), "Up turns right and down turns left.")
            verify(view.axis_horizontal(62))
            compare(view.axis_choice_label(-15, true), "Roll left")
            compare(view.axis_kind_name(11), "Throttle")
            compare(view.raw_axis_fixed_label(1), "pitch")
        }

        function test_raw_inputs_show_their_codes_in_the_custom_mode() {
            const view = make({joystick_mode_index: 3, joystick_source_index: 3,
                               pad_codes: codes({62: -13, 21: -3})})
            compare(view.raw_label(62), "yaw, reversed")
            compare(view.raw_label(21), "hold to roll and change speed")
            compare(view.raw_label(20), "")
            view.joystick_mode_index = 1
            compare(view.raw_label(23), "hold to roll and change speed", "button 4 in mode 1")
            compare(view.raw_fixed_label(26), "navigation display")
        }

        function test_the_glyphs_load_at_their_sizes() {
            const view = make({})
            const cases = [
                {pad: 0, width: 25, height: 25}, {pad: 1, width: 25, height: 25},
                {pad: 2, width: 25, height: 25}, {pad: 3, width: 25, height: 25},
                {pad: 8, width: 29, height: 25}, {pad: 9, width: 29, height: 25},
                {pad: 4, width: 49, height: 32}, {pad: 5, width: 49, height: 32},
                {pad: 6, width: 49, height: 32}, {pad: 7, width: 49, height: 32},
                {pad: 12, width: 64, height: 64}, {pad: 13, width: 64, height: 64},
                {pad: 14, width: 64, height: 64}, {pad: 15, width: 64, height: 64},
                {pad: 10, width: 64, height: 64},
            ]
            // In the dark scheme the black line glyphs come drawn in the text colour, in their
            // own proportions; the face buttons keep their colours.
            for (const dark of [false, true]) {
                if (dark)
                    view.palette.window = "#202020"
                for (const c of cases) {
                    const what = "glyph of " + c.pad + (dark ? ", dark" : "")
                    const source = String(view.control_glyph(c.pad))
                    const tinted = dark && c.pad >= 4 && c.pad !== 8 && c.pad !== 9
                    compare(source.toLowerCase().startsWith("image://tinted/ffffff/"), tinted, what + ": " + source)
                    const image = createTemporaryObject(image_component, null, {source: source})
                    tryCompare(image, "status", Image.Ready, 5000, what)
                    compare(image.sourceSize.width, c.width, what)
                    compare(image.sourceSize.height, c.height, what)
                }
            }
            compare(view.control_glyph(30), "", "a raw button has no glyph")
        }
    }
}
