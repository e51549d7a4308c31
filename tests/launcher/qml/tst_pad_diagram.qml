// The game-controller page's diagram: the picture's scale and place at three view widths, the
// callout boxes' rows and places per mode, their texts and held tints, the chooser opened by a
// click in the Custom mode only, the rebind tip of a row, the leaders, the button glyphs, the
// device line and the restore button.
import QtQuick
import QtTest
import Zv1.Launcher
import "qrc:/zv1/launcher"

Item {
    id: stage
    width: 1100
    height: 900

    Component {
        id: view_component
        ControlsView {}
    }
    Component {
        id: spy_component
        SignalSpy {}
    }

    TestCase {
        name: "PadDiagram"
        when: windowShown

        function make(properties) {
            const values = {controls_page: 0, width: 640, height: 800}
            for (const key in properties)
                values[key] = properties[key]
            const view = createTemporaryObject(view_component, stage, values)
            view.start_trackers()
            return view
        }
        function part(view, name) {
            const item = findChild(view, name)
            verify(item !== null, name)
            return item
        }
        function rows_of(box) {
            const rows = []
            for (let i = 0; i < box.row_count; ++i)
                rows.push(findChild(box, "box_row_" + i))
            return rows
        }
        function row_text(box, i) {
            return findChild(findChild(box, "box_row_" + i), "row_text")
        }
        function held(list) {
            const values = []
            for (let i = 0; i < 68; ++i)
                values.push(list.indexOf(i) >= 0)
            return values
        }

        function test_the_picture_and_boxes_at_three_widths() {
            // 640: the width term (640 - 420) / 446 holds the scale at 0.5.
            let view = make({width: 640, height: 800})
            let picture = part(view, "pad_picture")
            compare(view.diagram_scale, 0.5)
            compare(picture.x, 208.5)
            compare(picture.y, 52)
            compare(picture.width, 223)
            compare(picture.height, 172.5)
            compare(part(view, "back_box").x, 204)
            compare(part(view, "back_box").width, 110)
            compare(part(view, "start_box").x, 326)
            compare(part(view, "lt_box").width, 196)
            compare(part(view, "rt_box").x, 444)
            // 800: boxes 236 wide, the width term 300 / 446, the picture from x 250.
            view = make({width: 800, height: 800})
            picture = part(view, "pad_picture")
            fuzzyCompare(view.diagram_scale, 300 / 446, 1e-9)
            fuzzyCompare(picture.x, 250, 1e-9)
            fuzzyCompare(picture.width, 300, 1e-9)
            compare(part(view, "rt_box").x, 564)
            fuzzyCompare(part(view, "back_box").width, 140, 1e-9)
            // 1000: the height decides, as long as it allows less than the width.
            view = make({width: 1000, height: 500})
            const page = view.page_height
            const scale = Math.min((page - 52) / 345, 500 / 446)
            fuzzyCompare(view.diagram_scale, scale, 1e-9)
            fuzzyCompare(part(view, "pad_picture").x, (1000 - 446 * scale) / 2, 1e-9)
            compare(part(view, "start_box").x, 506)
            compare(part(view, "start_box").width, Math.max(110, Math.min(150, 223 * scale - 10)))
        }

        function test_the_box_rows_and_columns_in_each_mode() {
            const cases = [
                {what: "Original", mode: 0, stick_rows: 2, editable: false},
                {what: "Custom", mode: 3, stick_rows: 3, editable: true},
            ]
            for (const c of cases) {
                const view = make({width: 800, height: 470, joystick_mode_index: c.mode})
                const heights = {lt_box: 46, lb_box: 46, dpad_box: 112, rt_box: 46, rb_box: 46,
                                 buttons_box: 112, back_box: 46, start_box: 46,
                                 left_stick_box: 24 + 22 * c.stick_rows,
                                 right_stick_box: 24 + 22 * c.stick_rows}
                for (const name in heights) {
                    compare(part(view, name).height, heights[name], c.what + ": " + name)
                    compare(part(view, name).editable, c.editable, c.what + ": " + name)
                }
                const gap = view.diagram_gap
                verify(gap > 4 && gap < 44, c.what + ": the gap lies inside its limits, " + gap)
                compare(part(view, "lb_box").y, 36 + 46 + gap)
                // Each column ends at the page's bottom edge.
                const dpad = part(view, "dpad_box")
                const right_stick = part(view, "right_stick_box")
                fuzzyCompare(dpad.y + dpad.height, view.page_height, 1e-9)
                fuzzyCompare(right_stick.y + right_stick.height, view.page_height, 1e-9)
            }
        }

        function test_what_the_rows_say_in_the_original_mode() {
            const view = make({joystick_mode_index: 0})
            compare(row_text(part(view, "rt_box"), 0).text, "fire guns")
            compare(row_text(part(view, "lt_box"), 0).text, "hold to roll and change speed")
            compare(row_text(part(view, "left_stick_box"), 0).text, "move: pitch and yaw")
            compare(row_text(part(view, "left_stick_box"), 1).text, "click: \u2014")
            compare(row_text(part(view, "left_stick_box"), 1).opacity, 0.45)
            const buttons = part(view, "buttons_box")
            compare(row_text(buttons, 0).text, "\u2014", "Y")
            compare(row_text(buttons, 2).text, "hold to roll and change speed", "B")
            compare(row_text(buttons, 3).text, "fire guns", "A")
            compare(row_text(buttons, 3).opacity, 1)
            compare(row_text(part(view, "back_box"), 0).text, "cycle views")
            compare(row_text(part(view, "start_box"), 0).text, "pause")
            compare(row_text(part(view, "dpad_box"), 0).text, "\u2014")
            // The remake's D-pad left, outside the Original mode.
            view.controls_game = 1
            view.joystick_mode_index = 2
            compare(row_text(part(view, "dpad_box"), 2).text, "in-flight computer")
            compare(row_text(part(view, "dpad_box"), 0).text, "\u2014")
        }

        function test_a_held_control_tints_its_row() {
            const view = make({joystick_mode_index: 0})
            const accent = view.theme_accent
            view.pad_held = held([6, 16])
            const lt_row = rows_of(part(view, "lt_box"))[0]
            fuzzyCompare(lt_row.color.a, 0.35, 0.01)
            compare(lt_row.color.r, accent.r)
            const stick_rows = rows_of(part(view, "left_stick_box"))
            fuzzyCompare(stick_rows[0].color.a, 0.35, 0.01, "the whole stick by its x axis")
            compare(stick_rows[1].color.a, 0, "the click row follows pad code 10 alone")
            compare(rows_of(part(view, "rt_box"))[0].color.a, 0)
            view.pad_held = held([])
            compare(lt_row.color.a, 0, "the same row, untinted")
            // In the Custom mode only the row of the held axis is lit.
            view.joystick_mode_index = 3
            view.pad_held = held([17])
            const custom_rows = rows_of(part(view, "left_stick_box"))
            compare(custom_rows[0].color.a, 0)
            fuzzyCompare(custom_rows[1].color.a, 0.35, 0.01)
        }

        function test_the_pointer_lights_a_row_only_where_it_can_be_clicked() {
            const view = make({joystick_mode_index: 1})
            let row = rows_of(part(view, "rb_box"))[0]
            mouseMove(row, 50, 11)
            compare(row.color.a, 0, "not editable")
            mouseMove(stage, 1090, 890)
            view.joystick_mode_index = 3
            row = rows_of(part(view, "rb_box"))[0]
            mouseMove(row, 50, 11)
            fuzzyCompare(row.color.a, 0.15, 0.01)
            view.pad_held = held([5])
            fuzzyCompare(row.color.a, 0.35, 0.01, "held wins over the pointer")
            mouseMove(stage, 1090, 890)
        }

        function test_a_click_opens_the_chooser_in_the_custom_mode_only() {
            let view = make({joystick_mode_index: 2})
            let row = rows_of(part(view, "lt_box"))[0]
            mouseClick(row, 50, 11)
            compare(view.chooser_control, -1, "not editable outside the Custom mode")
            view = make({joystick_mode_index: 3, pad_codes: [-1, -1, -17]})
            const cases = [
                {box: "left_stick_box", row: 0, control: 16, title: "Left stick, left and right"},
                {box: "buttons_box", row: 1, control: 2, title: "X", reversed: true},
                {box: "buttons_box", row: 3, control: 0, title: "A"},
                {box: "dpad_box", row: 2, control: 14, title: "D-pad"},
                {box: "right_stick_box", row: 2, control: 11, title: "Right stick, click"},
                {box: "back_box", row: 0, control: 8, title: "Back"},
            ]
            for (const c of cases) {
                view.chooser_control = -1
                row = rows_of(part(view, c.box))[c.row]
                mouseClick(row, 50, 11)
                compare(view.chooser_control, c.control, c.box)
                compare(view.chooser_title, c.title, c.box)
                compare(view.chooser_reversed, !!c.reversed, c.box)
            }
        }

        function test_a_row_brings_up_the_rebind_tip_outside_the_custom_mode() {
            const view = make({joystick_mode_index: 1})
            const row = rows_of(part(view, "rb_box"))[0]
            mouseMove(row, 50, 11)
            compare(view.tip_id, 5, "the right shoulder's pad code")
            tryCompare(view, "tip_visible", true)
            compare(findChild(view, "tip_body_text").text, "To rebind it, choose Custom in Control mode.")
            const at = findChild(row, "row_text").mapToItem(view, 0, 0)
            compare(view.tip_top, at.y)
            mouseMove(stage, 1090, 890)
            tryCompare(view, "tip_visible", false)
            compare(view.tip_id, -1)
            // A whole stick's tip id is 20; in the Custom mode no tip comes.
            mouseMove(rows_of(part(view, "left_stick_box"))[0], 50, 11)
            compare(view.tip_id, 20)
            mouseMove(stage, 1090, 890)
            view.joystick_mode_index = 3
            mouseMove(rows_of(part(view, "lt_box"))[0], 50, 11)
            compare(view.tip_id, -1)
            verify(!view.tip_timer.running)
        }

        function test_a_tip_goes_with_the_diagram_under_the_pointer() {
            const view = make({joystick_mode_index: 1})
            mouseMove(rows_of(part(view, "rb_box"))[0], 50, 11)
            verify(view.tip_timer.running)
            // A device without a mapping: the raw inputs page takes the diagram's place. It has
            // no inputs, so that no row of that page comes under the pointer with a tip of its own.
            view.pad_device = {connected: true, mapped: false, name: "Stick", buttons: 0}
            tryCompare(view, "tip_id", -1)
            verify(!view.tip_timer.running)
            verify(!view.tip_visible)
        }

        function test_the_leaders_meet_their_boxes_and_controls() {
            const view = make({width: 640, height: 800})
            const s = 0.5
            const dot = findChild(part(view, "lt_leader"), "leader_dot")
            compare(dot.x, 208.5 + 97.9 * s - 3)
            compare(dot.y, 52 + 35 * s - 3)
            compare(dot.width, 6)
            // The left trigger's leader runs from the box's right edge at its centre height.
            const lt = part(view, "lt_box")
            const lt_h = findChild(part(view, "lt_leader"), "leader_h")
            compare(lt_h.x, 196)
            compare(lt_h.width, 208.5 + 97.9 * s - 196)
            compare(lt_h.y, lt.y + lt.height / 2 - 0.5)
            // The face buttons' leader is level with them; the Back leader is straight down.
            const buttons_v = findChild(part(view, "buttons_leader"), "leader_v")
            compare(buttons_v.height, 0)
            compare(part(view, "buttons_box").anchor_y, 52 + 111 * s)
            const back_h = findChild(part(view, "back_leader"), "leader_h")
            const back_v = findChild(part(view, "back_leader"), "leader_v")
            compare(back_h.width, 0)
            compare(back_v.y, 46, "from the Back box's bottom edge")
            compare(back_v.height, 52 + 115.5 * s - 46)
            const rt_h = findChild(part(view, "rt_leader"), "leader_h")
            compare(rt_h.x + rt_h.width, 444, "to the right column's left edge")
            compare(dot.color.a, 140 / 255)
        }

        function test_the_button_glyphs_follow_the_picture() {
            const view = make({width: 1000, height: 500})
            const s = view.diagram_scale
            const glyphs = []
            const children = part(view, "pad_diagram").children
            for (let i = 0; i < children.length; ++i) {
                if (children[i].objectName === "button_glyph")
                    glyphs.push(children[i])
            }
            compare(glyphs.length, 6)
            const a = glyphs[0]
            verify(String(a.source).endsWith("A.svg"))
            fuzzyCompare(a.x, view.diagram_x + 319 * s, 1e-9)
            fuzzyCompare(a.y, 52 + 127.8 * s, 1e-9)
            fuzzyCompare(a.width, 25 * s, 1e-9)
            const start = glyphs[5]
            verify(String(start.source).endsWith("START.svg"))
            fuzzyCompare(start.width, 27.9 * s, 1e-9)
            fuzzyCompare(start.height, 23.9 * s, 1e-9)
            tryCompare(part(view, "pad_picture"), "status", Image.Ready)
        }

        function test_the_device_line() {
            const view = make({width: 640, pad_devices: []})
            compare(findChild(view, "device_chooser"), null)
            compare(findChild(view, "device_name"), null)
            view.pad_devices = ["Pad one", ""]
            view.pad_device = {connected: false, mapped: false, name: "", buttons: 0}
            const name = part(view, "device_name")
            compare(name.text, "Joystick \u2014 not connected")
            compare(name.opacity, 0.7)
            compare(name.width, 192)
            view.pad_device = {connected: true, mapped: true, name: "Pad one", buttons: 11}
            compare(part(view, "device_name").text, "Pad one")
            view.pad_devices = ["Pad one", "Pad two"]
            tryVerify(function() { return findChild(view, "device_name") === null })
            const chooser = part(view, "device_chooser")
            compare(chooser.width, 192)
            compare(chooser.currentIndex, 0)
            const chosen = createTemporaryObject(spy_component, stage,
                                                 {target: view, signalName: "pad_slot_chosen"})
            chooser.activated(1)
            compare(chosen.count, 1)
            compare(chosen.signalArguments[0][0], 1)
            compare(view.pad_slot, 1)
            compare(chooser.currentIndex, 1)
        }

        function test_the_restore_button_reaches_pad_reset() {
            const view = make({joystick_mode_index: 3})
            const reset = createTemporaryObject(spy_component, stage,
                                                {target: view, signalName: "pad_reset"})
            const button = part(view, "restore_defaults_button")
            mouseClick(button)
            mouseClick(button)
            compare(reset.count, 2)
            view.joystick_mode_index = 2
            tryVerify(function() { return findChild(view, "restore_defaults_button") === null })
        }
    }
}
