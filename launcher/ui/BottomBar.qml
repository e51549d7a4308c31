// The bottom bar: the pilot-transfer buttons at the left, a gap that takes the spare width, then
// Cancel, the start button and the expansion-start and credits buttons, 8 px apart. A
// conditional button that is not shown takes no room.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zv1.Launcher

RowLayout {
    id: bar
    required property var launcher
    spacing: 8
    // The buttons keep their natural widths, so the bar is never narrower than its buttons.
    readonly property real minimum_width: implicitWidth

    component BarButton: PanelPlace {
        id: place
        property string caption
        property int campaign: 0
        property bool transfer: false
        property bool credits: false
        Layout.fillHeight: true
        Layout.minimumWidth: implicitWidth
        sourceComponent: Component {
            PushButton {
                objectName: place.panel_name
                text: place.caption
                onClicked: {
                    if (place.credits)
                        bar.launcher.credits_requested()
                    else
                        bar.launcher.launch_requested(place.campaign, place.transfer)
                }
            }
        }
    }

    BarButton {
        panel_index: 12
        panel_name: "TransferDw1Button"
        condition: bar.launcher.path_valid && bar.launcher.dw1_data
        caption: UiText.t["Transfer pilot to DW1…"]
        campaign: 1
        transfer: true
    }
    BarButton {
        panel_index: 13
        panel_name: "TransferDw2Button"
        condition: bar.launcher.path_valid && bar.launcher.dw2_data
        caption: UiText.t["Transfer pilot to DW2…"]
        campaign: 2
        transfer: true
    }

    Item {
        objectName: "bottom_gap"
        Layout.fillWidth: true
        Layout.minimumWidth: 0
        Layout.preferredWidth: 0
    }

    PushButton {
        id: cancel_button
        objectName: "cancel_button"
        Layout.fillHeight: true
        Layout.minimumWidth: implicitWidth
        text: UiText.t["Cancel"]
        onClicked: bar.launcher.cancel_requested()
    }
    PushButton {
        id: start_button
        objectName: "start_button"
        Layout.fillHeight: true
        Layout.minimumWidth: implicitWidth
        highlighted: true
        text: bar.launcher.nrv_demo ? UiText.t["Start NRV"] : UiText.t["Start ZV1"]
        enabled: bar.launcher.path_valid
        onClicked: bar.launcher.launch_requested(0, false)
    }

    BarButton {
        panel_index: 14
        panel_name: "StartDw1Button"
        condition: bar.launcher.path_valid && bar.launcher.dw1_data
        caption: UiText.t["Start DW1"]
        campaign: 1
    }
    BarButton {
        panel_index: 15
        panel_name: "StartDw2Button"
        condition: bar.launcher.path_valid && bar.launcher.dw2_data
        caption: UiText.t["Start DW2"]
        campaign: 2
    }
    BarButton {
        panel_index: 16
        panel_name: "StartDw15Button"
        condition: bar.launcher.path_valid && bar.launcher.dw15_data
        caption: UiText.t["Start DW1.5"]
        campaign: 3
    }
    BarButton {
        panel_index: 17
        panel_name: "CreditsButton"
        condition: bar.launcher.path_valid && bar.launcher.nrv_demo && bar.launcher.nrv_credits
        caption: UiText.t["Credits"]
        credits: true
    }
}
