// Stands in for the controller pages' hover-tip bubble (TipBubble) until it is built: it exists
// while a tip is shown and draws nothing. Only the controller pages' elements, not built yet,
// raise tips.
import QtQuick

Item {
    required property var view
}
