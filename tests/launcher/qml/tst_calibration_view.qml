// The calibration page: the square's mapping of raw values and the result lines' table, the
// square of the default stick and of a live one, the dot and the reading, each wizard step with
// its instruction, chooser and buttons, the clicks and keys that raise the callbacks, the chooser's
// entries and order of its reports, the slider's whole percent, the text column at the narrowest
// and widest page, and a stick unplugged mid-wizard.
import QtQuick
import QtTest
import Zv1.Launcher
import "qrc:/zv1/launcher"

Item {
    id: stage
    width: 900
    height: 900

    Component {
        id: view_component
        CalibrationView {}
    }
    Component {
        id: spy_component
        SignalSpy {}
    }

    TestCase {
        name: "CalibrationView"
        when: windowShown

        // Raw units of the square: v x 220 / 65535.
        readonly property real unit: 220 / 65535

        function stick(fields) {
            const s = {x: 32768, y: 32768, x_min: 16, x_max: 65518, y_min: 16, y_max: 65518,
                       x_center: 32767, y_center: 32767, x_dead_min: 25489, x_dead_max: 40045,
                       y_dead_min: 25489, y_dead_max: 40045, game_x: 0, game_y: 0}
            for (const key in fields)
                s[key] = fields[key]
            return s
        }
        function make(properties) {
            const values = {width: 560, height: 600}
            for (const key in properties)
                values[key] = properties[key]
            return createTemporaryObject(view_component, stage, values)
        }
        function part(view, name) {
            const item = findChild(view, name)
            verify(item !== null, name)
            return item
        }
        // An element whose condition turned false goes on the event loop.
        function absent(view, name, what) {
            tryVerify(() => findChild(view, name) === null, 5000, what + ": no " + name)
        }
        function spy(view, signal_name) {
            return createTemporaryObject(spy_component, stage, {target: view, signalName: signal_name})
        }
        // x of an element in the bottom row's coordinates.
        function row_x(view, name) {
            return part(view, name).mapToItem(part(view, "bottom_row"), 0, 0).x
        }
        function same_colour(a, b, what) {
            verify(Qt.colorEqual(a, b), what + ": " + a + " is not " + b)
        }

        function test_the_squares_mapping_and_the_result_table() {
            const view = make({})
            const squares = [
                {raw: 0, px: 0}, {raw: 65535, px: 220}, {raw: 16, px: 0.0537}, {raw: 65518, px: 219.943},
                {raw: 32767, px: 109.998}, {raw: 32768, px: 110.002}, {raw: 25489, px: 85.566},
            ]
            for (const c of squares)
                fuzzyCompare(view.square_at(c.raw), c.px, 0.001, "raw " + c.raw)
            fuzzyCompare(view.square_span(25489, 40045), 48.864, 0.001)
            compare(view.square_span(30000, 30000), 0)

            const results = [
                {code: 0, text: "", failed: false},
                {code: 1, text: "Calibration saved in GAMEDAT/j.cal.", failed: false},
                {code: 2, text: "Calibration removed: the game uses the joystick's full range.", failed: false},
                {code: 3, text: "Calibration failed: move the stick fully into each corner, center it, and try again.", failed: true},
                {code: 4, text: "Cannot save the calibration: Permission denied", failed: true},
                {code: 5, text: "Cannot remove the calibration: Permission denied", failed: true},
                {code: 6, text: "Joysticks are unavailable: Permission denied", failed: true},
                {code: 7, text: "", failed: false},
            ]
            for (const c of results) {
                compare(view.result_message(c.code, "Permission denied"), c.text, "message " + c.code)
                compare(view.result_failed(c.code), c.failed, "message " + c.code)
            }
            compare(view.result_message(4, ""), "Cannot save the calibration: ")
            compare(view.result_message(1, "ignored"), "Calibration saved in GAMEDAT/j.cal.")
        }

        function test_the_square_of_the_default_stick_and_of_no_dead_zone() {
            let view = make({})
            const range = part(view, "range_box")
            fuzzyCompare(range.x, 0.0537, 0.001)
            fuzzyCompare(range.y, 0.0537, 0.001)
            fuzzyCompare(range.x + range.width, 219.943, 0.001)
            fuzzyCompare(range.y + range.height, 219.943, 0.001)
            same_colour(range.border.color, view.theme_accent, "range outline")
            fuzzyCompare(part(view, "center_x_line").x, 109.998, 0.001)
            fuzzyCompare(part(view, "center_y_line").y, 109.998, 0.001)
            compare(part(view, "center_x_line").height, 220)
            const dead = part(view, "dead_zone_box")
            fuzzyCompare(dead.x, 85.566, 0.001)
            fuzzyCompare(dead.y, 85.566, 0.001)
            fuzzyCompare(dead.width, 48.864, 0.001)
            fuzzyCompare(dead.height, 48.864, 0.001)
            fuzzyCompare(dead.color.a, 0.25, 0.01)
            const square = part(view, "stick_square")
            compare(square.width, 220)
            compare(square.height, 220)
            verify(square.clip)
            absent(view, "stick_dot", "not connected")

            view = make({calibration_stick: stick({x_dead_min: 30000, x_dead_max: 30000,
                                                   y_dead_min: 30000, y_dead_max: 30000})})
            compare(part(view, "dead_zone_box").width, 0)
            compare(part(view, "dead_zone_box").height, 0)
        }

        function test_the_dot_and_the_reading_follow_the_stick() {
            const cases = [
                {what: "top left", x: 0, y: 0, game_x: -9, game_y: -9, at: -6,
                 reading: "The game reads X -9 and Y -9, from \u22129 to 9.", deflected: true},
                {what: "bottom right", x: 65535, y: 65535, game_x: 9, game_y: 9, at: 214,
                 reading: "The game reads X 9 and Y 9, from \u22129 to 9.", deflected: true},
                {what: "at rest", x: 32768, y: 32768, game_x: 0, game_y: 0, at: 104.0017,
                 reading: "The game reads X 0 and Y 0, from \u22129 to 9.", deflected: false},
                {what: "left only", x: 2000, y: 32768, game_x: -9, game_y: 0, at: 2000 * unit - 6,
                 reading: "The game reads X -9 and Y 0, from \u22129 to 9.", deflected: true},
            ]
            for (const c of cases) {
                const view = make({calibration_connected: true,
                                   calibration_stick: stick({x: c.x, y: c.y, game_x: c.game_x,
                                                             game_y: c.game_y})})
                const dot = part(view, "stick_dot")
                fuzzyCompare(dot.x, c.at, 0.001, c.what)
                compare(dot.width, 12, c.what)
                compare(dot.radius, 6, c.what)
                same_colour(dot.color, c.deflected ? view.theme_accent : view.theme_text, c.what)
                compare(part(view, "reading_text").text, c.reading, c.what)
                verify(dot.parent.parent === part(view, "stick_square"), c.what + ": drawn in the square")
            }
        }

        function test_each_step_shows_its_instruction_chooser_and_buttons() {
            const cases = [
                {what: "idle, connected", step: 0, connected: true, stored: true,
                 text: "Press Calibrate and follow the steps.", chooser: true,
                 buttons: {reset_button: true, calibrate_button: true}},
                {what: "idle, nothing stored", step: 0, connected: true, stored: false,
                 text: "Press Calibrate and follow the steps.", chooser: true,
                 buttons: {reset_button: false, calibrate_button: true}},
                {what: "idle, no joystick", step: 0, connected: false, stored: false,
                 text: "Connect a joystick.", chooser: true,
                 buttons: {reset_button: false, calibrate_button: false}},
                {what: "upper left", step: 1, connected: true, stored: false,
                 text: "Move the stick to the upper left, then press a joystick button.", chooser: false,
                 buttons: {cancel_button: true, record_button: true}},
                {what: "lower right", step: 2, connected: true, stored: true,
                 text: "Move the stick to the lower right, then press a joystick button.", chooser: false,
                 buttons: {cancel_button: true, record_button: true}},
                {what: "centre", step: 3, connected: true, stored: false,
                 text: "Center the stick, then press a joystick button.", chooser: false,
                 buttons: {cancel_button: true, record_button: true}},
            ]
            const all = ["reset_button", "cancel_button", "record_button", "calibrate_button"]
            for (const c of cases) {
                const view = make({calibration_step: c.step, calibration_connected: c.connected,
                                   calibration_stored: c.stored})
                compare(part(view, "step_text").text, c.text, c.what)
                compare(part(view, "step_text").font.weight, 600, c.what)
                compare(part(view, "device_chooser").enabled, c.chooser, c.what)
                for (const name of all) {
                    if (c.buttons[name] === undefined) {
                        absent(view, name, c.what)
                        continue
                    }
                    compare(part(view, name).enabled, c.buttons[name], c.what + ": " + name)
                    compare(part(view, name).height, 34, c.what + ": " + name)
                }
                const row = part(view, "bottom_row")
                if (c.step === 0) {
                    compare(row_x(view, "reset_button"), 0, c.what + ": Reset at the left end")
                    fuzzyCompare(row_x(view, "calibrate_button") + part(view, "calibrate_button").width,
                                 row.width, 0.001, c.what + ": Calibrate at the right end")
                } else {
                    const record = part(view, "record_button")
                    fuzzyCompare(row_x(view, "record_button") + record.width, row.width, 0.001, c.what)
                    fuzzyCompare(row_x(view, "cancel_button") + part(view, "cancel_button").width + 8,
                                 row_x(view, "record_button"), 0.001, c.what + ": Cancel just before")
                    verify(record.highlighted, c.what + ": Record position is the primary button")
                }
                // The dot and both readouts only with a joystick.
                for (const name of ["stick_dot", "reading_text", "source_note"]) {
                    if (c.connected)
                        verify(findChild(view, name) !== null, c.what + ": " + name)
                    else
                        absent(view, name, c.what)
                }
                if (c.connected) {
                    compare(part(view, "source_note").text,
                            c.stored ? "Using this joystick's saved calibration."
                                     : "Using the joystick's full range.", c.what)
                }
            }
        }

        function test_buttons_back_and_escape_raise_the_callbacks() {
            const view = make({calibration_connected: true, calibration_stored: true})
            const spies = {}
            for (const name of ["calibration_closed", "calibration_start", "calibration_record",
                                "calibration_cancel", "calibration_reset"])
                spies[name] = spy(view, name)
            mouseClick(part(view, "reset_button"))
            compare(spies.calibration_reset.count, 1)
            mouseClick(part(view, "calibrate_button"))
            compare(spies.calibration_start.count, 1)
            view.calibration_step = 1
            mouseClick(part(view, "record_button"))
            compare(spies.calibration_record.count, 1)
            mouseClick(part(view, "cancel_button"))
            compare(spies.calibration_cancel.count, 1)
            mouseClick(part(view, "back_button"))
            compare(spies.calibration_closed.count, 1)
            compare(part(view, "back_button").text, "Back")
            compare(part(view, "title_text").text, "Joystick calibration")
            compare(view.title, "Joystick calibration")

            // Escape, wherever the focus is on the page.
            view.forceActiveFocus()
            keyClick(Qt.Key_Escape)
            compare(spies.calibration_closed.count, 2)
            part(view, "dead_zone_slider").forceActiveFocus()
            keyClick(Qt.Key_Escape)
            compare(spies.calibration_closed.count, 3)
            // A click on a disabled button reports nothing.
            view.calibration_step = 0
            view.calibration_connected = false
            mouseClick(part(view, "calibrate_button"))
            compare(spies.calibration_start.count, 1)
            // With the chooser's list open, Escape only closes the list.
            const chooser = part(view, "device_chooser")
            mouseClick(chooser)
            tryVerify(() => chooser.popup.opened)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !chooser.popup.visible)
            compare(spies.calibration_closed.count, 3)
        }

        function test_the_chooser_lists_both_slots_and_stores_a_choice_before_telling() {
            const view = make({calibration_devices: ["Pad", ""]})
            compare(view.device_labels, ["Joystick 1: Pad", "Joystick 2: not connected"])
            compare(part(view, "device_chooser").displayText, "Joystick 1: Pad")
            view.calibration_devices = ["Pad"]
            compare(view.device_labels, ["Joystick 1: Pad", "Joystick 2: not connected"])
            view.calibration_devices = ["A", "B", "C"]
            compare(view.device_labels, ["Joystick 1: A", "Joystick 2: B"])
            view.calibration_devices = null
            compare(view.device_labels, ["Joystick 1: not connected", "Joystick 2: not connected"])

            const seen = []
            view.calibration_device_selected.connect((index) => seen.push([index, view.calibration_device]))
            view.calibration_devices = ["A", "B"]
            const chooser = part(view, "device_chooser")
            chooser.forceActiveFocus()
            keyClick(Qt.Key_Down)
            compare(seen, [[1, 1]], "the index was stored before the callback")
            compare(view.calibration_device, 1)
            compare(chooser.displayText, "Joystick 2: B")
            // The logic may move it too.
            view.calibration_device = 0
            compare(chooser.displayText, "Joystick 1: A")
            // Off while the wizard runs.
            view.calibration_step = 2
            verify(!chooser.enabled)
            chooser.forceActiveFocus()
            keyClick(Qt.Key_Down)
            compare(seen.length, 1)
        }

        function test_the_slider_keeps_whole_percents() {
            const view = make({})
            const slider = part(view, "dead_zone_slider")
            compare(slider.from, 0)
            compare(slider.to, 33)
            compare(slider.value, 22)
            compare(part(view, "dead_zone_value").text, "22% (original)")
            const cases = [{to: 21.6, stored: 22, text: "22% (original)"}, {to: 0, stored: 0, text: "0%"},
                           {to: 33, stored: 33, text: "33%"}, {to: 10.5, stored: 11, text: "11%"}]
            for (const c of cases) {
                slider.value = c.to
                compare(view.joystick_dead_zone, c.stored, "dragged to " + c.to)
                compare(slider.value, c.stored, "dragged to " + c.to)
                compare(part(view, "dead_zone_value").text, c.text, "dragged to " + c.to)
            }
            view.joystick_dead_zone = 5
            compare(slider.value, 5, "the window's value moves the slider")
            verify(part(view, "dead_zone_value").width >= 110)
        }

        function test_the_text_column_at_the_narrowest_and_widest_page() {
            const cases = [{width: 480, column: 212}, {width: 560, column: 292}, {width: 640, column: 372}]
            for (const c of cases) {
                const view = make({width: c.width})
                const column = part(view, "text_column")
                compare(column.width, c.column, c.width + " px")
                compare(column.mapToItem(view, 0, 0).x, 16 + 220 + 16, c.width + " px")
                compare(part(view, "step_text").width, c.column, c.width + " px")
                compare(part(view, "note_text").width, c.width - 32, c.width + " px")
                compare(part(view, "title_text").font.pixelSize, 20)
            }
            compare(make({}).minimum_width, 480)
            compare(make({}).preferred_width, 560)
        }

        function test_results_take_room_only_while_shown_and_wrap_in_a_narrow_page() {
            const view = make({width: 480, calibration_connected: true})
            absent(view, "result_text", "message 0")
            const column = part(view, "text_column")
            const source = part(view, "source_note")
            fuzzyCompare(column.height, source.mapToItem(column, 0, 0).y + source.height, 0.001,
                         "no spacing is left for an absent result line")
            const bare_height = view.minimum_height

            view.calibration_message = 3
            const result = part(view, "result_text")
            verify(result.lineCount > 1, "the failure wraps at 212 px")
            same_colour(result.color, "#B3261E", "a failure")
            verify(view.minimum_height >= bare_height, "the page is no shorter")
            view.calibration_message = 1
            same_colour(part(view, "result_text").color, view.theme_text, "a success")
            view.calibration_message = 4
            view.calibration_message_detail = ""
            compare(part(view, "result_text").text, "Cannot save the calibration: ")
            same_colour(part(view, "result_text").color, "#B3261E", "cannot save")

            // A long line grows the column and moves the rows below it down.
            view.calibration_message = 3
            for (let i = 0; i < 12; ++i)
                view.calibration_message_detail += "a long system error text that goes on "
            view.calibration_message = 6
            const tall = part(view, "result_text")
            const result_bottom = tall.mapToItem(view, 0, 0).y + tall.height
            verify(result_bottom > part(view, "stick_square").mapToItem(view, 0, 0).y + 220,
                   "the column is taller than the square")
            fuzzyCompare(part(view, "dead_zone_row").y, result_bottom + 10, 0.001)
            fuzzyCompare(view.minimum_height, part(view, "dead_zone_row").y + 34 + 10
                         + part(view, "note_text").implicitHeight + 10 + 34 + 16, 0.001)
        }

        function test_a_stick_unplugged_mid_wizard() {
            const view = make({calibration_connected: true, calibration_step: 2,
                               calibration_message: 6, calibration_message_detail: "x"})
            const step = part(view, "step_text")
            const column = part(view, "text_column")
            verify(part(view, "result_text").mapToItem(column, 0, 0).y > step.height + 10,
                   "below the two readouts")
            // The logic's refresh: not connected, the step back to 0 at once.
            view.calibration_connected = false
            view.calibration_step = 0
            for (const name of ["stick_dot", "reading_text", "source_note", "cancel_button", "record_button"])
                absent(view, name, "unplugged")
            compare(step.text, "Connect a joystick.")
            const result = part(view, "result_text")
            fuzzyCompare(result.mapToItem(column, 0, 0).y, step.height + 10, 0.001,
                         "the result line moves up under the instruction")
            verify(findChild(view, "reset_button") !== null)
            verify(!part(view, "calibrate_button").enabled)
            verify(part(view, "device_chooser").enabled)
        }

        function test_the_dark_scheme_follows_the_palette() {
            const view = make({calibration_connected: true})
            same_colour(view.color, "#FAFAFA", "light background")
            same_colour(part(view, "stick_square").color, "#F0F0F0", "light square")
            same_colour(part(view, "stick_dot").color, "#E6000000", "light dot")
            view.palette.window = "#202020"
            same_colour(view.color, "#1C1C1C", "dark background")
            same_colour(part(view, "stick_square").color, "#2C2C2C", "dark square")
            same_colour(part(view, "stick_square").border.color, "#14FFFFFF", "dark border")
            same_colour(part(view, "stick_dot").color, "#FFFFFF", "dark dot")
            same_colour(part(view, "range_box").border.color, "#60CDFF", "dark accent")
            same_colour(part(view, "step_text").color, "#FFFFFF", "dark text")
        }

        function test_the_page_fills_its_height_with_the_note_row() {
            const view = make({width: 560, height: 900})
            const bottom = part(view, "bottom_row")
            compare(bottom.y + 34 + 16, 900, "the buttons at the foot")
            const note = part(view, "note_row")
            fuzzyCompare(note.y + note.height + 10, bottom.y, 0.001)
            view.height = 100
            compare(bottom.y + 34 + 16, view.minimum_height, "never over the note")
        }
    }
}
