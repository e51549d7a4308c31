// The joystick calibration page (the window's page 2): Back and the title, the joystick chooser,
// the live 220 x 220 stick square beside the step instruction and the readouts, the dead-zone
// slider (one value with the Joystick tab's), the note, and the wizard's buttons. It holds no
// state of its own: the launcher logic moves the wizard through the window's calibration
// properties and answers the callbacks, which are the window's own.
import QtQuick
import QtQuick.Controls
import Zv1.Launcher
import "theme.js" as Theme

Rectangle {
    id: view

    // Inputs, bound one way from the window's properties of the same names.
    property bool calibration_stored: false
    property bool calibration_connected: false
    property var calibration_devices: ["", ""]
    property int calibration_step: 0
    property int calibration_message: 0
    property string calibration_message_detail: ""
    property var calibration_stick: ({x: 32768, y: 32768, x_min: 16, x_max: 65518, y_min: 16,
                                      y_max: 65518, x_center: 32767, y_center: 32767,
                                      x_dead_min: 25489, x_dead_max: 40045, y_dead_min: 25489,
                                      y_dead_max: 40045, game_x: 0, game_y: 0})
    // One value with the window's properties of the same names (the window aliases them).
    property int calibration_device: 0
    property real joystick_dead_zone: 22

    readonly property string title: UiText.t["Joystick calibration"]
    readonly property var device_labels: [
        UiText.fill(UiText.t["Joystick 1: {}"], device_label_name(0)),
        UiText.fill(UiText.t["Joystick 2: {}"], device_label_name(1))]

    // Size hints for the window's page; the least height is that of the rows at the width given.
    readonly property real minimum_width: 480
    readonly property real preferred_width: 560
    readonly property real minimum_height: dead_zone_row.y + 34 + 10 + note_text.implicitHeight
        + 10 + 34 + 16
    implicitWidth: preferred_width
    implicitHeight: minimum_height

    signal calibration_closed()
    signal calibration_device_selected(int index)
    signal calibration_start()
    signal calibration_record()
    signal calibration_cancel()
    signal calibration_reset()

    // Theme colours of the light and the dark scheme; the scheme is the palette's.
    readonly property bool dark_scheme: Theme.dark(palette)
    readonly property color theme_text: Theme.text_colour(dark_scheme)
    readonly property color theme_background: Theme.background_colour(dark_scheme)
    readonly property color theme_alternate: Theme.alternate_colour(dark_scheme)
    readonly property color theme_border: Theme.border_colour(dark_scheme)
    readonly property color theme_accent: Theme.accent_colour(dark_scheme)
    readonly property color failure_color: "#B3261E"

    // The name shown for a slot: the device's, or "not connected" for an empty or missing entry.
    function device_label_name(slot) {
        const name = Theme.at(calibration_devices, slot, "")
        return name ? name : UiText.t["not connected"]
    }
    // The whole number nearest to a value, halves going away from zero.
    function round_half_away(value) {
        return value < 0 ? -Math.floor(-value + 0.5) : Math.floor(value + 0.5)
    }

    // A raw stick value 0..65535 in the square's 220 px; a length between two raw values is
    // their difference scaled the same way.
    function square_at(raw) {
        return raw * 220 / 65535
    }
    function square_span(low, high) {
        return (high - low) * 220 / 65535
    }

    function step_instruction(step, connected) {
        switch (step) {
        case 1: return UiText.t["Move the stick to the upper left, then press a joystick button."]
        case 2: return UiText.t["Move the stick to the lower right, then press a joystick button."]
        case 3: return UiText.t["Center the stick, then press a joystick button."]
        }
        return connected ? UiText.t["Press Calibrate and follow the steps."]
                         : UiText.t["Connect a joystick."]
    }
    // The result line of a message code (empty for 0 and unknown codes); 4 to 6 end with the
    // system's error text as given.
    function result_message(code, detail) {
        switch (code) {
        case 1: return UiText.t["Calibration saved in GAMEDAT/j.cal."]
        case 2: return UiText.t["Calibration removed: the game uses the joystick's full range."]
        case 3: return UiText.t["Calibration failed: move the stick fully into each corner, center it, and try again."]
        case 4: return UiText.fill(UiText.t["Cannot save the calibration: {}"], detail)
        case 5: return UiText.fill(UiText.t["Cannot remove the calibration: {}"], detail)
        case 6: return UiText.fill(UiText.t["Joysticks are unavailable: {}"], detail)
        }
        return ""
    }
    function result_failed(code) {
        return code >= 3 && code <= 6
    }
    function reading_line(game_x, game_y) {
        // The readings are written as plain integers with a hyphen-minus; only the fixed text's
        // range has the minus sign.
        const filled = UiText.t["The game reads X {} and Y {}, from \u22129 to 9."]
        return filled.replace("{}", String(Math.trunc(game_x))).replace("{}", String(Math.trunc(game_y)))
    }

    color: theme_background

    // Escape leaves the page as Back does, from whichever of its elements has the focus; an open
    // list of the chooser takes the key first and only closes.
    Keys.onEscapePressed: (event) => {
        event.accepted = true
        view.calibration_closed()
    }
    onVisibleChanged: if (visible) forceActiveFocus()

    readonly property real content_width: width - 32

    // 1. Title row.
    Item {
        id: title_row
        objectName: "title_row"
        x: 16
        y: 16
        width: view.content_width
        height: 32

        PushButton {
            id: back_button
            objectName: "back_button"
            y: 0
            width: Math.max(32, implicitWidth)
            height: Math.max(32, implicitHeight)
            text: UiText.t["CalibrationView:Back"]
            onClicked: view.calibration_closed()
        }
        Text {
            id: title_text
            objectName: "title_text"
            x: back_button.width + 14
            width: Math.max(0, title_row.width - x)
            height: 32
            text: view.title
            font.pixelSize: 20
            font.weight: 700
            color: view.theme_text
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    // 2. Chooser row.
    Item {
        id: chooser_row
        objectName: "chooser_row"
        x: 16
        y: title_row.y + title_row.height + 10
        width: view.content_width
        height: 34

        Text {
            id: joystick_label
            objectName: "joystick_label"
            width: implicitWidth
            height: 34
            text: UiText.t["Joystick"]
            color: view.theme_text
            verticalAlignment: Text.AlignVCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Chooser {
            id: device_chooser
            objectName: "device_chooser"
            label_item: joystick_label
            x: joystick_label.width + 8
            width: Math.max(0, chooser_row.width - x)
            height: Math.max(implicitHeight, 34)
            model: view.device_labels
            shown_row: view.calibration_device
            enabled: view.calibration_step === 0
            // The chosen slot is stored before the logic is told of it.
            onChosen: (index) => {
                view.calibration_device = index
                view.calibration_device_selected(index)
            }
        }
    }

    // 3. Square row: the stick square and the text column beside it.
    Item {
        id: square_row
        objectName: "square_row"
        x: 16
        y: chooser_row.y + chooser_row.height + 10
        width: view.content_width
        height: Math.max(220, text_column.height)

        Rectangle {
            id: stick_square
            objectName: "stick_square"
            width: 220
            height: 220
            color: view.theme_alternate
            border.width: 1
            border.color: view.theme_border
            clip: true

            readonly property var stick: view.calibration_stick

            Rectangle {
                objectName: "dead_zone_box"
                x: view.square_at(stick_square.stick.x_dead_min)
                y: view.square_at(stick_square.stick.y_dead_min)
                width: view.square_span(stick_square.stick.x_dead_min, stick_square.stick.x_dead_max)
                height: view.square_span(stick_square.stick.y_dead_min, stick_square.stick.y_dead_max)
                color: Qt.rgba(view.theme_accent.r, view.theme_accent.g, view.theme_accent.b, 0.25)
            }
            Rectangle {
                objectName: "range_box"
                x: view.square_at(stick_square.stick.x_min)
                y: view.square_at(stick_square.stick.y_min)
                width: view.square_span(stick_square.stick.x_min, stick_square.stick.x_max)
                height: view.square_span(stick_square.stick.y_min, stick_square.stick.y_max)
                color: "transparent"
                border.width: 1
                border.color: view.theme_accent
            }
            Rectangle {
                objectName: "center_x_line"
                x: view.square_at(stick_square.stick.x_center)
                y: 0
                width: 1
                height: 220
                color: view.theme_border
            }
            Rectangle {
                objectName: "center_y_line"
                x: 0
                y: view.square_at(stick_square.stick.y_center)
                width: 220
                height: 1
                color: view.theme_border
            }
            Loader {
                objectName: "stick_dot_place"
                active: view.calibration_connected
                sourceComponent: Rectangle {
                    objectName: "stick_dot"
                    readonly property bool deflected: stick_square.stick.game_x !== 0
                                                      || stick_square.stick.game_y !== 0
                    x: view.square_at(stick_square.stick.x) - 6
                    y: view.square_at(stick_square.stick.y) - 6
                    width: 12
                    height: 12
                    radius: 6
                    color: deflected ? view.theme_accent : view.theme_text
                }
            }
        }

        // The text column: the instruction, then the readouts while a joystick is connected and
        // the result line while there is one, 10 px apart; an absent line takes no room.
        Item {
            id: text_column
            objectName: "text_column"
            x: 220 + 16
            width: Math.max(0, square_row.width - x)
            height: result_place.active ? result_place.y + result_place.height
                  : source_place.active ? source_place.y + source_place.height
                  : step_text.height

            component ColumnText: Text {
                width: text_column.width
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignLeft
                verticalAlignment: Text.AlignTop
                color: view.theme_text
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            ColumnText {
                id: step_text
                objectName: "step_text"
                text: view.step_instruction(view.calibration_step, view.calibration_connected)
                font.weight: 600
            }
            Loader {
                id: reading_place
                objectName: "reading_text_place"
                active: view.calibration_connected
                y: step_text.height + 10
                width: text_column.width
                sourceComponent: ColumnText {
                    objectName: "reading_text"
                    text: view.reading_line(view.calibration_stick.game_x,
                                            view.calibration_stick.game_y)
                }
            }
            Loader {
                id: source_place
                objectName: "source_note_place"
                active: view.calibration_connected
                y: reading_place.y + reading_place.height + 10
                width: text_column.width
                sourceComponent: Item {
                    objectName: "source_note_layer"
                    width: text_column.width
                    height: source_note.implicitHeight
                    opacity: 0.65
                    ColumnText {
                        id: source_note
                        objectName: "source_note"
                        text: view.calibration_stored ? UiText.t["Using this joystick's saved calibration."]
                                                      : UiText.t["Using the joystick's full range."]
                    }
                }
            }
            Loader {
                id: result_place
                objectName: "result_text_place"
                active: view.calibration_message !== 0
                y: (source_place.active ? source_place.y + source_place.height : step_text.height) + 10
                width: text_column.width
                sourceComponent: ColumnText {
                    objectName: "result_text"
                    text: view.result_message(view.calibration_message,
                                              view.calibration_message_detail)
                    color: view.result_failed(view.calibration_message) ? view.failure_color
                                                                        : view.theme_text
                }
            }
        }
    }

    // 4. Dead-zone row.
    Item {
        id: dead_zone_row
        objectName: "dead_zone_row"
        x: 16
        y: square_row.y + square_row.height + 10
        width: view.content_width
        height: 34

        Text {
            id: dead_zone_label
            objectName: "dead_zone_label"
            width: implicitWidth
            height: 34
            text: UiText.t["Dead zone"]
            color: view.theme_text
            verticalAlignment: Text.AlignVCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Slider {
            id: dead_zone_slider
            objectName: "dead_zone_slider"
            x: dead_zone_label.width + 8
            width: Math.max(0, dead_zone_value.x - 8 - x)
            height: 34
            from: 0
            to: 33
            stepSize: 1
            value: view.joystick_dead_zone
            // A move stores the whole number nearest to the slider's value, and the slider shows
            // what was stored.
            onValueChanged: {
                if (value === view.joystick_dead_zone)
                    return
                const whole = view.round_half_away(value)
                if (whole !== view.joystick_dead_zone)
                    view.joystick_dead_zone = whole
                value = Qt.binding(() => view.joystick_dead_zone)
            }
            Accessible.role: Accessible.Slider
            // What assistive technology reads as the range.
            readonly property real minimumValue: from
            readonly property real maximumValue: to
        }
        Text {
            id: dead_zone_value
            objectName: "dead_zone_value"
            x: dead_zone_row.width - width
            width: Math.max(110, implicitWidth)
            height: 34
            text: DeadZoneText.describe(view.round_half_away(view.joystick_dead_zone), UiText.language)
            color: view.theme_text
            verticalAlignment: Text.AlignVCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    // 5. Note row: it alone takes the height the page has beyond its least.
    Item {
        id: note_row
        objectName: "note_row"
        x: 16
        y: dead_zone_row.y + dead_zone_row.height + 10
        width: view.content_width
        height: Math.max(note_text.implicitHeight, bottom_row.y - 10 - y)
        opacity: 0.65

        Text {
            id: note_text
            objectName: "note_text"
            width: note_row.width
            height: note_row.height
            text: UiText.t["The stick does nothing inside the shaded area. Turn auto fire off if your stick has it. Calibration applies to ZV1; the dead zone to both games."]
            font.pixelSize: 12
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignTop
            color: view.theme_text
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    // 6. Bottom row: "Reset" at the left end and "Calibrate" at the right while idle; "Cancel"
    // and "Record position" together at the right while the wizard runs.
    Item {
        id: bottom_row
        objectName: "bottom_row"
        x: 16
        // At the page's foot, below the note at its least height.
        y: Math.max(view.minimum_height, view.height) - 16 - 34
        width: view.content_width
        height: 34

        readonly property bool idle: view.calibration_step === 0

        component WizardButton: PushButton {
            width: Math.max(32, implicitWidth)
            height: Math.max(34, implicitHeight)
        }

        Loader {
            id: reset_place
            objectName: "reset_button_place"
            active: bottom_row.idle
            x: 0
            sourceComponent: WizardButton {
                objectName: "reset_button"
                text: UiText.t["CalibrationView:Reset"]
                enabled: view.calibration_stored
                onClicked: view.calibration_reset()
            }
        }
        Item {
            objectName: "button_spacer"
            x: bottom_row.idle ? reset_place.width + 8 : 0
            width: Math.max(0, (bottom_row.idle ? calibrate_place.x : cancel_place.x) - 8 - x)
            height: 34
        }
        Loader {
            id: cancel_place
            objectName: "cancel_button_place"
            active: !bottom_row.idle
            x: record_place.x - 8 - width
            sourceComponent: WizardButton {
                objectName: "cancel_button"
                text: UiText.t["Cancel"]
                onClicked: view.calibration_cancel()
            }
        }
        Loader {
            id: record_place
            objectName: "record_button_place"
            active: !bottom_row.idle
            x: bottom_row.width - width
            sourceComponent: WizardButton {
                objectName: "record_button"
                text: UiText.t["Record position"]
                highlighted: true
                onClicked: view.calibration_record()
            }
        }
        Loader {
            id: calibrate_place
            objectName: "calibrate_button_place"
            active: bottom_row.idle
            x: bottom_row.width - width
            sourceComponent: WizardButton {
                objectName: "calibrate_button"
                text: UiText.t["Calibrate"]
                highlighted: true
                enabled: view.calibration_connected
                onClicked: view.calibration_start()
            }
        }
    }
}
