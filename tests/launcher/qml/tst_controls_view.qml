// The controls view's root: which parts exist on each page and in each control mode, the values
// it derives from its inputs, the change trackers and the hover-tip delay.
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
        name: "ControlsView"
        when: windowShown

        function make(properties) {
            const values = {width: 900, height: 600}
            for (const key in properties)
                values[key] = properties[key]
            return createTemporaryObject(view_component, stage, values)
        }
        function spy(target, signal_name) {
            return createTemporaryObject(spy_component, stage, {target: target, signalName: signal_name})
        }
        // Whether a part exists now (a conditional part is made and taken down with its
        // condition; the Steam diagrams always exist and are shown or hidden).
        function present(view, name) {
            const item = findChild(view, name)
            return item !== null && item.visible
        }

        function test_the_keyboard_page_never_shows_the_controller_parts() {
            const view = make({controls_page: 1, joystick_mode_index: 3, joystick_source_index: 2,
                               pad_device: {connected: true, mapped: false, buttons: 12}})
            view.chooser_control = 4
            view.tip_visible = false
            verify(present(view, "keyboard_page_header"))
            verify(present(view, "bindings_table"))
            for (const name of ["steam_deck_view", "steam_controller_view", "pad_diagram",
                                "raw_inputs_page", "restore_defaults_button", "binding_chooser"])
                verify(!present(view, name), name)
            compare(view.min_height, 300, "even with a Steam flag set")
            compare(view.min_width, 560)
        }

        function test_the_controller_page_never_shows_the_keyboard_parts() {
            const view = make({controls_page: 0})
            view.capture_row = 3
            for (const name of ["keyboard_page_header", "bindings_table", "capture_dialog"])
                verify(!present(view, name), name)
            verify(present(view, "pad_diagram"))
            compare(view.min_height, 360)
            compare(view.min_width, 640)
        }

        function test_which_controller_page_is_shown() {
            const unmapped = {connected: true, mapped: false, buttons: 12}
            const mapped = {connected: true, mapped: true, buttons: 15}
            const cases = [
                {what: "mode 4", game: 0, mode: 4, source: 0, device: mapped, shown: "steam_deck_view"},
                {what: "mode 5", game: 0, mode: 5, source: 3, device: unmapped, shown: "steam_controller_view"},
                {what: "custom, source 2", game: 0, mode: 3, source: 2, device: mapped, shown: "steam_deck_view"},
                {what: "custom, source 4", game: 0, mode: 3, source: 4, device: mapped, shown: "steam_controller_view"},
                {what: "custom, source 3", game: 0, mode: 3, source: 3, device: mapped, shown: "raw_inputs_page"},
                {what: "custom, source 1", game: 0, mode: 3, source: 1, device: unmapped, shown: "pad_diagram"},
                {what: "custom, automatic, unmapped", game: 0, mode: 3, source: 0, device: unmapped, shown: "raw_inputs_page"},
                {what: "custom, automatic, mapped", game: 0, mode: 3, source: 0, device: mapped, shown: "pad_diagram"},
                {what: "original, a joystick", game: 0, mode: 0, source: 1, device: unmapped, shown: "raw_inputs_page"},
                {what: "original, no device", game: 0, mode: 0, source: 0, device: {}, shown: "pad_diagram"},
                {what: "NRV, mode 4", game: 1, mode: 4, source: 2, device: mapped, shown: "pad_diagram"},
                {what: "NRV, mode 5, unmapped", game: 1, mode: 5, source: 4, device: unmapped, shown: "raw_inputs_page"},
            ]
            const pages = ["steam_deck_view", "steam_controller_view", "pad_diagram", "raw_inputs_page"]
            for (const c of cases) {
                const view = make({controls_page: 0, controls_game: c.game, joystick_mode_index: c.mode,
                                   joystick_source_index: c.source, pad_device: c.device})
                for (const page of pages)
                    compare(present(view, page), page === c.shown, c.what + ": " + page)
                compare(present(view, "restore_defaults_button"), c.game === 0 && c.mode === 3, c.what)
            }
        }

        function test_the_remake_has_no_custom_mode_and_no_note() {
            const view = make({controls_page: 0, controls_game: 1, joystick_mode_index: 3,
                               joystick_source_index: 2})
            verify(!view.custom_pad)
            verify(!view.steam_deck)
            verify(!view.steam_controller)
            compare(view.custom_note, "")
            const zv1 = make({controls_page: 0, controls_game: 0, joystick_mode_index: 1})
            compare(zv1.custom_note, "To rebind it, choose Custom in Control mode.")
            zv1.joystick_mode_index = 3
            compare(zv1.custom_note, "")
        }

        function test_restore_defaults_on_the_controller_page_reports_the_reset() {
            const view = make({controls_page: 0, joystick_mode_index: 3})
            const resets = spy(view, "pad_reset")
            const button = findChild(view, "restore_defaults_button")
            verify(button)
            mouseClick(button)
            compare(resets.count, 1)
            // It stands in the footer row at the right, beside the help text.
            const footer = findChild(view, "footer_row")
            compare(button.mapToItem(view, 0, 0).x + button.width, view.width)
            compare(findChild(view, "help_footer").width, view.width - button.width - 8)
            verify(footer.height >= button.height)
        }

        function test_derived_counts_and_sizes() {
            const view = make({controls_page: 0})
            const device_cases = [
                {devices: null, count: 0}, {devices: [], count: 0}, {devices: ["Pad", ""], count: 1},
                {devices: ["", "Stick"], count: 1}, {devices: ["Pad"], count: 1},
                {devices: ["Pad", "Stick", "Third"], count: 2}, {devices: ["", "", "Third"], count: 0},
            ]
            for (const c of device_cases) {
                view.pad_devices = c.devices
                compare(view.device_count, c.count, JSON.stringify(c.devices))
            }
            const button_cases = [
                {device: {connected: true, buttons: 0}, rows: 0}, {device: {connected: true, buttons: 2}, rows: 1},
                {device: {connected: true, buttons: 16}, rows: 8}, {device: {connected: true, buttons: 17}, rows: 6},
                {device: {connected: true, buttons: 40}, rows: 11}, {device: {connected: false, buttons: 4}, rows: 11},
                {device: {}, rows: 11},
            ]
            for (const c of button_cases) {
                view.pad_device = c.device
                compare(view.button_rows, c.rows, JSON.stringify(c.device))
            }
            const width_cases = [{width: 640, callout: 196}, {width: 712, callout: 196},
                                 {width: 752, callout: 216}, {width: 792, callout: 236},
                                 {width: 2000, callout: 236}]
            for (const c of width_cases) {
                view.width = c.width
                compare(view.callout_width, c.callout, "width " + c.width)
            }
            for (const size of [[640, 200], [640, 360], [3000, 3000], [10, 10]]) {
                view.width = size[0]
                view.height = size[1]
                verify(view.diagram_scale >= 0.5 && view.diagram_scale <= 1.2, String(size))
                compare(view.diagram_x, (view.width - 446 * view.diagram_scale) * 0.5)
                compare(view.at_x(0), view.diagram_x)
                compare(view.at_y(0), 52)
                compare(view.at_y(100), 52 + 100 * view.diagram_scale)
            }
            view.width = 3000
            view.height = 3000
            compare(view.diagram_scale, 1.2)
            compare(view.diagram_gap, 44)
            // A low view: the page area keeps the height the diagram's boxes take at their
            // least gaps (a hidden Steam diagram's does not count), and the view asks for it
            // with the footer row below.
            view.width = 640
            view.height = 300
            compare(view.diagram_scale, 0.5)
            const footer = findChild(view, "footer_row")
            compare(view.page_height, 36 + 272 + 3 * 4)
            compare(view.diagram_gap, 4)
            compare(view.min_height, Math.max(360, view.page_height + 8 + footer.height))
            view.joystick_mode_index = 3
            compare(view.page_height, 36 + 294 + 3 * 4, "the Custom mode's stick boxes")
            compare(view.min_height, view.page_height + 8 + footer.height)
            verify(footer.height > 0)
            // In a Steam mode the diagram shown sets it.
            view.joystick_mode_index = 4
            compare(view.page_height, findChild(view, "steam_deck_view").min_height)
            compare(view.min_height, Math.max(360, view.page_height + 8 + footer.height))
        }

        function test_the_chooser_binding_reads_the_pad_codes() {
            const view = make({controls_page: 0, pad_codes: [5, -2, -19]})
            compare(view.chooser_binding, -1, "closed")
            view.chooser_control = 2
            compare(view.chooser_binding, -19)
            view.pad_codes = [7, 8, 9]
            compare(view.chooser_binding, 9)
            view.chooser_control = 30
            compare(view.chooser_binding, 0, "past the end of the codes")
        }

        function test_the_shortcut_modifier_follows_the_apple_keys() {
            const view = make({controls_page: 1})
            compare(view.shortcut_modifier, "ctrl")
            const before = view.nrv_rows
            view.apple_keys = true
            compare(view.shortcut_modifier, "meta")
            verify(view.nrv_rows !== before, "the remake's table was built again")
            compare(view.nrv_rows.get(39).defaults.get(0).inputs.get(0), "meta")
            compare(before.get(39).defaults.get(0).inputs.get(0), "ctrl", "the old table is unchanged")
        }

        function test_the_trackers_close_the_chooser_and_hide_the_tip() {
            const view = make({controls_page: 0, joystick_mode_index: 3})
            const open = function() {
                view.chooser_control = 5
                view.hover_tip(12, true, "Title", "Text", 10, 20, 30)
                view.tip_visible = true
            }
            // Until the window starts them the trackers do nothing.
            open()
            view.joystick_mode_index = 2
            compare(view.chooser_control, 5)
            compare(view.tip_id, 12)
            view.start_trackers()
            const cases = [
                {what: "axis layout", change: function() { view.joystick_axes_index = 4 }, chooser: 5},
                {what: "control mode", change: function() { view.joystick_mode_index = 1 }, chooser: -1},
                {what: "source", change: function() { view.joystick_source_index = 3 }, chooser: -1},
                {what: "game", change: function() { view.controls_game = 1 }, chooser: 5},
            ]
            for (const c of cases) {
                open()
                view.table_scroll_y = -80
                c.change()
                compare(view.chooser_control, c.chooser, c.what)
                compare(view.tip_id, -1, c.what)
                verify(!view.tip_visible, c.what)
                verify(!view.tip_timer.running, c.what)
                compare(view.table_scroll_y, c.what === "game" ? 0 : -80, c.what)
            }
            // Opening or closing the chooser hides the tip.
            view.hover_tip(3, true, "", "Tip", 0, 0, 10)
            view.chooser_control = 7
            compare(view.tip_id, -1)
        }

        function test_a_tip_shows_600_ms_after_the_pointer_came_in() {
            const view = make({controls_page: 0, x: 40, y: 30})
            compare(view.tip_timer.interval, 600)
            verify(!view.tip_timer.running)
            view.hover_tip(4, true, "Box", "What it does", 140, 230, 22)
            verify(view.tip_timer.running)
            verify(!view.tip_visible)
            compare(view.tip_x, 100)
            compare(view.tip_top, 200)
            compare(view.tip_bottom, 222)
            // A leave of another element changes nothing; of this one, the tip is gone.
            view.hover_tip(9, false, "", "", 0, 0, 0)
            verify(view.tip_timer.running)
            view.hover_tip(4, false, "", "", 0, 0, 0)
            verify(!view.tip_timer.running)
            compare(view.tip_id, -1)
            // B entered before the leave of A is told: B's tip comes.
            view.hover_tip(1, true, "", "A", 0, 0, 10)
            view.hover_tip(2, true, "", "B", 0, 0, 10)
            view.hover_tip(1, false, "", "", 0, 0, 0)
            compare(view.tip_id, 2)
            tryCompare(view, "tip_visible", true, 5000)
            verify(!view.tip_timer.running, "it fired once")
            verify(present(view, "tip_bubble"))
            compare(view.tip_text, "B")
            view.hide_tip()
            verify(!present(view, "tip_bubble"))
            view.hide_tip()
            compare(view.tip_id, -1)
        }

        function test_the_help_footer_shows_the_help_text() {
            const view = make({controls_page: 1})
            const footer = findChild(view, "help_footer")
            compare(footer.text, view.help_text)
            verify(footer.text.startsWith("The keypad works too"))
            compare(footer.font.pixelSize, 12)
            compare(footer.opacity, 0.75)
            view.controls_game = 1
            verify(footer.text.startsWith("The digit keys 8, 2, 4 and 6"))
            const pad = make({controls_page: 0, pad_device: {connected: true, mapped: true}})
            compare(findChild(pad, "help_footer").text,
                    "Original joystick: A and B together fire a missile; double-click B and hold it for the afterburner. Y answers Yes in prompts; Back is Escape outside flight.")
            // The footer row stands at the bottom of the view, 8 px below the page area.
            const area = findChild(view, "page_area")
            const row = findChild(view, "footer_row")
            compare(row.y, area.y + area.height + 8)
            compare(row.y + row.height, view.height)
        }
    }
}
