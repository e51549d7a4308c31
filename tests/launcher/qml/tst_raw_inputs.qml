// The raw joystick inputs page: the axis bar and the input row on their own, then the page per
// device (when it exists, its device line, which sections and rows it lists and where), the rows'
// live values, bindings, clicks and rebind tips, the slot chooser and the colour scheme.
import QtQuick
import QtQuick.Layouts
import QtTest
import Zv1.Launcher
import "qrc:/zv1/launcher"

Item {
    id: stage
    width: 1100
    height: 1000

    Component {
        id: view_component
        ControlsView {}
    }
    Component {
        id: spy_component
        SignalSpy {}
    }
    Component {
        id: bar_in_layout
        RowLayout {
            property alias bar: bar
            property var view
            width: 300
            height: 80
            AxisBar {
                id: bar
                view: parent.view
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }
    }
    Component {
        id: row_component
        PadInputRow {
            objectName: "row"
            width: 300
        }
    }

    TestCase {
        name: "RawInputs"
        when: windowShown

        function make(properties) {
            const values = {controls_page: 0, width: 800, height: 1000, joystick_mode_index: 3,
                            joystick_source_index: 3}
            for (const key in properties)
                values[key] = properties[key]
            const view = createTemporaryObject(view_component, stage, values)
            view.start_trackers()
            waitForRendering(view)
            return view
        }
        // Layouts place their cells before the next frame is drawn.
        function settle(item) {
            waitForRendering(item)
        }
        function stick(buttons, hats, axes, extra) {
            const device = {connected: true, mapped: false, joystick: true, name: "Flight stick",
                            buttons: buttons, hats: hats, axes: axes}
            for (const key in extra)
                device[key] = extra[key]
            return device
        }
        function part(view, name) {
            const item = findChild(view, name)
            verify(item !== null, name)
            return item
        }
        function absent(view, name) {
            return findChild(view, name) === null
        }
        function held(codes) {
            const values = []
            for (let i = 0; i < 68; ++i)
                values.push(codes.indexOf(i) >= 0)
            return values
        }
        function column_rows(view, column) {
            const col = findChild(view, "button_column_" + column)
            if (col === null)
                return -1
            let n = 0
            for (let i = 0; i < col.children.length; ++i) {
                if (String(col.children[i].objectName).startsWith("button_row_"))
                    ++n
            }
            return n
        }

        function test_the_bar_fills_from_its_centre_and_keeps_its_size() {
            const view = make({})
            const holder = createTemporaryObject(bar_in_layout, view, {view: view})
            const bar = holder.bar
            compare(bar.width, 52, "a layout offering more room")
            compare(bar.height, 10)
            const fill = findChild(bar, "axis_bar_fill")
            const centre = findChild(bar, "axis_bar_centre")
            compare(centre.x, 26)
            compare(centre.height, 10)
            compare(fill.y, 1)
            compare(fill.height, 8)
            const cases = [{v: -1, x: 0, w: 26}, {v: 1, x: 26, w: 26}, {v: 0, x: 26, w: 0},
                           {v: -0.5, x: 13, w: 13}, {v: 0.5, x: 26, w: 13},
                           {v: 1.7, x: 26, w: 26}, {v: -3, x: 0, w: 26}]
            for (const c of cases) {
                bar.value = c.v
                compare(fill.x, c.x, "x at " + c.v)
                compare(fill.width, c.w, "width at " + c.v)
            }
            verify(Qt.colorEqual(fill.color, view.theme_accent))
            verify(Qt.colorEqual(bar.color, "#B3FFFFFF"))
            verify(Qt.colorEqual(bar.border.color, "#73000000"))
        }

        function test_a_row_lays_out_its_cells_and_dims_a_missing_binding() {
            const view = make({})
            const row = createTemporaryObject(row_component, view, {view: view})
            settle(row)
            compare(row.height, 22)
            const action = findChild(row, "row_action")
            compare(action.text, "\u2014")
            compare(action.opacity, 0.45)
            compare(action.x, 0, "no label: the action starts at the 6 px padding")
            compare(action.mapToItem(row, 0, 0).x, 6)
            row.binding_text = " "
            compare(action.text, " ")
            compare(action.opacity, 1, "a space is a binding")
            // A one-digit label right-aligned in its 15 px cell.
            row.label = "7"
            settle(row)
            const label = findChild(row, "row_label")
            compare(label.width, 15)
            compare(label.horizontalAlignment, Text.AlignRight)
            compare(label.font.weight, 600)
            compare(action.mapToItem(row, 0, 0).x, 6 + 15 + 6)
            // The glyph before the bar, the kind after it.
            row.glyph = view.control_glyph(52)
            row.is_axis = true
            row.kind = "X axis"
            settle(row)
            const glyph = findChild(row, "row_glyph")
            const bar = findChild(row, "row_bar")
            const kind = findChild(row, "row_kind")
            compare(glyph.width, 18)
            compare(glyph.mapToItem(row, 0, 0).x, 27)
            compare(glyph.mapToItem(row, 0, 0).y, 0)
            compare(bar.mapToItem(row, 0, 0).x, 27 + 18 + 6)
            compare(bar.mapToItem(row, 0, 0).y, 6)
            compare(kind.mapToItem(row, 0, 0).x, 51 + 52 + 6)
            verify(action.mapToItem(row, 0, 0).x > kind.mapToItem(row, 0, 0).x)
            row.axis_value = -4
            compare(findChild(bar, "row_bar_fill").x, 0, "beyond -1 a full left half")
            row.label = ""
            settle(row)
            verify(findChild(row, "row_label") === null, "the label cell goes")
            compare(glyph.mapToItem(row, 0, 0).x, 6)
        }

        function test_a_row_answers_the_pointer_only_while_editable_but_always_reports_it() {
            const view = make({})
            const row = createTemporaryObject(row_component, view, {view: view, x: 40, y: 30})
            const clicks = createTemporaryObject(spy_component, stage,
                                                 {target: row, signalName: "clicked"})
            const hovers = createTemporaryObject(spy_component, stage,
                                                 {target: row, signalName: "hover_changed"})
            const area = findChild(row, "row_touch")
            compare(hovers.count, 0, "nothing reported when made")
            mouseMove(row, 100, 11)
            compare(hovers.count, 1)
            compare(hovers.signalArguments[0][0], true)
            compare(hovers.signalArguments[0][1], 40)
            compare(hovers.signalArguments[0][2], 30)
            compare(hovers.signalArguments[0][3], 22)
            compare(hovers.signalArguments[0][4], row, "the row passes itself")
            compare(row.color.a, 0, "no hover tint while not editable")
            compare(area.cursorShape, Qt.ArrowCursor)
            mouseClick(row, 100, 11)
            compare(clicks.count, 0)
            row.editable = true
            fuzzyCompare(row.color.a, 0.15, 0.01)
            compare(area.cursorShape, Qt.PointingHandCursor)
            mouseClick(row, 100, 11)
            compare(clicks.count, 1)
            row.held = true
            fuzzyCompare(row.color.a, 0.35, 0.01, "held wins")
            mouseMove(stage, 1090, 990)
            compare(hovers.count, 2)
            compare(hovers.signalArguments[1][0], false)
            fuzzyCompare(row.color.a, 0.35, 0.01, "held without the pointer")
            row.held = false
            compare(row.color.a, 0)
        }

        function test_when_the_page_stands_in_for_the_diagram() {
            const pad = stick(12, 1, 4, {joystick: false, mapped: true})
            const cases = [
                {what: "no device, Automatic", mode: 0, source: 0, device: {}, shown: false},
                {what: "no device, Custom with Joystick", mode: 3, source: 3, device: {},
                 shown: true},
                {what: "an unmapped stick", mode: 0, source: 0, device: stick(12, 1, 4),
                 shown: true},
                {what: "an unmapped stick, Custom with Gamepad", mode: 3, source: 1,
                 device: stick(12, 1, 4), shown: false},
                {what: "an unmapped stick, Custom with Steam Controller", mode: 3, source: 4,
                 device: stick(12, 1, 4), shown: false},
                {what: "an unmapped stick, Custom with Automatic", mode: 3, source: 0,
                 device: stick(12, 1, 4), shown: true},
                {what: "a mapped pad", mode: 1, source: 3, device: pad, shown: false},
                {what: "a mapped pad, Custom with Joystick", mode: 3, source: 3, device: pad,
                 shown: true},
                {what: "an unmapped stick, Steam Deck mode", mode: 4, source: 0,
                 device: stick(12, 1, 4), shown: false},
                {what: "an unmapped stick, the remake's data", mode: 3, source: 3, game: 1,
                 device: stick(12, 1, 4), shown: true},
            ]
            for (const c of cases) {
                const view = make({joystick_mode_index: c.mode, joystick_source_index: c.source,
                                   pad_device: c.device, controls_game: c.game || 0})
                compare(findChild(view, "raw_inputs_page") !== null, c.shown, c.what)
                const steam = view.steam_deck_shown || view.steam_controller_shown
                compare(findChild(view, "pad_diagram") !== null, !c.shown && !steam,
                        c.what + ": the diagram otherwise")
            }
            const keyboard = make({controls_page: 1, pad_device: stick(12, 1, 4)})
            verify(absent(keyboard, "raw_inputs_page"), "never on the keyboard page")
        }

        function test_without_a_device_every_raw_input_is_listed() {
            const view = make({pad_devices: ["", ""], pad_device: {}})
            compare(part(view, "device_name").text, "Joystick \u2014 not connected")
            compare(part(view, "device_name").font.pixelSize, 14)
            compare(part(view, "device_name").font.weight, 700)
            compare(part(view, "device_details").text,
                    "Connect a joystick to see its inputs, or edit bindings offline.")
            compare(part(view, "device_details").opacity, 0.7)
            verify(String(part(view, "device_icon").source).endsWith("/flight_stick.svg"))
            verify(absent(view, "device_chooser"))
            // The sections: axes and two hats on the left, the buttons to their right.
            const axes = part(view, "axes_section")
            compare(axes.height, 200)
            compare(part(view, "axes_section_title").text, "Axes")
            compare(part(view, "hat_section_0").height, 112)
            compare(part(view, "hat_section_0_title").text, "Hat 1")
            compare(part(view, "hat_section_1_title").text, "Hat 2")
            verify(absent(view, "hat_section_2"))
            compare(part(view, "hat_section_0").mapToItem(axes, 0, 0).y, 208)
            compare(part(view, "hat_section_1").mapToItem(axes, 0, 0).y, 328)
            const buttons = part(view, "buttons_section")
            compare(buttons.height, 266)
            compare(buttons.mapToItem(axes, 0, 0).y, 0)
            const scroll = part(view, "inputs_scroll")
            const left = (scroll.availableWidth - 12) / 2
            compare(axes.width, left)
            compare(buttons.width, left)
            compare(buttons.mapToItem(axes, 0, 0).x, left + 12)
            for (let a = 0; a < 8; ++a) {
                const row = part(view, "axis_row_" + a)
                compare(findChild(row, "axis_row_" + a + "_label").text, String(a + 1))
                compare(row.x, 4)
                compare(row.y, 20 + 22 * a)
                compare(row.width, left - 8)
                compare(findChild(row, "axis_row_" + a + "_bar_fill").width, 0, "at the centre")
                verify(findChild(row, "axis_row_" + a + "_kind") === null, "no kind known")
            }
            verify(absent(view, "axis_row_8"))
            const arrows = ["UP.svg", "DOWN.svg", "DPAD_LEFT.svg", "DPAD_RIGHT.svg"]
            for (let h = 0; h < 2; ++h) {
                for (let d = 0; d < 4; ++d) {
                    const name = "hat_row_" + h + "_" + d
                    verify(String(part(view, name + "_glyph").source).endsWith(arrows[d]), name)
                    verify(absent(view, name + "_label"), name)
                    compare(part(view, name).y, 20 + 22 * d)
                }
            }
            compare([column_rows(view, 0), column_rows(view, 1), column_rows(view, 2)],
                    [11, 11, 10])
            compare(part(view, "button_row_11").parent.objectName, "button_column_1")
            compare(part(view, "button_row_11").y, 0)
            compare(findChild(part(view, "button_row_31"), "button_row_31_label").text, "32")
            verify(absent(view, "button_row_32"))
        }

        function test_what_a_connected_device_lists() {
            const cases = [
                {what: "40 buttons, 3 hats, 12 axes", device: stick(40, 3, 12), axes: 8, hats: 2,
                 columns: [11, 11, 10],
                 details: "Joystick \u00b7 40 buttons \u00b7 3 hats \u00b7 12 axes"},
                {what: "17 buttons", device: stick(17, 1, 3), axes: 3, hats: 1,
                 columns: [6, 6, 5], details: "Joystick \u00b7 17 buttons \u00b7 1 hat \u00b7 3 axes"},
                {what: "16 buttons", device: stick(16, 0, 2), axes: 2, hats: 0, columns: [8, 8, -1],
                 details: "Joystick \u00b7 16 buttons \u00b7 0 hats \u00b7 2 axes"},
                {what: "12 buttons", device: stick(12, 1, 1), axes: 1, hats: 1, columns: [6, 6, -1],
                 details: "Joystick \u00b7 12 buttons \u00b7 1 hat \u00b7 1 axis"},
                {what: "1 button only", device: stick(1, 0, 0), axes: 0, hats: 0, columns: [1, 0, -1],
                 details: "Joystick \u00b7 1 button \u00b7 0 hats \u00b7 0 axes"},
                {what: "no button", device: stick(0, 2, 4), axes: 4, hats: 2, columns: [-1, -1, -1],
                 details: "Joystick \u00b7 0 buttons \u00b7 2 hats \u00b7 4 axes"},
                {what: "nothing at all", device: stick(0, 0, 0), axes: 0, hats: 0,
                 columns: [-1, -1, -1],
                 details: "Joystick \u00b7 0 buttons \u00b7 0 hats \u00b7 0 axes"},
            ]
            for (const c of cases) {
                const view = make({pad_devices: ["Flight stick", ""], pad_device: c.device})
                compare(part(view, "device_name").text, "Flight stick", c.what)
                compare(part(view, "device_details").text, c.details, c.what)
                compare(findChild(view, "axes_section") !== null, c.axes > 0, c.what)
                if (c.axes > 0)
                    compare(part(view, "axes_section").height, 24 + 22 * c.axes, c.what)
                verify(findChild(view, "axis_row_" + c.axes) === null, c.what)
                for (let h = 0; h < 3; ++h)
                    compare(findChild(view, "hat_section_" + h) !== null, h < c.hats, c.what + " hat " + h)
                compare([column_rows(view, 0), column_rows(view, 1), column_rows(view, 2)],
                        c.columns, c.what)
                if (c.columns[0] > 0) {
                    // The buttons keep to the right-hand column even with the left one empty.
                    const buttons = part(view, "buttons_section")
                    const scroll = part(view, "inputs_scroll")
                    compare(buttons.mapToItem(scroll.contentItem, 0, 0).x,
                            (scroll.availableWidth - 12) / 2 + 12, c.what)
                    compare(buttons.height, 24 + 22 * c.columns[0], c.what)
                }
            }
            // Button 7 of 12 heads the second column and stands for code 20 + 6.
            const view = make({joystick_mode_index: 3, pad_device: stick(12, 1, 1)})
            const seventh = part(view, "button_row_6")
            compare(seventh.parent.objectName, "button_column_1")
            compare(seventh.y, 0)
            compare(seventh.code, 26)
        }

        function test_the_picture_and_kind_of_an_unmapped_pad() {
            const pad = stick(10, 1, 6, {joystick: false, name: "Odd pad"})
            let view = make({joystick_mode_index: 0, joystick_source_index: 0, pad_device: pad,
                             pad_devices: ["Odd pad", ""]})
            verify(String(part(view, "device_icon").source).endsWith("/gamepad.svg"))
            compare(part(view, "device_details").text,
                    "Game controller \u00b7 10 buttons \u00b7 1 hat \u00b7 6 axes")
            view = make({joystick_mode_index: 3, joystick_source_index: 3, pad_device: pad})
            verify(String(part(view, "device_icon").source).endsWith("/flight_stick.svg"),
                   "the Joystick source shows the stick")
            verify(part(view, "device_details").text.startsWith("Game controller"))
        }

        function test_live_values_kinds_and_held_inputs() {
            const view = make({joystick_mode_index: 0, joystick_source_index: 0,
                               pad_device: stick(12, 1, 4)})
            view.pad_axis_values = [0, -1, 1]
            view.pad_axis_kinds = [1, 11]
            compare(findChild(view, "axis_row_0_bar_fill").width, 0)
            compare(findChild(view, "axis_row_1_bar_fill").x, 0, "-1 fills the left half")
            compare(findChild(view, "axis_row_1_bar_fill").width, 26)
            compare(findChild(view, "axis_row_2_bar_fill").x, 26, "+1 the right half")
            compare(findChild(view, "axis_row_2_bar_fill").width, 26)
            compare(findChild(view, "axis_row_3_bar_fill").width, 0, "past the list: the centre")
            compare(part(view, "axis_row_0_kind").text, "X axis")
            compare(part(view, "axis_row_1_kind").text, "Throttle")
            verify(absent(view, "axis_row_2_kind"))
            // Moving axis 2 moves only its own bar.
            view.pad_axis_values = [0, 0.5, 1]
            compare(findChild(view, "axis_row_1_bar_fill").width, 13)
            compare(findChild(view, "axis_row_0_bar_fill").width, 0)
            // Button 5 and hat 1 right held.
            view.pad_held = held([24, 55])
            fuzzyCompare(part(view, "button_row_4").color.a, 0.35, 0.01)
            compare(part(view, "button_row_3").color.a, 0)
            fuzzyCompare(part(view, "hat_row_0_3").color.a, 0.35, 0.01)
            compare(part(view, "hat_row_0_0").color.a, 0)
            compare(part(view, "axis_row_0").color.a, 0)
            view.pad_held = held([])
            compare(part(view, "button_row_4").color.a, 0)
        }

        function test_the_rows_show_the_fixed_meanings_or_the_custom_bindings() {
            const view = make({joystick_mode_index: 1, joystick_source_index: 0,
                               pad_device: stick(12, 1, 4)})
            for (const code of [20, 26, 27, 52, 60, 61, 63]) {
                const name = code >= 60 ? "axis_row_" + (code - 60)
                           : code >= 52 ? "hat_row_0_" + (code - 52) : "button_row_" + (code - 20)
                compare(part(view, name + "_action").text,
                        view.raw_label(code) === "" ? "\u2014" : view.raw_label(code), name)
                verify(!part(view, name).editable, name)
            }
            compare(part(view, "button_row_7_action").text, "autopilot")
            compare(part(view, "axis_row_1_action").text, "pitch")
            view.pad_device = stick(20, 1, 4)
            compare(part(view, "button_row_16_action").text, "\u2014", "button 17 means nothing")
            compare(part(view, "button_row_16_action").opacity, 0.45)
            // Custom: the row shows its own binding.
            view.joystick_mode_index = 3
            view.joystick_source_index = 3
            const codes = []
            for (let i = 0; i < 68; ++i)
                codes.push(-1)
            codes[20] = -2
            codes[62] = -15
            view.pad_codes = codes
            compare(part(view, "button_row_0_action").text, "cycle views")
            compare(part(view, "axis_row_2_action").text, "roll, reversed")
            compare(part(view, "button_row_1_action").text, "\u2014")
            verify(part(view, "button_row_0").editable)
        }

        function test_a_click_opens_the_chooser_in_the_custom_mode_only() {
            let view = make({joystick_mode_index: 2, joystick_source_index: 0,
                             pad_device: stick(12, 2, 4)})
            mouseClick(part(view, "button_row_0"), 60, 11)
            compare(view.chooser_control, -1, "no chooser outside the Custom mode")
            view = make({pad_device: stick(12, 2, 4)})
            const cases = [{row: "button_row_0", code: 20}, {row: "hat_row_1_2", code: 58},
                           {row: "axis_row_2", code: 62}]
            for (const c of cases) {
                view.chooser_control = -1
                mouseClick(part(view, c.row), 60, 11)
                compare(view.chooser_control, c.code, c.row)
                compare(view.chooser_title, view.control_title(c.code), c.row)
            }
        }

        function test_the_rebind_tip_outside_the_custom_mode() {
            const view = make({joystick_mode_index: 0, joystick_source_index: 0,
                               pad_device: stick(12, 1, 4)})
            const row = part(view, "button_row_2")
            mouseMove(row, 60, 11)
            compare(view.tip_id, 1022)
            tryCompare(view, "tip_visible", true)
            compare(part(view, "tip_body_text").text, "To rebind it, choose Custom in Control mode.")
            compare(view.tip_top, row.mapToItem(view, 0, 0).y)
            compare(view.tip_bottom, view.tip_top + 22)
            mouseMove(part(view, "axis_row_3"), 60, 11)
            compare(view.tip_id, 1063)
            mouseMove(stage, 1090, 990)
            tryCompare(view, "tip_visible", false)
            compare(view.tip_id, -1)
            // No tip in the Custom mode, nor with the remake's tables.
            const cases = [{mode: 3, game: 0}, {mode: 0, game: 1}]
            for (const c of cases) {
                const other = make({joystick_mode_index: c.mode, joystick_source_index: 0,
                                    controls_game: c.game, pad_device: stick(12, 1, 4)})
                mouseMove(part(other, "button_row_2"), 60, 11)
                compare(other.tip_id, -1, "mode " + c.mode + ", game " + c.game)
                verify(!other.tip_timer.running)
                mouseMove(stage, 1090, 990)
            }
        }

        function test_a_row_gone_from_under_the_pointer_takes_its_tip() {
            const view = make({joystick_mode_index: 0, joystick_source_index: 0,
                               pad_device: stick(12, 1, 4)})
            mouseMove(part(view, "button_row_10"), 60, 11)
            compare(view.tip_id, 1030)
            verify(view.tip_timer.running)
            view.pad_device = stick(3, 1, 4)
            tryCompare(view, "tip_id", -1)
            verify(!view.tip_timer.running)
            verify(!view.tip_visible)
            mouseMove(stage, 1090, 990)
        }

        function test_two_devices_bring_the_chooser() {
            const view = make({pad_devices: ["Stick one", "Stick two"],
                               pad_device: stick(12, 1, 4, {name: "Stick one"})})
            verify(absent(view, "device_name"))
            const chooser = part(view, "device_chooser")
            verify(chooser.width >= 160)
            compare(chooser.currentIndex, 0)
            compare(chooser.currentText, "Stick one")
            const chosen = createTemporaryObject(spy_component, stage,
                                                 {target: view, signalName: "pad_slot_chosen"})
            chooser.activated(1)
            compare(view.pad_slot, 1)
            compare(chosen.count, 1)
            compare(chosen.signalArguments[0][0], 1)
            view.pad_slot = 0
            compare(chooser.currentIndex, 0, "the slot set from outside moves it")
            view.pad_devices = ["Stick one", ""]
            tryVerify(function() { return findChild(view, "device_chooser") === null })
            compare(part(view, "device_name").text, "Stick one")
        }

        function test_long_texts_are_cut_and_tall_sections_scroll_down_only() {
            const name = "A joystick whose name goes on and on, far beyond anything that one line of "
                + "the page could ever hold"
            const view = make({width: 640, height: 360, pad_devices: [name, ""],
                               pad_device: stick(32, 2, 8, {name: name})})
            const shown = part(view, "device_name")
            compare(shown.elide, Text.ElideRight)
            compare(shown.lineCount, 1)
            verify(shown.truncated, "the name is cut at its end")
            verify(shown.x + shown.width <= view.width)
            const scroll = part(view, "inputs_scroll")
            compare(scroll.contentWidth, scroll.availableWidth, "never sideways")
            compare(scroll.contentHeight, 2 + 18 + 8 * 22 + 4 + 8 + 2 * 112 + 8, "the left column")
            verify(scroll.contentHeight > scroll.height, "taller than the page: it scrolls")
            verify(scroll.height >= 50)
        }

        function test_the_dark_scheme() {
            const view = make({pad_device: {}})
            const icon = part(view, "device_icon")
            tryCompare(icon, "status", Image.Ready)
            // A point on the base's lower stroke, drawn in the text colour.
            let pixel = grabImage(icon).pixel(20, 36)
            verify(pixel.a > 0.5, "the outline is drawn")
            verify(pixel.r < 0.1, "black in the light scheme")
            verify(Qt.colorEqual(part(view, "device_name").color, "#E6000000"))
            verify(Qt.colorEqual(part(view, "axes_section").color, "#F0F0F0"))
            view.palette.window = "#202020"
            verify(Qt.colorEqual(part(view, "device_name").color, "#FFFFFF"))
            verify(Qt.colorEqual(part(view, "device_details").color, "#FFFFFF"))
            verify(Qt.colorEqual(part(view, "axes_section").color, "#2C2C2C"))
            verify(Qt.colorEqual(part(view, "axes_section").border.color, "#14FFFFFF"))
            tryCompare(icon, "status", Image.Ready)
            tryVerify(function() { return grabImage(icon).pixel(20, 36).r > 0.9 },
                      5000, "white in the dark scheme")
        }
    }
}
