// The binding chooser over the controller page: made on a click only in the Custom mode, its
// panel's place and rows, the ways out that report nothing, a choice reported before it closes,
// the Reversed box reporting at once, a press on the pad, the rows each kind of control is
// offered, the hover tips of its rows and a long list opened at its top.
import QtQuick
import QtQuick.Controls
import QtTest
import Zv1.Launcher
import "qrc:/zv1/launcher"

Item {
    id: stage
    width: 1100
    height: 900

    // Keys nothing in the view took.
    property var passed_keys: []
    Keys.onPressed: (event) => passed_keys.push(event.key)

    Component {
        id: view_component
        ControlsView {}
    }
    Component {
        id: spy_component
        SignalSpy {}
    }

    TestCase {
        name: "BindingChooser"
        when: windowShown

        // The first game's table: its headings and the rows the chooser offers.
        readonly property var headings: [0, 17, 27, 34, 39, 49]
        readonly property int offered_count: 43

        // A controller page in the Custom mode, 1000 x 600, every control unbound but the ones
        // given, and the launcher logic's handler: a reported code is stored in pad_codes.
        function make(codes, properties) {
            const pad_codes = []
            for (let i = 0; i < 68; ++i)
                pad_codes.push(codes && codes[i] !== undefined ? codes[i] : -1)
            const values = {controls_page: 0, width: 1000, height: 600, joystick_mode_index: 3,
                            joystick_source_index: 1, pad_codes: pad_codes}
            for (const key in properties)
                values[key] = properties[key]
            const view = createTemporaryObject(view_component, stage, values)
            view.start_trackers()
            view.pad_code_changed.connect(function(control, code) {
                if (control < 0 || control >= 68)
                    return
                const stored = view.pad_codes.slice()
                stored[control] = code
                view.pad_codes = stored
            })
            return view
        }
        // The chooser's rows are placed by the window's next layout pass.
        function settle(view) {
            wait(0)  // a chooser taken down before is deleted now
            const list = find(view, "choice_list")
            if (list !== null)
                tryVerify(function() { return !isPolishScheduled(list) && list.implicitHeight > 0 })
        }
        function open(view, control) {
            view.choose_index(control)
            settle(view)
        }
        function spy(view) {
            return createTemporaryObject(spy_component, stage,
                                         {target: view, signalName: "pad_code_changed"})
        }
        // The chooser as its place holds it (a chooser taken down is deleted later).
        function chooser(view) {
            return findChild(view, "binding_chooser_place").item
        }
        // An element of the open chooser, or of the view while none is open.
        function find(view, name) {
            const open_chooser = chooser(view)
            return findChild(open_chooser ? open_chooser : view, name)
        }
        function part(view, name) {
            const item = find(view, name)
            verify(item !== null, name)
            return item
        }
        function reports(changed) {
            const list = []
            for (let i = 0; i < changed.count; ++i)
                list.push([changed.signalArguments[i][0], changed.signalArguments[i][1]])
            return list
        }
        // Scrolls the list until the row is wholly in sight, as the player turns the wheel.
        function reveal(view, name) {
            const row = part(view, name)
            const flick = part(view, "choice_scroll").contentItem
            const top = row.mapToItem(part(view, "choice_list"), 0, 0).y
            if (top < flick.contentY || top + row.height > flick.contentY + flick.height)
                flick.contentY = Math.min(top, flick.contentHeight - flick.height)
            return row
        }
        function click_row(view, name) {
            mouseClick(reveal(view, name), 40, 13)
        }
        function shown(view, name) {
            const item = find(view, name)
            return item !== null && item.visible && item.height > 0
        }
        function game_input_rows(view) {
            const rows = []
            for (let i = 0; i < 56; ++i) {
                if (find(view, "game_input_choice_" + i) !== null)
                    rows.push(i)
            }
            return rows
        }

        function test_a_click_on_a_callout_row_opens_it_in_the_custom_mode_only() {
            let view = make({}, {joystick_mode_index: 2})
            mouseClick(findChild(part(view, "buttons_box"), "box_row_3"), 50, 11)
            compare(chooser(view), null, "a layout of the game's own: no chooser")
            view = make({0: -2})
            mouseClick(findChild(part(view, "buttons_box"), "box_row_3"), 50, 11)
            verify(chooser(view) !== null)
            settle(view)
            compare(part(view, "title_text").text, "A")
            verify(part(view, "chooser_keys").activeFocus, "Escape works without a click")
            // A whole stick has no pad code: nothing opens.
            view.chooser_control = -1
            view.choose({code: 14, glyph: "", caption: "move"}, "Right stick")
            compare(view.chooser_control, -1)
            compare(chooser(view), null)
            // The key and mouse view never shows it.
            const keys = make({}, {controls_page: 1})
            keys.chooser_control = 5
            compare(chooser(keys), null)
        }

        function test_the_panel_and_its_rows_in_place() {
            let view = make({}, {width: 1000, height: 600})
            open(view, 0)
            const panel = part(view, "chooser_panel")
            const at = panel.mapToItem(view, 0, 0)
            compare([at.x, at.y, panel.width, panel.height], [280, 8, 440, 584])
            const backdrop = part(view, "chooser_backdrop")
            compare([backdrop.width, backdrop.height], [1000, 600])
            fuzzyCompare(backdrop.color.a, 0x60 / 255, 0.002)
            compare(backdrop.color.r, 0)
            compare(panel.radius, 8)
            // A 22 px glyph, 8 px, then the title; the list and the button 14 px inside.
            const glyph = part(view, "chooser_glyph_image")
            compare(glyph.mapToItem(panel, 0, 0).x, 14)
            compare(glyph.mapToItem(panel, 0, 0).y, 14)
            compare([glyph.width, glyph.height], [22, 22])
            const title = part(view, "title_text")
            compare(title.mapToItem(panel, 0, 0).x, 44)
            compare(title.width, 412 - 30)
            compare(title.font.pixelSize, 15)
            const scroll = part(view, "choice_scroll")
            compare(scroll.mapToItem(panel, 0, 0).x, 14)
            compare(scroll.mapToItem(panel, 0, 0).y, 14 + 22 + 8)
            compare(scroll.width, 412)
            compare(part(view, "none_choice").width, 412)
            compare(part(view, "none_choice").height, 26)
            const cancel = part(view, "chooser_cancel_button")
            const cancel_at = cancel.mapToItem(panel, 0, 0)
            compare(cancel_at.x + cancel.width, 14 + 412, "at the row's right end")
            compare(cancel_at.y + cancel.height, 584 - 14)
            compare(scroll.mapToItem(panel, 0, 0).y + scroll.height + 8, cancel_at.y)
            // A narrow view: 8 px free on each side.
            view = make({}, {width: 300, height: 400})
            open(view, 0)
            const narrow = part(view, "chooser_panel")
            compare(narrow.mapToItem(view, 0, 0).x, 8)
            compare(narrow.width, 284)
            compare(narrow.height, 384)
            // A raw button has no glyph: the title starts at the row's left edge.
            view = make({}, {joystick_source_index: 3})
            open(view, 24)
            compare(find(view, "chooser_glyph_image"), null)
            compare(part(view, "title_text").mapToItem(part(view, "chooser_panel"), 0, 0).x, 14)
            compare(part(view, "title_text").text, "Button 5")
            // A title too long for the panel is cut short on one line.
            view.chooser_title = "Right stick, up and down, a title far too long to fit on the panel's line"
            verify(part(view, "title_text").truncated)
            compare(part(view, "title_text").height, 22)
        }

        function test_cancel_escape_and_the_backdrop_close_it_reporting_nothing() {
            const view = make({16: -15})
            const changed = spy(view)
            const ways = [
                {what: "Cancel", close: function() { mouseClick(part(view, "chooser_cancel_button")) }},
                {what: "Escape", close: function() { keyClick(Qt.Key_Escape) }},
                {what: "the backdrop", close: function() { mouseClick(part(view, "chooser_backdrop"), 100, 300) }},
            ]
            for (const way of ways) {
                open(view, 2)
                // The panel's empty parts and other keys leave it open.
                mouseClick(part(view, "title_text"), 200, 11)
                mouseClick(part(view, "chooser_panel"), 220, 575)
                stage.passed_keys = []
                keyClick(Qt.Key_A)
                verify(chooser(view) !== null, way.what + ": still open")
                compare(stage.passed_keys, [Qt.Key_A], "a key it does not take goes on")
                stage.passed_keys = []
                way.close()
                compare(chooser(view), null, way.what)
                compare(view.chooser_control, -1, way.what)
                compare(stage.passed_keys, [], way.what + ": Escape is consumed")
            }
            compare(changed.count, 0)
            // A Reversed toggle already reported stays reported; Cancel adds nothing.
            open(view, 16)
            mouseClick(part(view, "reversed_box"))
            mouseClick(part(view, "chooser_cancel_button"))
            compare(reports(changed), [[16, -14]])
            compare(view.pad_codes[16], -14)
        }

        function test_a_choice_is_reported_for_the_control_then_it_closes() {
            const cases = [
                {what: "None while unbound", control: 0, row: "none_choice", code: -1},
                {what: "Cycle views while already chosen", codes: {0: -2}, control: 0,
                 row: "cycle_views_choice", code: -2},
                {what: "Hold to roll", control: 13, row: "roll_speed_choice", code: -3},
                {what: "a game input", control: 0, row: "game_input_choice_50", code: 50},
                {what: "the last game input", control: 59, row: "game_input_choice_54", code: 54},
                {what: "a trigger's Roll left", control: 6, row: "analog_choice_5", code: -15},
                {what: "Pitch, Reversed checked", codes: {16: -15}, control: 16, row: "axis_choice_0",
                 code: -11},
                {what: "Speed on axis 3", control: 62, row: "axis_choice_3", code: -16},
            ]
            for (const c of cases) {
                const view = make(c.codes || {})
                const changed = spy(view)
                const open_at_report = []
                view.pad_code_changed.connect(function() { open_at_report.push(chooser(view) !== null) })
                open(view, c.control)
                click_row(view, c.row)
                compare(reports(changed), [[c.control, c.code]], c.what)
                compare(open_at_report, [true], c.what + ": reported while still open")
                compare(chooser(view), null, c.what + ": then closed")
            }
        }

        function test_the_reversed_box_reports_at_once_and_stays_open() {
            // Left stick x bound to roll, reversed: checked, Roll selected.
            let view = make({16: -15})
            let changed = spy(view)
            open(view, 16)
            const box = part(view, "reversed_box")
            compare(box.text, "Reversed")
            verify(box.checked)
            verify(part(view, "axis_choice_2").selected, "Roll")
            verify(!part(view, "axis_choice_0").selected)
            mouseClick(box)
            compare(reports(changed), [[16, -14]])
            verify(chooser(view) !== null, "still open")
            verify(!view.chooser_reversed)
            verify(part(view, "axis_choice_2").selected, "the plain code marks the same row")
            mouseClick(box)
            compare(reports(changed), [[16, -14], [16, -15]])
            verify(view.chooser_reversed)
            // Axis 3 unbound: a toggle reports nothing and only turns the next axis row round.
            view = make({})
            changed = spy(view)
            open(view, 62)
            verify(!part(view, "reversed_box").checked)
            mouseClick(part(view, "reversed_box"))
            compare(changed.count, 0)
            verify(chooser(view) !== null)
            click_row(view, "axis_choice_3")
            compare(reports(changed), [[62, -17]])
        }

        function test_a_press_on_the_pad_opens_it_as_press_control_says() {
            const view = make({3: 18})
            view.press_control(3)
            verify(chooser(view) !== null)
            settle(view)
            compare(part(view, "title_text").text, "Y")
            verify(part(view, "game_input_choice_18").selected, "its binding marked")
            view.press_control(0)
            compare(part(view, "title_text").text, "Y", "an open chooser is not retargeted")
            keyClick(Qt.Key_Escape)
            view.press_control(20)
            compare(chooser(view), null, "a raw button does nothing on the diagram")
            view.joystick_mode_index = 1
            view.press_control(0)
            compare(chooser(view), null, "outside the Custom mode")
        }

        function test_the_rows_offered_to_each_kind_of_control() {
            const cases = [
                {what: "left-stick-x", control: 16, axis: true},
                {what: "axis-3", control: 62, axis: true},
                {what: "axis-1", control: 60, axis: true},
                {what: "left-trigger", control: 6, trigger: true},
                {what: "right-trigger", control: 7, trigger: true},
                {what: "button a", control: 0},
                {what: "hat-2-right", control: 59},
            ]
            for (const c of cases) {
                const view = make({}, {joystick_source_index: c.control >= 20 ? 3 : 1})
                open(view, c.control)
                const axis = !!c.axis
                const trigger = !!c.trigger
                compare(find(view, "reversed_box") !== null, axis, c.what + ": Reversed")
                for (let i = 0; i < 5; ++i)
                    compare(shown(view, "axis_choice_" + i), axis, c.what + ": axis row " + i)
                compare(find(view, "cycle_views_choice") !== null, !axis, c.what)
                compare(find(view, "roll_speed_choice") !== null, !axis, c.what)
                compare(find(view, "analog_heading") !== null, trigger, c.what + ": Analog")
                for (let i = 0; i < 8; ++i)
                    compare(shown(view, "analog_choice_" + i), trigger, c.what + ": analog row " + i)
                compare(game_input_rows(view).length, axis ? 0 : offered_count, c.what + ": game inputs")
                // Hidden rows take no room: None and five axis rows, or the special rows, the
                // six headings and the offered inputs (and a trigger's heading and eight rows).
                const list = part(view, "choice_list")
                const height = axis ? 26 * 6 : 26 * 3 + 28 * 6 + 26 * offered_count + (trigger ? 28 + 26 * 8 : 0)
                compare(list.implicitHeight, height, c.what + ": the list's height")
            }
        }

        function test_the_labels_and_order_of_the_list() {
            const view = make({})
            open(view, 6)
            compare(part(view, "none_choice").text, "None")
            compare(part(view, "cycle_views_choice").text, "Cycle views")
            compare(part(view, "roll_speed_choice").text, "Hold to roll and change speed")
            const heading = part(view, "analog_heading")
            compare([heading.text, heading.height, heading.opacity], ["Analog", 28, 0.7])
            const analog = ["Pitch down", "Pitch up", "Yaw right", "Yaw left", "Roll right",
                            "Roll left", "Speed up", "Slow down"]
            const list = part(view, "choice_list")
            let y = 26 * 3 + 28
            for (let i = 0; i < 8; ++i) {
                const row = part(view, "analog_choice_" + i)
                compare(row.text, analog[i])
                compare(row.mapToItem(list, 0, 0).y, y, analog[i])
                y += 26
            }
            // Then the Flight heading and its first action.
            compare(part(view, "game_input_heading_0").text, "Flight")
            compare(part(view, "game_input_heading_0").mapToItem(list, 0, 0).y, y)
            compare(part(view, "game_input_choice_1").text, "Pitch down")
            compare(part(view, "game_input_choice_1").mapToItem(list, 0, 0).y, y + 28)
            // The mouse section's first row takes mouse buttons only: neither it nor its heading
            // is offered, nor the fixed rows, nor full-screen; the Weapons rows run on to Cockpit.
            const rows = game_input_rows(view)
            for (const left_out of [23, 24, 25, 26, 36, 55])
                verify(rows.indexOf(left_out) < 0, "row " + left_out)
            compare(find(view, "game_input_heading_22"), null, "the Mouse heading")
            for (const h of headings)
                verify(find(view, "game_input_heading_" + h) !== null, "heading " + h)
            compare(part(view, "game_input_heading_27").mapToItem(list, 0, 0).y,
                    part(view, "game_input_choice_21").mapToItem(list, 0, 0).y + 26)
            // The axis rows' names.
            open(view, 17)
            const names = ["Pitch", "Yaw", "Roll", "Speed", "Throttle position"]
            for (let i = 0; i < 5; ++i)
                compare(part(view, "axis_choice_" + i).text, names[i])
        }

        function test_what_is_marked_as_the_current_binding() {
            const cases = [
                {what: "unbound", code: -1, selected: ["none_choice"]},
                {what: "a game input", code: 33, selected: ["game_input_choice_33"]},
                {what: "a mouse-only row, not offered", code: 23, selected: []},
                {what: "a trigger's analog direction", control: 7, code: -13, selected: ["analog_choice_3"]},
            ]
            for (const c of cases) {
                const control = c.control !== undefined ? c.control : 0
                const codes = {}
                codes[control] = c.code
                const view = make(codes)
                open(view, control)
                const marked = []
                const names = ["none_choice", "cycle_views_choice", "roll_speed_choice"]
                for (let i = 0; i < 8; ++i)
                    names.push("analog_choice_" + i)
                for (let i = 0; i < 56; ++i)
                    names.push("game_input_choice_" + i)
                for (const name of names) {
                    const row = find(view, name)
                    if (row !== null && row.visible && row.selected)
                        marked.push(name)
                }
                compare(marked, c.selected, c.what)
            }
        }

        function test_a_long_list_opens_at_its_top_with_its_scroll_bar() {
            const view = make({0: 54})
            open(view, 0)
            const scroll = part(view, "choice_scroll")
            compare(scroll.contentItem.contentY, 0, "not scrolled to the marked row")
            const row = part(view, "game_input_choice_54")
            verify(row.selected)
            verify(row.mapToItem(part(view, "choice_list"), 0, 0).y > scroll.height, "out of sight")
            const bar = scroll.ScrollBar.vertical
            verify(bar.visible && bar.opacity > 0, "the bar is shown")
            verify(bar.size < 1)
            // An axis control's short list needs none.
            view.chooser_control = -1
            open(view, 16)
            const short_bar = part(view, "choice_scroll").ScrollBar.vertical
            compare(short_bar.policy, ScrollBar.AlwaysOff)
            compare(part(view, "choice_list").height, part(view, "choice_scroll").height,
                    "a short list fills the view, its free room at the bottom")
        }

        function test_the_tips_of_the_rows() {
            const view = make({})
            const cases = [
                {what: "None", control: 0, row: "none_choice", id: 100, text: "The input does nothing in flight."},
                {what: "Cycle views", control: 0, row: "cycle_views_choice", id: 102,
                 text: "Steps through the front, left, right, rear and chase views."},
                {what: "Roll left on a trigger", control: 6, row: "analog_choice_5", id: 145,
                 text: "Roll left, faster the further the trigger is pressed."},
                {what: "a game input", control: 0, row: "game_input_choice_18", id: 218,
                 text: view.choice_help(18, 0)},
                {what: "Yaw, Reversed checked", control: 16, reversed: true, row: "axis_choice_1", id: 122,
                 text: view.choice_help(-13, 16)},
            ]
            for (const c of cases) {
                view.chooser_control = -1
                open(view, c.control)
                if (c.reversed)
                    mouseClick(part(view, "reversed_box"))
                const row = reveal(view, c.row)
                mouseMove(row, 40, 13)
                compare(view.tip_id, c.id, c.what)
                compare(view.tip_title, "", c.what)
                compare(view.tip_text, c.text, c.what)
                tryCompare(view, "tip_visible", true)
                mouseMove(stage, 1090, 890)
                compare(view.tip_id, -1, c.what + ": gone on leave")
            }
            verify(view.choice_help(-13, 16).indexOf("Reversed: the other way round.") > 0)
            // The tip goes with the chooser.
            open(view, 0)
            mouseMove(part(view, "none_choice"), 40, 13)
            verify(view.tip_timer.running)
            keyClick(Qt.Key_Escape)
            compare(view.tip_id, -1)
            verify(!view.tip_timer.running)
        }

        function test_the_first_games_inputs_whichever_game_the_view_shows() {
            const view = make({}, {controls_game: 1})
            view.chooser_control = 0
            settle(view)
            compare(game_input_rows(view).length, offered_count)
            compare(part(view, "game_input_choice_18").text, "Fire guns")
        }
    }
}
