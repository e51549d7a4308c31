// A combo box of the style that always shows the row its owner binds (shown_row), also after its
// list changes (a switch of the language rebuilds the translated lists); choosing a row tells
// the owner, which decides what the row stands for. Assistive technology sees it through the
// window's own interface for choosers (chooser_accessible.cpp), labelled by label_item.
import QtQuick
import QtQuick.Controls

ComboBox {
    id: chooser
    property int shown_row: 0
    // The text beside the chooser that names it, if any.
    property Item label_item: null
    readonly property bool accessible_chooser: true
    signal chosen(int index)

    implicitHeight: Math.max(34, implicitContentHeight + topPadding + bottomPadding)
    currentIndex: shown_row
    onModelChanged: currentIndex = Qt.binding(() => chooser.shown_row)
    onCountChanged: currentIndex = Qt.binding(() => chooser.shown_row)
    onActivated: (index) => {
        chosen(index)
        currentIndex = Qt.binding(() => chooser.shown_row)
    }

    Accessible.role: Accessible.ComboBox
}
