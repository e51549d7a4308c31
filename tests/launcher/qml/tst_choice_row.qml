// A line of the binding chooser: its fills, its label, and what it reports of clicks and of the
// pointer's coming and going.
import QtQuick
import QtTest
import Zv1.Launcher
import "qrc:/zv1/launcher"

Item {
    id: stage
    width: 600
    height: 400

    Component {
        id: view_component
        ControlsView {}
    }
    Component {
        id: row_component
        ChoiceRow {}
    }
    Component {
        id: spy_component
        SignalSpy {}
    }

    TestCase {
        name: "ChoiceRow"
        when: windowShown

        function make(properties) {
            const view = createTemporaryObject(view_component, stage, {controls_page: 1, width: 600, height: 400})
            const values = {view: view, x: 40, y: 30, width: 300}
            for (const key in properties)
                values[key] = properties[key]
            return createTemporaryObject(row_component, stage, values)
        }
        function spy(target, name) {
            return createTemporaryObject(spy_component, stage, {target: target, signalName: name})
        }

        function test_fills_clicks_and_hover_reports() {
            const row = make({text: "Cycle views", selected: true})
            compare(row.height, 26)
            const label = findChild(row, "choice_label")
            compare(label.x, 10)
            compare(label.width, 280)
            compare(label.font.pixelSize, 13)
            fuzzyCompare(row.color.a, 0.25, 0.01)
            const hovered = spy(row, "hover_changed")
            const clicked = spy(row, "clicked")
            mouseMove(row, 100, 13)
            fuzzyCompare(row.color.a, 0.25, 0.01, "the selected fill wins over the hover fill")
            compare(hovered.count, 1)
            compare(Array.from(hovered.signalArguments[0]), [true, 50, 30, 26])
            mouseClick(row, 100, 13)
            compare(clicked.count, 1)
            verify(row.selected, "the row leaves selected to its host")
            row.selected = false
            fuzzyCompare(row.color.a, 0.12, 0.01, "hovered")
            mouseMove(stage, 590, 390)
            compare(hovered.count, 2)
            compare(Array.from(hovered.signalArguments[1]), [false, 50, 30, 26])
            compare(row.color.a, 0)
        }

        function test_an_empty_row_and_a_long_label() {
            const empty = make({text: ""})
            const clicked = spy(empty, "clicked")
            mouseClick(empty, 20, 13)
            compare(clicked.count, 1)
            const long_row = make({y: 80, text: "Sets the speed like a throttle lever: fully pressed is full speed and released stops."})
            const label = findChild(long_row, "choice_label")
            verify(label.truncated, "elided at its end")
            compare(label.elide, Text.ElideRight)
        }
    }
}
