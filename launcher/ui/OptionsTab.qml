// The Options tab: the "Graphics" and "Gameplay" groups side by side, 18 px apart and sharing the
// width equally, with the eight option check boxes, the cheat note, the speed chooser and the
// note on the in-flight speed keys.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zv1.Launcher

Item {
    id: tab
    required property var launcher
    readonly property real minimum_height: options_row.implicitHeight + 16
    // The check boxes keep their texts' widths; the notes wrap and the speed chooser narrows.
    // The two groups share the width equally, so the wider one counts twice.
    readonly property real minimum_width: 16 + options_row.spacing
        + 2 * Math.max(graphics_group.minimum_width, gameplay_group.minimum_width)

    component OptionBox: OptionCheck {
        width: parent.width
        height: 26
    }

    RowLayout {
        id: options_row
        objectName: "options_row"
        x: 8
        y: 8
        width: tab.width - 16
        height: implicitHeight
        spacing: 18

        SettingsGroup {
            id: graphics_group
            objectName: "graphics_group"
            launcher: tab.launcher
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            title_text: UiText.t["Graphics"]
            title_panel: 3
            readonly property real minimum_width: leftPadding + rightPadding + Math.max(
                start_fullscreen_box.implicitWidth, enhanced_renderer_box.implicitWidth,
                ega_dither_box.implicitWidth, hires_hud_fonts_box.implicitWidth,
                frame_interpolation_box.implicitWidth)

            OptionBox {
                id: start_fullscreen_box
                objectName: "start_fullscreen_box"
                text: UiText.t["Start in fullscreen"]
                value: tab.launcher.start_fullscreen
                onEdited: (checked) => tab.launcher.start_fullscreen = checked
            }
            OptionBox {
                id: enhanced_renderer_box
                objectName: "enhanced_renderer_box"
                text: UiText.t["Enhanced OpenGL"]
                value: tab.launcher.enhanced_renderer
                onEdited: (checked) => tab.launcher.enhanced_renderer = checked
            }
            OptionBox {
                id: ega_dither_box
                objectName: "ega_dither_box"
                text: tab.launcher.nrv_demo ? UiText.t["EGA dithering (ZV1 only)"]
                                            : UiText.t["EGA 16-colour dithering"]
                enabled: !tab.launcher.nrv_demo
                value: tab.launcher.ega_dither
                onEdited: (checked) => tab.launcher.ega_dither = checked
            }
            OptionBox {
                id: hires_hud_fonts_box
                objectName: "hires_hud_fonts_box"
                text: UiText.t["Hi-res HUD fonts"]
                enabled: tab.launcher.enhanced_renderer && !tab.launcher.nrv_demo
                value: tab.launcher.hires_hud_fonts
                onEdited: (checked) => tab.launcher.hires_hud_fonts = checked
            }
            OptionBox {
                id: frame_interpolation_box
                objectName: "frame_interpolation_box"
                text: UiText.t["Smooth spaceflight"]
                value: tab.launcher.frame_interpolation
                onEdited: (checked) => tab.launcher.frame_interpolation = checked
            }
        }

        SettingsGroup {
            id: gameplay_group
            objectName: "gameplay_group"
            launcher: tab.launcher
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            title_text: UiText.t["Gameplay"]
            title_panel: 4
            readonly property real minimum_width: leftPadding + rightPadding + Math.max(
                autosave_box.implicitWidth, cockpitless_view_box.implicitWidth,
                cheat_mode_box.implicitWidth, speed_label.implicitWidth + 8)

            OptionBox {
                id: autosave_box
                objectName: "autosave_box"
                text: UiText.t["Autosave (slot 8)"]
                value: tab.launcher.autosave
                onEdited: (checked) => tab.launcher.autosave = checked
            }
            OptionBox {
                id: cockpitless_view_box
                objectName: "cockpitless_view_box"
                text: UiText.t["Cockpitless view"]
                value: tab.launcher.cockpitless_view
                onEdited: (checked) => tab.launcher.cockpitless_view = checked
            }
            OptionBox {
                id: cheat_mode_box
                objectName: "cheat_mode_box"
                text: UiText.t["Cheat mode"]
                value: tab.launcher.cheat_mode
                onEdited: (checked) => tab.launcher.cheat_mode = checked
            }
            NoteText {
                objectName: "cheat_note"
                launcher: tab.launcher
                width: parent.width
                text: UiText.t["Invulnerability and no collisions"]
            }
            RowLayout {
                objectName: "speed_row"
                width: parent.width
                spacing: 8

                PlainLabel {
                    id: speed_label
                    objectName: "speed_label"
                    launcher: tab.launcher
                    Layout.fillHeight: true
                    text: UiText.t["Speed"]
                }
                Chooser {
                    objectName: "speed_chooser"
                    label_item: speed_label
                    Layout.fillWidth: true
                    Layout.minimumHeight: 32
                    model: tab.launcher.speed_choices
                    shown_row: tab.launcher.flight_fps_halves === 40 ? 0
                             : tab.launcher.flight_fps_halves === 32 ? 1 : 2
                    onChosen: (index) => tab.launcher.flight_fps_halves =
                        index === 0 ? 40 : index === 1 ? 32 : tab.launcher.custom_flight_fps_halves
                }
            }
            NoteText {
                objectName: "speed_note"
                launcher: tab.launcher
                width: parent.width
                text: UiText.t["In flight, [ and ] (the two keys right of P) slow the game down or speed it up."]
            }
        }
    }
}
