// The launcher's window: its public properties and callbacks, and its two pages, the settings
// tabs (page 0) and the calibration page (page 2), each in a scroll view as large as the window.
import QtQuick
import QtQuick.Controls
import Zv1.Launcher

ApplicationWindow {
    id: root
    objectName: "launcher_window"
    required property QtObject bridge

    readonly property int preferred_width: 800
    readonly property int preferred_height: 660
    width: preferred_width
    height: preferred_height
    // Never smaller than its pages at their least: the settings page with every tab (the
    // controls pages included) and the calibration page. The scroll views still serve a screen
    // too small for that.
    minimumWidth: Math.ceil(Math.max(settings_page.minimum_width, calibration_view.minimum_width))
    minimumHeight: Math.ceil(Math.max(settings_page.minimum_height, calibration_view.minimum_height))
    visible: false
    title: page === 2 ? calibration_view.title : "Zerovane"
    color: palette.window

    // The colour of the window's plain texts: white with a dark colour scheme, otherwise black
    // at alpha 230.
    readonly property color theme_foreground: palette.window.hslLightness < 0.5 ? "#ffffff"
                                                                                : "#e6000000"

    // Installation, status and start.
    property string game_directory: ""
    property var installations: null
    property int installation_index: 0
    property bool has_installations: false
    readonly property string installation_prompt:
        UiText.t[has_installations ? "Select game data…" : "No game data found — add a path"]
    property bool path_valid: false
    property bool picker_error: false
    property int status: 0
    property string status_detail: ""
    readonly property string status_text: UiText.messageText(UiText.language, status, status_detail)
    property bool dos_data: false
    property bool towns_data: false
    property bool german_text: false
    property bool nrv_demo: false
    property bool nrv_credits: false
    property bool dw1_data: false
    property bool dw2_data: false
    property bool dw15_data: false
    readonly property string voice_label: UiText.t["Sega CD voices"]
    // The picture's name at the artwork provider; the C++ side sets it with title_artwork.
    property string title_artwork_source: ""

    // Options.
    property int language_index: 0
    // The language names are the same in every language.
    readonly property var language_choices: german_text ? ["German"]
        : towns_data ? ["English", "Español", "Japanese (FM Towns)", "Français"]
        : ["English", "Español", "Français"]
    property int music_device: 0
    property int sound_device: 0
    property int music_index: 0
    property int sound_index: 0
    readonly property var music_choices: dos_data
        ? [UiText.t["AdLib"], UiText.t["Roland MT-32"]]
        : [UiText.t["Digital"], UiText.t["AdLib"], UiText.t["Roland MT-32"]]
    property bool music_available: false
    readonly property bool mt32_chosen: music_device === 2 || sound_device === 2
    property bool mt32_roms_set: false
    property bool mt32_ready: false
    property string mt32_detail: ""
    property int flight_fps_halves: 40
    property int custom_flight_fps_halves: 0
    property string custom_flight_fps: ""
    readonly property var speed_choices: {
        const rows = [UiText.t["Normal (20 FPS)"], UiText.t["Slow (16 FPS)"]]
        if (custom_flight_fps_halves > 0)
            rows.push(UiText.fill(UiText.t["Custom ({} FPS)"], custom_flight_fps))
        return rows
    }
    property bool start_fullscreen: false
    property bool enhanced_renderer: false
    property bool ega_dither: false
    property bool hires_hud_fonts: false
    property bool frame_interpolation: false
    property bool autosave: false
    property bool cockpitless_view: false
    property bool cheat_mode: false

    // Joystick tab and controller page.
    property int joystick_mode_index: 0
    property int joystick_axes_index: 0
    property int joystick_source_index: 0
    property alias joystick_dead_zone: calibration_view.joystick_dead_zone
    property bool joystick_rumble: false
    property bool joystick_mouse_turning: false
    property bool gyro_aiming: false
    readonly property bool calibration_available: path_valid && !nrv_demo
    readonly property bool controls_available: path_valid && (status === 16 || status === 17 || nrv_demo)
    property var pad_device: ({})
    property var pad_devices: null
    property alias pad_slot: pad_view.pad_slot
    property var pad_codes: null
    property var steam_deck_codes: null
    property var steam_controller_codes: null
    property var pad_held: null
    property var pad_axis_kinds: null
    property var pad_axis_values: null

    // Keyboard and mouse tab.
    readonly property var keyboard_rows: key_view.keyboard_rows
    readonly property var nrv_rows: key_view.nrv_rows
    property alias keyboard_bindings: key_view.keyboard_bindings
    property alias nrv_bindings: key_view.nrv_bindings
    readonly property int max_bindings: 2
    readonly property int controls_game: nrv_demo ? 1 : 0
    property bool apple_keys: false

    // Calibration page.
    property var calibration_devices: null
    property alias calibration_device: calibration_view.calibration_device
    property bool calibration_connected: false
    property bool calibration_stored: false
    property int calibration_step: 0
    property int calibration_message: 0
    property string calibration_message_detail: ""
    property var calibration_stick: ({})

    // Window state.
    property int page: 0
    property int settings_tab: 0
    // The Joystick tab is on screen.
    readonly property bool pad_live: page === 0 && settings_tab === 2

    // Callbacks; every one of them is relayed to the handler the launcher logic installed.
    signal browse_requested()
    signal installation_selected(int index)
    signal language_selected(int code)
    signal music_selected(int index)
    signal sound_selected(int index)
    signal mt32_browse_requested()
    signal launch_requested(int campaign, bool transfer)
    signal credits_requested()
    signal cancel_requested()
    signal calibration_requested()
    signal controls_requested()
    signal custom_pad_requested()
    signal pad_live_changed(bool live)
    signal pad_code_changed(int control, int code)
    signal pad_reset()
    signal pad_slot_chosen(int slot)
    signal binding_changed(int row, int index, var binding)
    signal binding_removed(int row, int index)
    signal bindings_reset()
    signal calibration_device_selected(int device)
    signal calibration_start()
    signal calibration_record()
    signal calibration_cancel()
    signal calibration_reset()
    signal calibration_closed()
    signal pad_pressed(int code)

    Component.onCompleted: {
        for (const name of bridge.callbackNames) {
            const callback = name
            root[callback].connect(function() {
                bridge.raise(callback, Array.prototype.slice.call(arguments))
            })
        }
        // The controls views follow their inputs from here on, the controller page first.
        pad_view.start_trackers()
        key_view.start_trackers()
    }

    // The values the change handlers watch; they compare on the event loop.
    onPageChanged: bridge.watchedValueChanged()
    onSettings_tabChanged: bridge.watchedValueChanged()
    onJoystick_mode_indexChanged: bridge.watchedValueChanged()

    // The whole number nearest to a value, halves going away from zero.
    function round_half_away(value) {
        return value < 0 ? -Math.floor(-value + 0.5) : Math.floor(value + 0.5)
    }

    // A scroll view of the style: its bars show on an axis only where the content is larger
    // than the window.
    Flickable {
        id: settings_scroll
        objectName: "settings_scroll"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            policy: size < 1 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }
        ScrollBar.horizontal: ScrollBar {
            policy: size < 1 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }
        visible: root.page === 0
        contentWidth: settings_page.width
        contentHeight: settings_page.height

        SettingsPage {
            id: settings_page
            objectName: "settings_page"
            launcher: root
            controller_minimum_width: pad_view.min_width
            controller_minimum_height: pad_view.min_height
            keyboard_minimum_width: key_view.min_width
            keyboard_minimum_height: key_view.min_height
            width: Math.max(minimum_width, settings_scroll.width)
            height: Math.max(minimum_height, settings_scroll.height)

        }
    }

    // A scroll view of the style: its bars show on an axis only where the content is larger
    // than the window.
    Flickable {
        id: calibration_scroll
        objectName: "calibration_scroll"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            policy: size < 1 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }
        ScrollBar.horizontal: ScrollBar {
            policy: size < 1 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }
        visible: root.page === 2
        contentWidth: calibration_area.width
        contentHeight: calibration_area.height

        Item {
            id: calibration_area
            objectName: "calibration_area"
            width: Math.max(480, calibration_scroll.width)
            height: Math.max(calibration_view.minimum_height, calibration_scroll.height)

            CalibrationView {
                id: calibration_view
                objectName: "calibration_view"
                width: Math.min(640, calibration_area.width)
                height: calibration_area.height
                x: Math.max(0, (calibration_area.width - width) * 0.5)
                calibration_stored: root.calibration_stored
                calibration_connected: root.calibration_connected
                calibration_devices: root.calibration_devices
                calibration_message: root.calibration_message
                calibration_message_detail: root.calibration_message_detail
                calibration_step: root.calibration_step
                calibration_stick: root.calibration_stick
                onCalibration_closed: root.calibration_closed()
                onCalibration_start: root.calibration_start()
                onCalibration_cancel: root.calibration_cancel()
                onCalibration_device_selected: (device) => root.calibration_device_selected(device)
                onCalibration_record: root.calibration_record()
                onCalibration_reset: root.calibration_reset()
            }
        }
    }

    // The two controls views sit in the cells the Joystick and Keyboard and mouse tabs keep
    // for them; they are shown only while the chosen installation's controls can be shown.
    ControlsView {
        id: pad_view
        objectName: "controller_page"
        parent: settings_page.controller_cell
        anchors.fill: parent
        visible: root.controls_available
        controls_page: 0
        controls_game: root.controls_game
        joystick_mode_index: root.joystick_mode_index
        joystick_axes_index: root.joystick_axes_index
        joystick_source_index: root.joystick_source_index
        keyboard_bindings: root.keyboard_bindings
        pad_axis_kinds: root.pad_axis_kinds
        pad_axis_values: root.pad_axis_values
        pad_codes: root.joystick_mode_index === 4 ? root.steam_deck_codes
                 : root.joystick_mode_index === 5 ? root.steam_controller_codes
                 : root.pad_codes
        pad_device: root.pad_device
        pad_devices: root.pad_devices
        pad_held: root.pad_held
        onPad_code_changed: (control, code) => root.pad_code_changed(control, code)
        onPad_reset: root.pad_reset()
        onPad_slot_chosen: (slot) => root.pad_slot_chosen(slot)
    }

    ControlsView {
        id: key_view
        objectName: "keyboard_page"
        parent: settings_page.keyboard_cell
        anchors.fill: parent
        visible: root.controls_available
        controls_page: 1
        controls_game: root.controls_game
        apple_keys: root.apple_keys
        onBinding_changed: (row, index, binding) => root.binding_changed(row, index, binding)
        onBinding_removed: (row, index) => root.binding_removed(row, index)
        onBindings_reset: root.bindings_reset()
    }

    // The window's own handling of pad_pressed: the controller page decides whether to react.
    function press_pad_control(code) {
        pad_view.press_control(code)
    }
}
