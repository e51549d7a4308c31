// The Installation tab: the "Game installation" group with the installation chooser and its
// "Add path…" button, the language, music and sound choosers, and the MT-32 and status rows.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zv1.Launcher

Item {
    id: tab
    required property var launcher
    // The group at its natural height, with the tab's 8 px insets.
    readonly property real minimum_height: installation_group.implicitHeight + 16
    // The choosers may narrow; the "Add path…" button and the labels keep their widths.
    readonly property real minimum_width: 16 + installation_group.leftPadding
        + installation_group.rightPadding + 8 + Math.max(add_path_button.implicitWidth,
            language_label.implicitWidth, music_label.implicitWidth, sound_label.implicitWidth)

    SettingsGroup {
        id: installation_group
        objectName: "installation_group"
        launcher: tab.launcher
        x: 8
        y: 8
        width: tab.width - 16
        height: implicitHeight
        title_text: UiText.t["Game installation"]
        title_panel: 0

        RowLayout {
            id: chooser_row
            objectName: "chooser_row"
            width: parent.width
            height: 34
            spacing: 8

            Chooser {
                objectName: "installation_chooser"
                Layout.fillWidth: true
                Layout.fillHeight: true
                model: tab.launcher.installations
                textRole: "display"
                shown_row: tab.launcher.installation_index
                enabled: tab.launcher.has_installations
                onChosen: (index) => {
                    tab.launcher.installation_index = index
                    tab.launcher.installation_selected(index)
                }
            }
            PushButton {
                id: add_path_button
                objectName: "add_path_button"
                Layout.fillHeight: true
                // Whole pixels: the layout rounds the cells' edges, and a width a fraction short
                // of the text's elides it.
                Layout.minimumWidth: Math.ceil(Math.max(32, implicitWidth))
                Layout.preferredWidth: Layout.minimumWidth
                text: UiText.t["Add path…"]
                onClicked: tab.launcher.browse_requested()
            }
        }

        GridLayout {
            id: device_grid
            objectName: "device_grid"
            width: parent.width
            columns: 2
            rowSpacing: 8
            columnSpacing: 8

            PlainLabel {
                id: language_label
                launcher: tab.launcher
                objectName: "language_label"
                Layout.fillHeight: true
                text: UiText.t["Language"]
            }
            Chooser {
                objectName: "language_chooser"
                label_item: language_label
                Layout.fillWidth: true
                Layout.minimumHeight: 32
                model: tab.launcher.language_choices
                // Without FM Towns data French (code 3) is the third row.
                shown_row: !tab.launcher.towns_data && tab.launcher.language_index === 3
                           ? 2 : tab.launcher.language_index
                onChosen: (index) => tab.launcher.language_selected(
                              !tab.launcher.towns_data && index === 2 ? 3 : index)
            }
            PlainLabel {
                id: music_label
                launcher: tab.launcher
                objectName: "music_label"
                Layout.fillHeight: true
                text: UiText.t["Music"]
            }
            Chooser {
                objectName: "music_chooser"
                label_item: music_label
                Layout.fillWidth: true
                Layout.minimumHeight: 32
                model: tab.launcher.music_choices
                shown_row: tab.launcher.music_index
                enabled: tab.launcher.music_available
                onChosen: (index) => {
                    tab.launcher.music_index = index
                    tab.launcher.music_selected(index)
                }
            }
            PlainLabel {
                id: sound_label
                launcher: tab.launcher
                objectName: "sound_label"
                Layout.fillHeight: true
                text: UiText.t["Sound"]
            }
            Chooser {
                objectName: "sound_chooser"
                label_item: sound_label
                Layout.fillWidth: true
                Layout.minimumHeight: 32
                model: tab.launcher.music_choices
                shown_row: tab.launcher.sound_index
                enabled: tab.launcher.music_available
                onChosen: (index) => {
                    tab.launcher.sound_index = index
                    tab.launcher.sound_selected(index)
                }
            }
        }

        PanelPlace {
            panel_index: 1
            panel_name: "Mt32Row"
            condition: tab.launcher.music_available && tab.launcher.mt32_chosen
            width: parent.width
            sourceComponent: Mt32Row {
                launcher: tab.launcher
            }
        }
        PanelPlace {
            panel_index: 2
            panel_name: "StatusRow"
            condition: tab.launcher.picker_error || !tab.launcher.path_valid
            width: parent.width
            sourceComponent: StatusRow {
                launcher: tab.launcher
            }
        }
    }
}
