// The controls view, which the window holds twice: as the Joystick tab's controller pages
// (controls_page 0) and as the Keyboard and mouse tab's key and mouse page (controls_page 1). It
// keeps no setting of its own: what it shows comes in through the window's properties, every
// change the player makes leaves through a callback, and its private properties hold only the
// state of its capture dialog, binding chooser and hover tip.
import QtQuick
import QtQuick.Controls
import Zv1.Launcher
import "theme.js" as Theme

Item {
    id: root

    // Inputs, set by the window.
    property int controls_page: 0
    property int controls_game: 0
    property bool apple_keys: false
    property int joystick_mode_index: 0
    property int joystick_axes_index: 0
    property int joystick_source_index: 0
    property var pad_codes: null
    property var pad_held: null
    property var pad_axis_kinds: null
    property var pad_axis_values: null
    property var pad_device: ({})
    property var pad_devices: null
    // Shared with the window, which exposes them as its own.
    property var keyboard_bindings: null
    property var nrv_bindings: null
    property int pad_slot: 0

    // The two built-in tables, built anew after a change of the language or of apple_keys (every
    // input of the builders is an argument of the call, so the binding follows them).
    readonly property string shortcut_modifier: apple_keys ? "meta" : "ctrl"
    readonly property var keyboard_rows: KeyTables.keyboardRows(apple_keys, UiText.language)
    readonly property var nrv_rows: KeyTables.nrvRows(apple_keys, shortcut_modifier,
                                                      UiText.language)

    // Private state: a closed capture dialog, chooser or tip is -1.
    property int capture_row: -1
    property int capture_index: 0
    property bool capture_existing: false
    property bool capture_mouse_only: false
    property string capture_modifier: ""
    property int chooser_control: -1
    property url chooser_glyph: ""
    property string chooser_title: ""
    property bool chooser_reversed: false
    property int tip_id: -1
    property bool tip_visible: false
    property real tip_x: 0
    property real tip_top: 0
    property real tip_bottom: 0
    property string tip_title: ""
    property string tip_text: ""
    property real table_scroll_y: 0
    // The hover-tip delay: its running flag is the pending tip.
    property Timer tip_timer: Timer {
        interval: 600
        repeat: true
        running: false
        onTriggered: {
            running = false
            root.tip_visible = true
        }
    }

    // Derived from the inputs.
    readonly property bool custom_pad: joystick_mode_index === 3 && controls_game === 0
    readonly property bool steam_deck: controls_game === 0
        && (joystick_mode_index === 4 || (custom_pad && joystick_source_index === 2))
    readonly property bool steam_controller: controls_game === 0
        && (joystick_mode_index === 5 || (custom_pad && joystick_source_index === 4))
    readonly property bool steam_deck_shown: controls_page === 0 && steam_deck
    readonly property bool steam_controller_shown: controls_page === 0 && steam_controller
    readonly property bool device_connected: !!pad_device && !!pad_device.connected
    readonly property bool device_mapped: !!pad_device && !!pad_device.mapped
    readonly property bool raw_joystick: custom_pad && joystick_source_index !== 0
        ? joystick_source_index === 3
        : device_connected && !device_mapped
    readonly property int chooser_binding: chooser_control < 0 ? -1 : at(pad_codes, chooser_control, 0)
    readonly property int device_count: (at(pad_devices, 0, "") !== "" ? 1 : 0)
        + (at(pad_devices, 1, "") !== "" ? 1 : 0)
    readonly property int button_rows: PadLabels.rawCounts(pad_device).rows
    readonly property string custom_note: !custom_pad && controls_game === 0
        ? UiText.t["To rebind it, choose Custom in Control mode."] : ""
    readonly property real callout_width: clamp((width - 300) * 0.5 - 10, 196, 236)
    readonly property real diagram_gap: clamp((page_height - 36 - (custom_pad ? 294 : 272)) / 3, 4, 44)
    readonly property real diagram_scale: clamp(Math.min((page_height - 52) / 345,
                                                         (width - 2 * (callout_width + 14)) / 446),
                                                0.5, 1.2)
    readonly property real diagram_x: (width - 446 * diagram_scale) * 0.5
    readonly property real min_width: controls_page === 0 ? 640 : 560
    // The controller page holds its page area's least height and the footer row below it, at
    // the footer's height for the view's width: a long help text in a narrow window, or in a
    // language with longer texts, makes the page taller, never the footer run out of it.
    readonly property real min_height: controls_page !== 0 ? 300
        : Math.max(360, page_area.least_height + 8 + footer_row.height)
    readonly property string help_text: ControlsText.helpText(
        UiText.language, controls_page, controls_game, joystick_mode_index, custom_pad, steam_deck,
        steam_controller, raw_joystick, device_connected, device_mapped)
    // The view's top left corner in the window, as the view was last placed; hover_tip asks the
    // toolkit again, as a scrolled page moves the view without telling it.
    readonly property point absolute_position: {
        x; y; width; height
        return mapToItem(null, 0, 0)
    }
    readonly property real page_height: page_area.height

    // Theme colours of the light and the dark scheme; the scheme is the palette's.
    readonly property bool dark_scheme: Theme.dark(palette)
    readonly property color theme_text: Theme.text_colour(dark_scheme)
    readonly property color theme_background: Theme.background_colour(dark_scheme)
    readonly property color theme_alternate: Theme.alternate_colour(dark_scheme)
    readonly property color theme_border: Theme.border_colour(dark_scheme)
    readonly property color theme_accent: Theme.accent_colour(dark_scheme)
    readonly property color theme_cap_face: Theme.cap_face_colour(dark_scheme)
    readonly property color theme_outline: Theme.outline_colour(dark_scheme)

    signal binding_changed(int row, int index, var binding)
    signal binding_removed(int row, int index)
    signal bindings_reset()
    signal pad_code_changed(int control, int code)
    signal pad_reset()
    signal pad_slot_chosen(int slot)

    // The window starts the change trackers once it is set up.
    property bool trackers_started: false
    function start_trackers() {
        trackers_started = true
    }
    onChooser_controlChanged: if (trackers_started) hide_tip()
    onControls_gameChanged: {
        if (!trackers_started)
            return
        table_scroll_y = 0
        hide_tip()
    }
    onJoystick_axes_indexChanged: if (trackers_started) hide_tip()
    onJoystick_mode_indexChanged: {
        if (!trackers_started)
            return
        chooser_control = -1
        hide_tip()
    }
    onJoystick_source_indexChanged: {
        if (!trackers_started)
            return
        chooser_control = -1
        hide_tip()
    }

    function clamp(value, low, high) {
        return Math.max(low, Math.min(high, value))
    }
    // The caption column of the bindings table for a view width.
    function caption_column(view_width) {
        return Math.max(240, Math.min(380, 0.46 * view_width))
    }
    // The number of entries of a list and its entry i, or fallback where it has none.
    function count_of(list) {
        return Theme.count_of(list)
    }
    function at(list, i, fallback) {
        return Theme.at(list, i, fallback)
    }

    // Input names.
    function key_input(event) {
        return ControlsText.keyInput(event.key, event.text, apple_keys)
    }
    function input_label(name) {
        return ControlsText.inputLabel(name, apple_keys, UiText.language)
    }
    function is_modifier(name) {
        return ControlsText.isModifier(name)
    }
    function is_mouse(name) {
        return ControlsText.isMouse(name)
    }

    // Key capture.
    function single_binding(name) {
        return { inputs: [name], separator: "", detail: "", locked: false }
    }
    function held_modifier(modifiers, name) {
        return ControlsText.heldModifier(modifiers, name, apple_keys)
    }
    function capture_key(modifiers, name) {
        const modifier = held_modifier(modifiers, name)
        finish_capture(modifier === ""
                       ? single_binding(name)
                       : { inputs: [modifier, name], separator: "+", detail: "", locked: false })
    }
    // capture_row last: it opens the dialog.
    function start_capture(row, index, existing) {
        capture_index = index
        capture_existing = existing
        capture_modifier = ""
        const entry = at(controls_game === 1 ? nrv_rows : keyboard_rows, row, null)
        capture_mouse_only = !!entry && !!entry.mouse_only
        capture_row = row
    }
    function finish_capture(binding) {
        binding_changed(capture_row, capture_index, binding)
        capture_row = -1
    }

    // Binding texts and action notes, of the first game's table.
    function input_binding_text(binding) {
        const inputs = binding ? binding.inputs : null
        const n = count_of(inputs)
        if (n === 0)
            return ""
        if (n === 1)
            return input_label(at(inputs, 0, ""))
        return input_label(at(inputs, 0, "")) + " " + binding.separator + " "
            + input_label(at(inputs, 1, ""))
    }
    function current_bindings(row) {
        if (row < count_of(keyboard_bindings))
            return at(keyboard_bindings, row, [])
        const entry = at(keyboard_rows, row, null)
        return entry && entry.defaults ? entry.defaults : []
    }
    function keys_text(row) {
        const bindings = current_bindings(row)
        const n = count_of(bindings)
        if (n === 0)
            return "\u2014"
        const first = input_binding_text(at(bindings, 0, null))
        return n === 1 ? first : first + " / " + input_binding_text(at(bindings, 1, null))
    }
    function action_behaviour(id) {
        return ControlsText.actionBehaviour(id, UiText.language)
    }
    function choosable(row) {
        return !!row && row.id !== "" && !row.fixed && !row.mouse_only && row.id !== "full-screen"
    }
    function heading_choosable(row) {
        const entry = at(keyboard_rows, row, null)
        return !!entry && entry.section !== "" && row + 1 < count_of(keyboard_rows)
            && choosable(at(keyboard_rows, row + 1, null))
    }

    // Hover tips: one at a time, shown 600 ms after the pointer came in. An element that passes
    // itself as element takes its tip with it when it goes: a row destroyed under the pointer
    // gets no leave, and its tip would otherwise come up for nothing.
    property Item tip_element: null
    property bool tip_element_held: false
    onTip_elementChanged: if (tip_element_held && tip_element === null) hide_tip()
    function hover_tip(id, entered, title, text, x, y, h, element) {
        if (!entered) {
            if (tip_id === id)
                hide_tip()
            return
        }
        const origin = mapToItem(null, 0, 0)
        tip_element_held = false
        tip_element = element || null
        tip_element_held = tip_element !== null
        tip_id = id
        tip_title = title
        tip_text = text
        tip_x = x - origin.x
        tip_top = y - origin.y
        tip_bottom = tip_top + h
        tip_visible = false
        if (tip_timer.running)
            tip_timer.restart()
        else
            tip_timer.running = true
    }
    function hide_tip() {
        tip_timer.running = false
        tip_visible = false
        tip_id = -1
        tip_element_held = false
        tip_element = null
    }
    // The controller picture's coordinates on the view.
    function at_x(x) {
        return diagram_x + x * diagram_scale
    }
    function at_y(y) {
        return 52 + y * diagram_scale
    }

    // The controller pages' labels. What they read goes to the launcher's tables in one map, so
    // that every binding calling them follows the language, modes and lists.
    function list_values(list, fallback) {
        const values = []
        const n = count_of(list)
        for (let i = 0; i < n; ++i)
            values.push(at(list, i, fallback))
        return values
    }
    readonly property var row_captions: {
        const captions = []
        const n = count_of(keyboard_rows)
        for (let i = 0; i < n; ++i)
            captions.push(at(keyboard_rows, i, null).caption)
        return captions
    }
    readonly property var pad_label_inputs: ({
        language: UiText.language,
        controls_game: controls_game,
        joystick_mode_index: joystick_mode_index,
        joystick_axes_index: joystick_axes_index,
        custom_pad: custom_pad,
        steam_deck: steam_deck,
        pad_codes: list_values(pad_codes, 0),
        pad_axis_kinds: list_values(pad_axis_kinds, 0),
        row_captions: row_captions
    })
    function control_code(control) {
        return PadLabels.controlCode(control)
    }
    function code_control(pad) {
        return PadLabels.codeControl(pad)
    }
    function code_reversed(code) {
        return PadLabels.codeReversed(code)
    }
    function axis_base(code) {
        return PadLabels.axisBase(code)
    }
    function axis_choice_label(code, half) {
        return PadLabels.axisChoiceLabel(UiText.language, code, half)
    }
    function code_label(code, pad) {
        return PadLabels.codeLabel(pad_label_inputs, code, pad)
    }
    function pad_binding(control) {
        return PadLabels.padBinding(pad_label_inputs, control)
    }
    function zv1_binding(control) {
        return PadLabels.zv1Binding(pad_label_inputs, control)
    }
    function nrv_binding(control) {
        return PadLabels.nrvBinding(pad_label_inputs, control)
    }
    function control_title(pad) {
        return PadLabels.controlTitle(pad_label_inputs, pad)
    }
    function control_glyph(pad) {
        return glyph_source(PadLabels.controlGlyph(pad))
    }
    function glyph_source(name) {
        return Theme.glyph_source(name, dark_scheme)
    }
    function control_held(control) {
        if (control === 2)
            return !!at(pad_held, 16, false) || !!at(pad_held, 17, false)
        if (control === 14)
            return !!at(pad_held, 18, false) || !!at(pad_held, 19, false)
        return !!at(pad_held, control_code(control), false)
    }
    function axis_kind_name(kind) {
        return PadLabels.axisKindName(UiText.language, kind)
    }
    function raw_label(pad) {
        return PadLabels.rawLabel(pad_label_inputs, pad)
    }
    function raw_fixed_label(pad) {
        return PadLabels.rawFixedLabel(pad_label_inputs, pad)
    }
    function raw_axis_fixed_label(axis) {
        return PadLabels.rawAxisFixedLabel(pad_label_inputs, axis)
    }
    function choice_help(code, pad) {
        if (code < 0)
            return PadLabels.choiceHelp(UiText.language, code, pad, "", "")
        const row = at(keyboard_rows, code, null)
        return PadLabels.choiceHelp(UiText.language, code, pad, action_behaviour(row ? row.id : ""),
                                    keys_text(code))
    }
    function stick_help(code, horizontal) {
        return PadLabels.stickHelp(UiText.language, code, horizontal)
    }
    function axis_horizontal(pad) {
        return PadLabels.axisHorizontal(pad)
    }

    // The binding chooser: open for a control while chooser_control is 0 or more. The glyph, the
    // control and the Reversed flag are written only when they change.
    function open_chooser(glyph, title, control) {
        if (chooser_glyph != glyph)
            chooser_glyph = glyph
        chooser_title = title
        if (chooser_control !== control)
            chooser_control = control
        const reversed = code_reversed(at(pad_codes, chooser_control, 0))
        if (chooser_reversed !== reversed)
            chooser_reversed = reversed
    }
    // A callout row; a whole stick has no pad code and leaves the chooser closed.
    function choose(row, title) {
        open_chooser(row.glyph, row.caption === "" ? title : title + ", " + row.caption,
                     control_code(row.code))
    }
    function choose_index(pad) {
        open_chooser(control_glyph(pad), control_title(pad), pad)
    }
    // The one way a choice leaves the chooser: reported first, then the chooser closes.
    function pick(code) {
        pad_code_changed(chooser_control, code)
        chooser_control = -1
    }
    // The Steam diagrams' rows: the pad codes shown are the mode's, as the window chose them; a
    // click opens the chooser headed by the row's caption, in the Custom mode only.
    function steam_binding(pad) {
        return code_label(at(pad_codes, pad, 0), pad)
    }
    function steam_row_clicked(pad, caption) {
        if (!custom_pad)
            return
        choose({code: code_control(pad), glyph: control_glyph(pad), caption: ""}, caption)
    }
    // A control newly pressed on the pad (the window's pad_pressed): only in the Custom mode, with
    // the chooser closed, for a control of the page shown.
    function press_control(pad) {
        if (!custom_pad || chooser_control >= 0 || controls_page !== 0)
            return
        if (raw_joystick ? pad < 20 : pad > 19)
            return
        choose_index(pad)
    }

    // The column: the keyboard page's header, the page area, the footer row, 8 px apart.
    Loader {
        id: header_place
        objectName: "keyboard_page_header_place"
        active: root.controls_page === 1
        width: root.width
        sourceComponent: KeyboardPageHeader {
            objectName: "keyboard_page_header"
            view: root
            width: root.width
        }
    }

    Item {
        id: page_area
        objectName: "page_area"
        y: header_place.item ? header_place.item.height + 8 : 0
        width: root.width
        // On the controller page the part shown is never squeezed below what it needs: a Steam
        // diagram its least height, the controller diagram its callout boxes at their least
        // gaps. Only the part shown counts: a hidden Steam diagram taller than the controller
        // diagram would leave the footer below the page.
        readonly property real least_height: root.controls_page !== 0 ? 0
            : root.steam_deck_shown ? steam_deck_view.min_height
            : root.steam_controller_shown ? steam_controller_view.min_height
            : pad_diagram_place.item ? pad_diagram_place.item.least_height
            : raw_inputs_place.item ? raw_inputs_place.item.least_height : 0
        height: Math.max(least_height, root.height - y - 8 - footer_row.height)

        SteamControllerView {
            id: steam_controller_view
            objectName: "steam_controller_view"
            visible: root.steam_controller_shown
            width: root.width
            height: page_area.height
            interactive: root.custom_pad
            held: root.pad_held
            binding_text: function (code) { return root.steam_binding(code) }
            onRow_clicked: (code, caption) => root.steam_row_clicked(code, caption)
        }
        SteamDeckView {
            id: steam_deck_view
            objectName: "steam_deck_view"
            visible: root.steam_deck_shown
            width: root.width
            height: page_area.height
            interactive: root.custom_pad
            held: root.pad_held
            binding_text: function (code) { return root.steam_binding(code) }
            onRow_clicked: (code, caption) => root.steam_row_clicked(code, caption)
        }
        Loader {
            id: pad_diagram_place
            objectName: "pad_diagram_place"
            anchors.fill: parent
            active: root.controls_page === 0 && !root.raw_joystick && !root.steam_deck
                    && !root.steam_controller
            sourceComponent: PadDiagram {
                objectName: "pad_diagram"
                view: root
            }
        }
        Loader {
            id: raw_inputs_place
            objectName: "raw_inputs_place"
            anchors.fill: parent
            active: root.controls_page === 0 && root.raw_joystick && !root.steam_deck
                    && !root.steam_controller
            sourceComponent: RawInputsPage {
                objectName: "raw_inputs_page"
                view: root
            }
        }
        Loader {
            objectName: "bindings_table_place"
            anchors.fill: parent
            active: root.controls_page === 1
            sourceComponent: BindingsTable {
                objectName: "bindings_table"
                view: root
            }
        }
    }

    // The footer row: the help text, and beside it on the controller page in the Custom mode
    // the button that restores the pad's defaults.
    Item {
        id: footer_row
        objectName: "footer_row"
        y: page_area.y + page_area.height + 8
        width: root.width
        height: Math.max(help_footer.implicitHeight,
                         restore_place.item ? restore_place.item.implicitHeight : 0)

        Text {
            id: help_footer
            objectName: "help_footer"
            width: root.width - (restore_place.item ? restore_place.item.width + 8 : 0)
            height: footer_row.height
            text: root.help_text
            font.pixelSize: 12
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignTop
            color: root.theme_text
            opacity: 0.75
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Loader {
            id: restore_place
            objectName: "restore_defaults_place"
            active: root.controls_page === 0 && root.custom_pad
            x: root.width - width
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: PushButton {
                objectName: "restore_defaults_button"
                text: UiText.t["Restore defaults"]
                onClicked: root.pad_reset()
            }
        }
    }

    Loader {
        objectName: "binding_chooser_place"
        anchors.fill: parent
        active: root.controls_page === 0 && root.chooser_control >= 0
        sourceComponent: BindingChooser {
            objectName: "binding_chooser"
            view: root
        }
    }
    Loader {
        objectName: "capture_dialog_place"
        anchors.fill: parent
        active: root.controls_page === 1 && root.capture_row >= 0
        sourceComponent: CaptureDialog {
            objectName: "capture_dialog"
            view: root
        }
    }
    Loader {
        objectName: "tip_bubble_place"
        anchors.fill: parent
        active: root.tip_visible
        sourceComponent: TipBubble {
            objectName: "tip_bubble"
            view: root
        }
    }
}
