// The Steam diagrams: a binding box on its own (its height with a wrapping title and wrapping
// actions, the placeholder, the tints, clicks and captions, the leader from each edge), the two
// diagrams' boxes and leaders at 640, 800 and 1000 px, and each Steam mode in the controls view
// with held controls lighting their markers and rows, and rows that open the chooser only in the
// Custom mode.
import QtQuick
import QtTest
import Zv1.Launcher
import "qrc:/zv1/launcher"

Item {
    id: stage
    width: 1100
    height: 900

    Component {
        id: box_component
        DeckBindings {}
    }
    Component {
        id: view_component
        ControlsView {}
    }
    Component {
        id: spy_component
        SignalSpy {}
    }

    TestCase {
        name: "SteamViews"
        when: windowShown

        function box(properties) {
            const values = {objectName: "box", x: 100, y: 100, width: 200,
                            binding_text: function (code) { return "" }}
            for (const key in properties)
                values[key] = properties[key]
            const made = createTemporaryObject(box_component, stage, values)
            made.height = Qt.binding(function () { return Math.max(made.preferred_height, 0) })
            return made
        }
        function view(properties) {
            const values = {controls_page: 0, width: 1000, height: 800}
            for (const key in properties)
                values[key] = properties[key]
            const made = createTemporaryObject(view_component, stage, values)
            made.start_trackers()
            return made
        }
        function part(item, name) {
            const found = findChild(item, name)
            verify(found !== null, name)
            return found
        }
        function row(b, i) {
            return part(b, b.objectName + "_row_" + i)
        }
        function held(list) {
            const values = []
            for (let i = 0; i < 68; ++i)
                values.push(list.indexOf(i) >= 0)
            return values
        }
        function codes(bound) {
            const list = []
            for (let i = 0; i < 68; ++i)
                list.push(-1)
            for (const pad in bound)
                list[pad] = bound[pad]
            return list
        }
        // A marker's or a row's tint: its alpha, 0 when transparent; a tint is the accent's.
        function tint(item) {
            const c = item.color
            if (c.a > 0) {
                const accent = Qt.rgba(0, 0x5F / 255, 0xB8 / 255, 1)
                fuzzyCompare(c.r, accent.r, 0.01, item.objectName + " red")
                fuzzyCompare(c.g, accent.g, 0.01, item.objectName + " green")
                fuzzyCompare(c.b, accent.b, 0.01, item.objectName + " blue")
            }
            return Math.round(c.a * 100) / 100
        }
        function bottom_of(item, within) {
            return item.mapToItem(within, 0, item.height).y
        }
        // The leader's start (where it leaves the box) and its dot's centre, in the box's parent.
        function leader_of(b) {
            const h = part(b, "leader_h")
            const v = part(b, "leader_v")
            const dot = part(b, "leader_dot")
            return {h: h, v: v, dot_x: b.x + dot.x + 3, dot_y: b.y + dot.y + 3}
        }

        function test_the_box_height_counts_every_line_of_a_wrapping_title() {
            const b = box({title: "Left shoulder buttons and then some more words", width: 120,
                           rows: [{code: 6, label: "L2"}]})
            const title = part(b, "box_title")
            verify(title.lineCount > 1, "the title wraps at 104 px")
            const last = row(b, 0)
            // The last row ends 4 above the box's bottom edge, inside the box.
            fuzzyCompare(bottom_of(last, b) + 4, b.height, 0.01)
            fuzzyCompare(b.height, 4 + title.height + 2 + last.height + 4, 0.01)
        }

        function test_the_box_sizes_of_its_cells() {
            const empty = box({})
            compare(empty.height, 8, "padding only")
            compare(part(empty, "leader_dot").visible, true, "the dot is drawn all the same")

            const b = box({rows: [{code: 0, label: "A"}, {code: 1, label: "B"}],
                           binding_text: function (code) {
                               return code === 1 ? "a long action that wraps over a few lines of its column" : "fire"
                           }})
            compare(findChild(b, "box_title"), null, "no heading without a title")
            const first = row(b, 0)
            const second = row(b, 1)
            compare(first.mapToItem(b, 0, 0).y, 4, "the first row 4 below the top")
            compare(first.height, 18, "one line of 12 px")
            const action = part(second, "row_action")
            verify(action.lineCount > 1)
            compare(second.height, action.implicitHeight + 4, "a wrapping action grows its row")
            compare(b.height, 4 + 18 + 2 + second.height + 4)

            // The caption column's width moves and narrows the action column.
            const narrow = part(first, "row_action")
            compare(narrow.x, 29)
            compare(narrow.width, 184 - 29)
            b.label_width = 42
            compare(narrow.x, 47)
            compare(narrow.width, 184 - 47)
        }

        function test_the_box_rows_texts_tints_and_clicks() {
            const spy = createTemporaryObject(spy_component, stage)
            const b = box({title: "Buttons", rows: [{code: 3, label: "Y"}, {code: 40, label: "far"}],
                           binding_text: function (code) { return code === 3 ? "fire missile" : "" },
                           held: [false, false, false, true]})
            spy.target = b
            spy.signalName = "row_clicked"
            compare(part(row(b, 0), "row_action").text, "fire missile")
            compare(part(row(b, 1), "row_action").text, "\u2014", "no binding: the placeholder")
            compare(tint(row(b, 0)), 0.25, "held")
            compare(tint(row(b, 1)), 0, "a code past the end of held")

            // Not interactive: no hover tint, the default cursor, and clicks go nowhere.
            mouseMove(row(b, 1), 20, 9)
            compare(tint(row(b, 1)), 0)
            mouseClick(row(b, 0), 20, 9)
            mouseClick(row(b, 1), 20, 9)
            compare(spy.count, 0)

            b.interactive = true
            mouseMove(row(b, 1), 20, 9)
            compare(tint(row(b, 1)), 0.12, "hovered")
            mouseMove(row(b, 0), 20, 9)
            compare(tint(row(b, 0)), 0.25, "held wins over hovered")
            mouseClick(row(b, 0), 20, 9)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], 3)
            compare(spy.signalArguments[0][1], "Buttons, Y")
            b.title = ""
            mouseClick(row(b, 1), 20, 9)
            compare(spy.signalArguments[1][0], 40)
            compare(spy.signalArguments[1][1], "far", "no title: the label alone")
            mouseMove(stage, 1090, 890)
        }

        function test_the_leader_from_each_edge() {
            // From the right edge at mid height, across to the anchor's x, then down to it.
            const b = box({rows: [{code: 0, label: "A"}], leader_from_right: true,
                           anchor_x: 400, anchor_y: 250})
            let l = leader_of(b)
            compare(b.height, 26)
            compare(l.h.x, 200)
            compare(l.h.y, 12.5)
            compare(l.h.width, 100)
            compare(l.v.x, 299.5)
            compare(l.v.y, 13)
            compare(l.v.height, 137)
            compare([l.dot_x, l.dot_y], [400, 250])
            // From the left edge at a height set by the parent.
            b.leader_from_right = false
            b.leader_y = 22
            b.anchor_x = 40
            l = leader_of(b)
            compare(l.h.x, -60)
            compare(l.h.width, 60)
            compare(l.h.y, 21.5)
            // From the bottom: straight down, no horizontal part.
            b.leader_from_bottom = true
            b.anchor_x = 150
            l = leader_of(b)
            compare(l.h.width, 0)
            compare(l.v.x, 49.5)
            compare(l.v.y, 26)
            compare(l.v.height, 124)
            // An anchor inside the box's width: the line crosses the panel under the rows.
            b.leader_from_bottom = false
            b.anchor_y = 110
            b.leader_y = Qt.binding(function () { return b.height * 0.5 })
            l = leader_of(b)
            compare(l.h.x, 0)
            compare(l.h.width, 50)
            verify(part(b, "leader").z <= part(b, "content").z)
        }

        // The widths of the Part: the outline and columns, and every leader from its box's edge
        // to its anchor on the drawing.
        function test_the_controller_boxes_and_leaders_at_three_widths() {
            const cases = [
                {width: 640, outline: 275.2, outline_x: 182.4, column: 170.4, start_x: 324},
                {width: 800, outline: 344, outline_x: 228, column: 216, start_x: 404},
                {width: 1000, outline: 390, outline_x: 305, column: 293, start_x: 504},
            ]
            for (const c of cases) {
                const v = view({width: c.width, joystick_mode_index: 5})
                const pad = part(v, "steam_controller_view")
                verify(pad.visible)
                fuzzyCompare(pad.outline_width, c.outline, 1e-4)
                const frame = part(pad, "controller_outline_frame")
                fuzzyCompare(frame.x, c.outline_x, 1e-4)
                fuzzyCompare(frame.height, c.outline * 345 / 446, 1e-4)
                const u = c.outline / 446
                const top = Math.max(part(pad, "controller_back_box").height,
                                     part(pad, "controller_start_box").height) + 8
                compare(frame.y, top)
                fuzzyCompare(part(pad, "controller_start_box").x, c.start_x, 1e-4)
                fuzzyCompare(part(pad, "controller_back_box").width, (c.outline - 8) / 2, 1e-4)
                // box, anchor in artwork units, which edge the leader leaves from.
                const boxes = [
                    {name: "controller_back_box", ax: 185.9, ay: 104.7, edge: "bottom"},
                    {name: "controller_start_box", ax: 262, ay: 104.7, edge: "bottom"},
                    {name: "controller_left_shoulder_box", ax: 98, ay: 14, edge: "right"},
                    {name: "controller_left_pad_box", ax: 42, ay: 106, edge: "right"},
                    {name: "controller_stick_box", ax: 135.5, ay: 175, edge: "right"},
                    {name: "controller_left_grip_box", ax: 35.5, ay: 300, edge: "right"},
                    {name: "controller_right_shoulder_box", ax: 348, ay: 14, edge: "left"},
                    {name: "controller_right_pad_box", ax: 406.7, ay: 104, edge: "left"},
                    {name: "controller_buttons_box", ax: 317.5, ay: 175, edge: "left"},
                    {name: "controller_right_grip_box", ax: 410.5, ay: 300, edge: "left"},
                ]
                for (const b of boxes) {
                    const what = c.width + " " + b.name
                    const item = part(pad, b.name)
                    const l = leader_of(item)
                    fuzzyCompare(l.dot_x, c.outline_x + u * b.ax, 1e-4, what)
                    fuzzyCompare(l.dot_y, top + u * b.ay, 1e-4, what)
                    if (b.edge === "bottom") {
                        compare(l.h.width, 0, what)
                        compare(l.v.y, item.height, what)
                    } else {
                        const start = b.edge === "right" ? item.width : 0
                        verify(Math.abs(l.h.x - start) < 1e-9
                               || Math.abs(l.h.x + l.h.width - start) < 1e-9,
                               what + ": the line leaves the " + b.edge + " edge")
                        fuzzyCompare(l.h.y, item.height / 2 - 0.5, 1e-9, what)
                        fuzzyCompare(item.width, c.column, 1e-4, what)
                        fuzzyCompare(item.x, b.edge === "right" ? 0 : c.width - c.column, 1e-4, what)
                    }
                }
                // The columns: 6 px apart, the grip boxes centred on the grips unless too close.
                const stick = part(pad, "controller_stick_box")
                const grip = part(pad, "controller_left_grip_box")
                fuzzyCompare(grip.y, Math.max(stick.y + stick.height + 6,
                                              top + u * 300 - grip.height / 2), 1e-9)
                fuzzyCompare(pad.min_height, Math.max(top + c.outline * 345 / 446,
                                                      grip.y + grip.height,
                                                      part(pad, "controller_right_grip_box").y
                                                      + part(pad, "controller_right_grip_box").height),
                             1e-9)
            }
        }

        function test_the_deck_boxes_and_leaders_at_three_widths() {
            const cases = [
                {width: 640, outline: 275.2, column: 170.4, face_x: 182.4, top_x: 212, back: 235.2},
                {width: 800, outline: 344, column: 216, face_x: 228, top_x: 292, back: 248},
                {width: 1000, outline: 390, column: 293, face_x: 305, top_x: 392, back: 248},
            ]
            for (const c of cases) {
                const v = view({width: c.width, joystick_mode_index: 4})
                const deck = part(v, "steam_deck_view")
                verify(deck.visible)
                const th = 216 * 271 / 1060
                const fh = c.outline * 414 / 1024
                const rh = c.back * 429 / 1060
                const back_x = (c.width - c.back) / 2
                const top = part(deck, "deck_top_drawing")
                fuzzyCompare(top.x, c.top_x, 1e-4)
                fuzzyCompare(top.width, 216, 1e-9)
                fuzzyCompare(top.height, 55.2226, 1e-4)
                const view_box = part(deck, "deck_view_box")
                fuzzyCompare(view_box.y, th + 4, 1e-9)
                const face = part(deck, "deck_face_frame")
                const face_y = view_box.y + Math.max(view_box.height,
                                                     part(deck, "deck_menu_box").height) + 8
                fuzzyCompare(face.x, c.face_x, 1e-4)
                fuzzyCompare(face.y, face_y, 1e-9)
                fuzzyCompare(face.height, fh, 1e-4)
                const back = part(deck, "deck_back_frame")
                fuzzyCompare(back.x, back_x, 1e-4)
                fuzzyCompare(back.width, c.back, 1e-4)
                fuzzyCompare(back.height, rh, 1e-4)
                const back_y = back.y
                fuzzyCompare(back_y, Math.max(deck.height - rh, face_y + fh + 8), 1e-9)
                const boxes = [
                    {name: "deck_left_shoulder_box", ax: c.top_x + 0.076 * 216, ay: 0.45 * th, edge: "right"},
                    {name: "deck_left_stick_box", ax: c.face_x + 0.1595 * c.outline, ay: face_y + 0.219 * fh, edge: "right", low: true},
                    {name: "deck_dpad_box", ax: c.face_x + 0.03 * c.outline, ay: face_y + 0.178 * fh, edge: "right"},
                    {name: "deck_right_shoulder_box", ax: c.top_x + 0.924 * 216, ay: 0.45 * th, edge: "left"},
                    {name: "deck_right_stick_box", ax: c.face_x + 0.8398 * c.outline, ay: face_y + 0.219 * fh, edge: "left", low: true},
                    {name: "deck_buttons_box", ax: c.face_x + 0.982 * c.outline, ay: face_y + 0.1793 * fh, edge: "left"},
                    {name: "deck_view_box", ax: c.face_x + 0.127 * c.outline, ay: face_y + 0.069 * fh, edge: "bottom"},
                    {name: "deck_menu_box", ax: c.face_x + 0.873 * c.outline, ay: face_y + 0.069 * fh, edge: "bottom"},
                    {name: "deck_right_rear_box", ax: back_x + 0.102 * c.back, ay: back_y + 0.6115 * rh, edge: "right"},
                    {name: "deck_left_rear_box", ax: back_x + 0.898 * c.back, ay: back_y + 0.6115 * rh, edge: "left"},
                ]
                for (const b of boxes) {
                    const what = c.width + " " + b.name
                    const item = part(deck, b.name)
                    const l = leader_of(item)
                    fuzzyCompare(l.dot_x, b.ax, 1e-4, what)
                    fuzzyCompare(l.dot_y, b.ay, 1e-4, what)
                    if (b.edge === "bottom") {
                        compare(l.h.width, 0, what)
                        compare(l.v.y, item.height, what)
                        fuzzyCompare(item.width, (c.outline - 8) / 2, 1e-4, what)
                        continue
                    }
                    const start = b.edge === "right" ? item.width : 0
                    verify(Math.abs(l.h.x - start) < 1e-9 || Math.abs(l.h.x + l.h.width - start) < 1e-9,
                           what + ": the line leaves the " + b.edge + " edge")
                    fuzzyCompare(l.h.y + 0.5, b.low ? item.height - 4 : item.height / 2, 1e-9, what)
                    fuzzyCompare(item.width, c.column, 1e-4, what)
                    fuzzyCompare(item.x, b.edge === "right" ? 0 : c.width - c.column, 1e-4, what)
                }
                fuzzyCompare(part(deck, "deck_menu_box").x, c.face_x + (c.outline + 8) / 2, 1e-4)
            }
        }

        // The markers at the widest view and at 500 px, where the face captions outgrow their
        // circles; the badges keep their artwork sizes, a pill for a wide one.
        function test_the_marker_sizes_and_places() {
            let v = view({width: 1200, joystick_mode_index: 4})
            let deck = part(v, "steam_deck_view")
            const fh = 390 * 414 / 1024
            const a = part(deck, "deck_face_marker_A")
            fuzzyCompare(a.width, 11.7, 1e-9)
            fuzzyCompare(a.x + a.width / 2, 0.937 * 390, 1e-9)
            fuzzyCompare(a.y + a.height / 2, 0.251 * fh, 1e-9)
            const stick = part(deck, "deck_stick_marker_1")
            fuzzyCompare(stick.width, 29.64, 1e-9)
            fuzzyCompare(stick.x, (0.8398 - 0.038) * 390, 1e-9)
            fuzzyCompare(stick.y, 0.125 * fh, 1e-9)
            const r4 = part(deck, "deck_back_marker_R4")
            fuzzyCompare(r4.width, 16.368, 1e-9)
            fuzzyCompare(r4.height, 16.059, 1e-3)
            fuzzyCompare(r4.x + r4.width / 2, 0.135 * 248, 1e-9)
            fuzzyCompare(r4.y + r4.height / 2, 0.515 * 248 * 429 / 1060, 1e-9)
            compare(r4.radius, 3)
            const l5 = part(deck, "deck_back_marker_L5")
            fuzzyCompare(l5.x + l5.width / 2, 0.865 * 248, 1e-9)
            fuzzyCompare(l5.y + l5.height / 2, 0.708 * 248 * 429 / 1060, 1e-9)

            v = view({width: 500, joystick_mode_index: 4})
            deck = part(v, "steam_deck_view")
            fuzzyCompare(part(deck, "deck_face_marker_A").width, 6.45, 1e-9)
            fuzzyCompare(part(deck, "deck_back_frame").width, 175, 1e-9)

            v = view({width: 1000, joystick_mode_index: 5})
            const pad = part(v, "steam_controller_view")
            const u = 390 / 446
            const back = part(pad, "controller_badge_4")
            fuzzyCompare(back.width, 31.3 * u, 1e-9)
            fuzzyCompare(back.radius, 9.4 * u, 1e-9)
            const grip = part(pad, "controller_badge_8")
            fuzzyCompare(grip.x, 361.5 * u, 1e-9)
            fuzzyCompare(grip.y, 284 * u, 1e-9)
            const area = part(pad, "controller_area_marker_2")
            fuzzyCompare(area.x, 135 * u, 1e-9)
            fuzzyCompare(area.width, 72 * u, 1e-9)
            compare(area.radius, area.height / 2)
            const rb = part(pad, "controller_shoulder_marker_5")
            fuzzyCompare(rb.width, 90 * u, 1e-9)
            fuzzyCompare(rb.y, 12 * u, 1e-9)
            compare(rb.radius, 3)
        }

        // A dark window: the drawings' white art, white captions and the dark scheme's accent.
        function test_the_dark_scheme() {
            const v = view({width: 1000, joystick_mode_index: 4, pad_held: held([0])})
            const deck = part(v, "steam_deck_view")
            verify(String(part(deck, "deck_face_drawing").source).endsWith("deck_face_light.svg"))
            v.palette.window = "#1C1C1C"
            verify(String(part(deck, "deck_face_drawing").source).endsWith("/deck_face.svg"))
            const a = part(deck, "deck_face_marker_A")
            compare(a.color, Qt.rgba(0x60 / 255, 0xCD / 255, 1, 0.4))
            compare(a.children[0].color, Qt.rgba(1, 1, 1, 1))
            const box = part(deck, "deck_buttons_box")
            compare(box.color, Qt.rgba(0x2C / 255, 0x2C / 255, 0x2C / 255, 1))
            compare(row(box, 3).color, Qt.rgba(0x60 / 255, 0xCD / 255, 1, 0.25))
        }

        function test_the_deck_back_follows_the_bottom_edge() {
            const v = view({width: 1000, height: 1300, joystick_mode_index: 4})
            const deck = part(v, "steam_deck_view")
            const back = part(deck, "deck_back_frame")
            verify(deck.height > deck.min_height)
            fuzzyCompare(back.y + back.height, deck.height, 1e-9, "at the bottom edge")
            for (const name of ["deck_right_rear_box", "deck_left_rear_box"]) {
                const b = part(deck, name)
                fuzzyCompare(b.y + b.height / 2, back.y + back.height / 2, 1e-9, name + " centred on it")
            }
            // The controls view keeps the page area at least as tall as the diagram needs.
            v.height = 200
            verify(v.page_height >= deck.min_height)
        }

        function test_each_steam_mode_with_held_controls() {
            const cases = [
                {what: "Steam Deck mode", mode: 4, source: 0, deck: true, interactive: false},
                {what: "Custom, Steam Deck source", mode: 3, source: 2, deck: true, interactive: true},
                {what: "Steam Controller mode", mode: 5, source: 0, deck: false, interactive: false},
                {what: "Custom, Steam Controller source", mode: 3, source: 4, deck: false, interactive: true},
            ]
            for (const c of cases) {
                // The window hands over the mode's codes: here fire guns on A, cycle views on Back.
                const v = view({joystick_mode_index: c.mode, joystick_source_index: c.source,
                                pad_codes: codes({0: -2, 8: -2, 5: -3})})
                const shown = part(v, c.deck ? "steam_deck_view" : "steam_controller_view")
                const hidden = part(v, c.deck ? "steam_controller_view" : "steam_deck_view")
                verify(shown.visible, c.what)
                verify(!hidden.visible, c.what)
                compare(findChild(v, "pad_diagram"), null, c.what)
                compare(shown.interactive, c.interactive, c.what)
                const prefix = c.deck ? "deck_" : "controller_"
                const buttons = part(shown, prefix + "buttons_box")
                compare(part(row(buttons, 3), "row_action").text, "cycle views", c.what + ": A")
                compare(part(row(buttons, 0), "row_action").text, "\u2014", c.what + ": Y unbound")

                // Nothing held: no marker and no row lit.
                const markers = c.deck
                    ? ["deck_face_marker_A", "deck_face_marker_Y", "deck_stick_marker_0",
                       "deck_stick_marker_1", "deck_back_marker_R4", "deck_back_marker_L5"]
                    : ["controller_area_marker_0", "controller_area_marker_1",
                       "controller_area_marker_2", "controller_shoulder_marker_6",
                       "controller_badge_0", "controller_badge_7"]
                for (const name of markers)
                    compare(tint(part(shown, name)), 0, c.what + ": " + name)
                compare(tint(row(buttons, 3)), 0, c.what)

                if (c.deck) {
                    v.pad_held = held([17])
                    compare(tint(part(shown, "deck_stick_marker_0")), 0.4, c.what + ": left stick y")
                    compare(tint(part(shown, "deck_stick_marker_1")), 0, c.what)
                    compare(tint(row(part(shown, "deck_left_stick_box"), 1)), 0.25, c.what)
                    v.pad_held = held([10])
                    compare(tint(part(shown, "deck_stick_marker_0")), 0.4, c.what + ": left click")
                    v.pad_held = held([14, 0])
                    compare(tint(part(shown, "deck_back_marker_R4")), 0.4, c.what + ": R4")
                    compare(tint(part(shown, "deck_back_marker_R5")), 0, c.what)
                    compare(tint(part(shown, "deck_face_marker_A")), 0.4, c.what + ": A")
                    compare(tint(part(shown, "deck_face_marker_B")), 0, c.what)
                    compare(tint(row(part(shown, "deck_right_rear_box"), 0)), 0.25, c.what)
                    compare(tint(row(part(shown, "deck_dpad_box"), 2)), 0.25, c.what)
                    compare(tint(row(buttons, 3)), 0.25, c.what)
                    v.pad_held = held([4, 5, 6, 7, 8, 9])
                    for (const name of markers)
                        compare(tint(part(shown, name)), 0, c.what + ": shoulders light no marker")
                } else {
                    v.pad_held = held([12])
                    compare(tint(part(shown, "controller_area_marker_0")), 0.4, c.what + ": up")
                    compare(tint(part(shown, "controller_badge_7")), 0, c.what)
                    compare(tint(row(part(shown, "controller_left_pad_box"), 0)), 0.25, c.what)
                    compare(tint(row(part(shown, "controller_left_pad_box"), 2)), 0, c.what)
                    v.pad_held = held([14])
                    compare(tint(part(shown, "controller_area_marker_0")), 0.4, c.what + ": left")
                    compare(tint(part(shown, "controller_badge_7")), 0.4, c.what + ": left grip")
                    compare(tint(row(part(shown, "controller_left_pad_box"), 2)), 0.25, c.what)
                    compare(tint(row(part(shown, "controller_left_grip_box"), 0)), 0.25, c.what)
                    v.pad_held = held([6, 11])
                    compare(tint(part(shown, "controller_shoulder_marker_6")), 0.4, c.what + ": LT")
                    compare(tint(part(shown, "controller_area_marker_1")), 0.4, c.what + ": R3")
                    compare(tint(part(shown, "controller_area_marker_0")), 0, c.what)
                    const all = []
                    for (let i = 0; i < 68; ++i)
                        all.push(i)
                    v.pad_held = held(all)
                    compare(tint(part(shown, "controller_badge_6")), 0, c.what + ": the centre button")
                }

                // A click: the chooser for the control, headed by the box's title and the caption.
                const shoulder = part(shown, prefix + "right_shoulder_box")
                mouseClick(row(shoulder, 1), 10, 9)
                if (c.interactive) {
                    compare(v.chooser_control, 5, c.what)
                    compare(v.chooser_title, shoulder.title + ", " + (c.deck ? "R1" : "RB"), c.what)
                    compare(v.chooser_glyph, v.control_glyph(5), c.what)
                    compare(v.chooser_reversed, false, c.what)
                    v.chooser_control = -1
                    // A stick axis opens its own code, with its Reversed flag.
                    v.pad_codes = codes({17: -11})
                    mouseClick(row(part(shown, prefix + (c.deck ? "left_stick_box" : "stick_box")), 1), 10, 9)
                    compare(v.chooser_control, 17, c.what)
                    compare(v.chooser_reversed, true, c.what)
                } else {
                    compare(v.chooser_control, -1, c.what + ": fixed layouts open nothing")
                }
            }
        }
    }
}
