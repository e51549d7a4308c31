// The key and mouse page: the header, the table of each game with its headings and scroll
// limits, the rows' caption column, the bindings cells with their chips, dash and "+", and the
// key caps.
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

    TestCase {
        name: "KeyPage"
        when: windowShown

        function make(properties) {
            const values = {controls_page: 1, width: 900, height: 600}
            for (const key in properties)
                values[key] = properties[key]
            const view = createTemporaryObject(view_component, stage, values)
            view.start_trackers()
            return view
        }
        function spy(target, signal_name) {
            return createTemporaryObject(spy_component, stage, {target: target, signalName: signal_name})
        }
        function binding(names, separator, locked) {
            return {inputs: names, separator: separator || "", detail: "", locked: !!locked}
        }
        function shown(view, name) {
            const item = findChild(view, name)
            return item !== null && item.visible
        }
        function x_in(view, item) {
            return item.mapToItem(view, 0, 0).x
        }

        function test_the_rows_of_each_game() {
            const cases = [{game: 0, rows: 56, last: "Full screen"}, {game: 2, rows: 56, last: "Full screen"},
                           {game: -1, rows: 56, last: "Full screen"}, {game: 1, rows: 62, last: "Close"}]
            for (const c of cases) {
                const view = make({controls_game: c.game, height: 3000})
                const list = findChild(view, "bindings_list")
                compare(list.count, c.rows, "game " + c.game)
                compare(list.contentHeight, 40 * c.rows)
                const first = findChild(view, "bindings_row_0")
                verify(findChild(first, "row_heading").visible)
                compare(findChild(first, "row_heading").text, "Flight")
                verify(!findChild(first, "row_caption_area").visible, "a heading shows its text alone")
                verify(!findChild(first, "bindings_cell").visible)
                const last = findChild(view, "bindings_row_" + (c.rows - 1))
                compare(findChild(last, "row_caption").text, c.last)
                compare(last.y, 40 * (c.rows - 1), "rows 40 px apart")
            }
            const view = make({controls_game: 0, height: 3000})
            const turn = findChild(view, "bindings_row_11")
            compare(findChild(turn, "row_caption").text, "Full turn rate")
            verify(findChild(turn, "row_hint").visible)
            compare(findChild(turn, "row_hint").text, "hold with a turn key")
            verify(!findChild(findChild(view, "bindings_row_1"), "row_hint").visible)
        }

        function test_the_list_scrolls_between_its_limits() {
            const view = make({controls_game: 0})
            const list = findChild(view, "bindings_list")
            const table = findChild(view, "bindings_table")
            compare(list.height, table.height - 34)
            const bottom = 56 * 40 - list.height
            verify(bottom > 0)
            const bar = findChild(view, "bindings_scroll_bar")
            verify(bar.visible, "the rows are higher than the list")
            compare(bar.width, 14)
            compare(x_in(view, bar) + bar.width, x_in(view, list) + list.width)
            for (let turn = 0; turn < 60; ++turn)
                mouseWheel(list, 100, 100, 0, -120)
            compare(view.table_scroll_y, -bottom)
            compare(list.contentY, bottom)
            // The arrows show while the pointer is over the bar.
            mouseMove(bar, 7, bar.height / 2)
            tryCompare(findChild(bar, "scroll_down_arrow"), "visible", true)
            const down = findChild(bar, "scroll_down_arrow")
            const up = findChild(bar, "scroll_up_arrow")
            mouseClick(down)
            compare(view.table_scroll_y, -bottom, "a down arrow at the bottom moves nothing")
            mouseClick(up)
            compare(view.table_scroll_y, -bottom + 10)
            view.table_scroll_y = -5
            compare(list.contentY, 5, "the offset is shared with the list")
            mouseClick(up)
            compare(view.table_scroll_y, 0, "only the 5 px there are")
            mouseClick(up)
            compare(view.table_scroll_y, 0)
            view.table_scroll_y = -bottom + 5
            mouseClick(down)
            compare(view.table_scroll_y, -bottom)
            mouseMove(view, 10, 10)
            tryCompare(up, "visible", false)
            // The other game's table starts at its top.
            view.controls_game = 1
            compare(view.table_scroll_y, 0)
            compare(list.contentY, 0)
            compare(list.count, 62)
        }

        function test_no_scroll_bar_while_every_row_fits() {
            const view = make({height: 56 * 40 + 34 + 200})
            const list = findChild(view, "bindings_list")
            verify(list.height >= list.contentHeight)
            verify(!findChild(view, "bindings_scroll_bar").visible)
            mouseWheel(list, 100, 100, 0, -120)
            compare(view.table_scroll_y, 0)
            // A page area of 34 px or less leaves the list no height; the headings stay.
            const low = make({height: 40})
            compare(findChild(low, "bindings_list").height, 0)
            verify(findChild(low, "game_input_heading").visible)
        }

        function test_the_caption_column_at_three_widths() {
            const cases = [{width: 400, column: 240}, {width: 560, column: 257.6},
                           {width: 700, column: 322}, {width: 1000, column: 380}]
            for (const c of cases) {
                const view = make({width: c.width})
                const table = findChild(view, "bindings_table")
                fuzzyCompare(findChild(view, "key_or_mouse_heading").mapToItem(table, 0, 0).x, c.column,
                             0.001, "heading at " + c.width)
                compare(findChild(view, "game_input_heading").mapToItem(table, 0, 0).x, 14)
                const row = findChild(view, "bindings_row_1")
                fuzzyCompare(findChild(row, "row_caption_area").width, c.column - 28, 0.001,
                             "caption area at " + c.width)
                const cell = findChild(row, "bindings_cell")
                fuzzyCompare(cell.x, c.column, 0.001, "cell at " + c.width)
                compare(cell.y, 5)
                fuzzyCompare(cell.width, c.width - c.column - 14, 0.001)
            }
        }

        function test_a_long_caption_gives_way_to_its_hint() {
            const view = make({width: 400, height: 3000})
            const row = findChild(view, "bindings_row_25")
            const caption = findChild(row, "row_caption")
            const hint = findChild(row, "row_hint")
            verify(caption.implicitWidth + 8 + hint.implicitWidth > 240 - 28)
            compare(hint.width, hint.implicitWidth, "the hint is never shortened")
            compare(caption.width + 8 + hint.width, 240 - 28)
            verify(caption.truncated)
        }

        function test_the_cells_of_rows_with_their_limits() {
            const view = make({height: 3000})
            // roll-left: two defaults, the common limit of 2: no "+".
            verify(shown(view, "binding_chip_9_1"))
            verify(!shown(view, "add_binding_button_9"))
            // pitch-down: one, so "+" follows it 7 px further on.
            const chip = findChild(view, "binding_chip_1_0")
            const add = findChild(view, "add_binding_button_1")
            verify(add.visible)
            compare(add.x, chip.x + chip.width + 7)
            compare(add.width, 26)
            compare(add.height, 26)
            verify(!shown(view, "no_bindings_dash_1"))
            // mouse-guns: limit 1, one binding; mouse-missile: fixed, shown without "+".
            verify(!shown(view, "add_binding_button_23"))
            verify(shown(view, "binding_chip_25_0"))
            verify(!shown(view, "add_binding_button_25"))
            // The first chip has no "/", the second has one 7 px before its body.
            verify(!findChild(findChild(view, "binding_chip_9_0"), "chip_divider").visible)
            const second = findChild(view, "binding_chip_9_1")
            const divider = findChild(second, "chip_divider")
            verify(divider.visible)
            compare(findChild(second, "chip_body").x, divider.x + divider.width + 7)

            // The window's bindings replace the defaults at their rows; rows past their end show
            // the defaults.
            const bindings = []
            for (let i = 0; i < 12; ++i)
                bindings.push([])
            bindings[1] = [binding(["q"])]
            bindings[9] = []
            view.keyboard_bindings = bindings
            verify(shown(view, "no_bindings_dash_9"), "no binding: the dash")
            const dash = findChild(view, "no_bindings_dash_9")
            const plus = findChild(view, "add_binding_button_9")
            verify(plus.visible)
            compare(dash.x, 0)
            tryCompare(plus, "x", dash.width + 7)
            compare(findChild(findChild(view, "binding_chip_1_0"), "key_cap_label").text, "Q")
            compare(findChild(findChild(view, "binding_chip_12_0"), "key_cap_label").text, "+",
                    "a row past the list's end shows its defaults")
            view.controls_game = 1
            compare(findChild(findChild(view, "binding_chip_1_1"), "key_cap_label").text, "I",
                    "the remake's rows read its own bindings, here none: the defaults")
        }

        function test_a_click_on_a_chip_or_plus_starts_a_capture_of_its_row() {
            const view = make({height: 3000})
            const cases = [
                {name: "binding_chip_12_1", row: 12, index: 1, existing: true},
                {name: "binding_chip_1_0", row: 1, index: 0, existing: true},
                {name: "add_binding_button_1", row: 1, index: 1, existing: false},
                {name: "add_binding_button_55", row: 55, index: 1, existing: false},
            ]
            for (const c of cases) {
                view.capture_row = -1
                mouseClick(findChild(view, c.name))
                compare(view.capture_row, c.row, c.name)
                compare(view.capture_index, c.index, c.name)
                compare(view.capture_existing, c.existing, c.name)
            }
            // A locked binding, and every binding of a fixed row, takes no click.
            for (const name of ["binding_chip_50_1", "binding_chip_25_0", "binding_chip_36_0"]) {
                view.capture_row = -1
                mouseClick(findChild(view, name))
                compare(view.capture_row, -1, name)
            }
            view.capture_row = -1
            view.keyboard_bindings = [[], []]
            mouseClick(findChild(view, "add_binding_button_1"))
            compare(view.capture_index, 0, "an empty row adds at 0")
        }

        function test_key_caps_of_keys_and_mouse_inputs() {
            const view = make({height: 3000})
            const key = findChild(findChild(view, "binding_chip_20_0"), "key_cap")
            compare(findChild(key, "key_cap_label").text, "G")
            compare(key.width, 26, "a narrow label keeps the least width")
            compare(key.height, 26)
            compare(findChild(key, "key_cap_base").radius, 5)
            compare(findChild(key, "key_cap_face").height, 23)
            const mouse = findChild(findChild(view, "binding_chip_23_0"), "key_cap")
            compare(findChild(mouse, "key_cap_label").text, "Left mouse button")
            compare(mouse.width, findChild(mouse, "key_cap_label").implicitWidth + 22)
            compare(findChild(mouse, "key_cap_base").radius, 13)
            compare(findChild(mouse, "key_cap_face").radius, 12)
            compare(findChild(mouse, "key_cap_face").height, 24)
            // A chord: cap, "+", cap, 5 px apart; the range of the message keys with its dash.
            const eject = findChild(view, "binding_chip_33_0")
            const inputs = []
            const content = findChild(eject, "chip_body").children[0]
            for (let i = 0; i < content.children.length; ++i) {
                if (content.children[i].objectName === "chip_input")
                    inputs.push(content.children[i])
            }
            compare(inputs.length, 2)
            verify(!findChild(inputs[0], "chip_separator").visible)
            const separator = findChild(inputs[1], "chip_separator")
            verify(separator.visible)
            compare(separator.text, "+")
            compare(findChild(inputs[1], "key_cap").x, separator.x + separator.width + 5)
            compare(inputs[1].x, inputs[0].x + inputs[0].width + 5)
            const range = findChild(view, "binding_chip_36_0")
            compare(findChild(range, "chip_separator").text, "\u2013", "the range of the message keys")
        }

        function test_the_dark_scheme_takes_the_dark_colours() {
            const view = make({height: 3000})
            const cap = findChild(findChild(view, "binding_chip_20_0"), "key_cap")
            verify(Qt.colorEqual(findChild(cap, "key_cap_label").color, "#E6000000"))
            verify(Qt.colorEqual(findChild(cap, "key_cap_base").color, "#73000000"))
            verify(Qt.colorEqual(findChild(cap, "key_cap_face").color, "#B3FFFFFF"))
            verify(Qt.colorEqual(findChild(view, "bindings_table_frame").color, "#F0F0F0"))
            view.palette.window = "#202020"
            verify(Qt.colorEqual(findChild(cap, "key_cap_label").color, "#FFFFFF"))
            verify(Qt.colorEqual(findChild(cap, "key_cap_base").color, "#14FFFFFF"))
            verify(Qt.colorEqual(findChild(cap, "key_cap_face").color, "#0FFFFFFF"))
            verify(Qt.colorEqual(findChild(view, "bindings_table_frame").color, "#2C2C2C"))
            verify(Qt.colorEqual(findChild(view, "bindings_table_frame").border.color, "#14FFFFFF"))
        }

        function test_restore_defaults_reports_the_reset_alone() {
            const view = make({})
            const resets = spy(view, "bindings_reset")
            const button = findChild(view, "restore_bindings_button")
            const header = findChild(view, "keyboard_page_header")
            compare(button.x + button.width, view.width)
            compare(button.height, header.height)
            const bindings = [[], [binding(["q"])]]
            view.keyboard_bindings = bindings
            mouseClick(button)
            compare(resets.count, 1)
            verify(view.keyboard_bindings === bindings, "the view changes nothing itself")
            // A narrow view wraps the note; the header grows and the button with it.
            const narrow = make({width: 400})
            const narrow_header = findChild(narrow, "keyboard_page_header")
            verify(narrow_header.height > header.height)
            compare(findChild(narrow, "restore_bindings_button").height, narrow_header.height)
            compare(findChild(narrow, "restore_bindings_button").width, button.width)
        }
    }
}
