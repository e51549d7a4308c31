// The calibration page's translation bundles: its title row, chooser, step instructions, dead-zone
// note, readouts, result lines and wizard buttons. "Joystick", "Dead zone", "Cancel" and the
// page's title are the window's own texts (ui_text_table.cpp), worded alike in all three
// languages.
#include "launcher/ui/ui_text_table.h"

namespace zv1_launcher {

const std::vector<TextBundle>& CalibrationTextBundles() {
  static const std::vector<TextBundle> bundles = {
    // "Back" and "Reset" carry a context: the pad's Back button and other resets are other texts.
    {"CalibrationView", "Back", "Volver", "Retour"},
    {"", "Joystick 1: {}", "Mando 1: {}", "Joystick 1 : {}"},
    {"", "Joystick 2: {}", "Mando 2: {}", "Joystick 2 : {}"},
    {"", "not connected", "no conectado", "non connecté"},
    {"", "Press Calibrate and follow the steps.", "Pulsa Calibrar y sigue los pasos.", "Cliquez sur Calibrer et suivez les étapes."},
    {"", "Connect a joystick.", "Conecta un mando.", "Branchez un joystick."},
    {"", "Move the stick to the upper left, then press a joystick button.", "Lleva la palanca arriba a la izquierda y pulsa un botón del mando.", "Placez le manche en haut à gauche, puis appuyez sur un bouton du joystick."},
    {"", "Move the stick to the lower right, then press a joystick button.", "Lleva la palanca abajo a la derecha y pulsa un botón del mando.", "Placez le manche en bas à droite, puis appuyez sur un bouton du joystick."},
    {"", "Center the stick, then press a joystick button.", "Centra la palanca y pulsa un botón del mando.", "Centrez le manche, puis appuyez sur un bouton du joystick."},
    {"", "The stick does nothing inside the shaded area. Turn auto fire off if your stick has it. Calibration applies to ZV1; the dead zone to both games.", "Dentro de la zona sombreada la palanca no hace nada. Desactiva el disparo automático si tu mando lo tiene. La calibración se aplica a ZV1; la zona muerta, a los dos juegos.", "Dans la zone ombrée, le manche est sans effet. Désactivez le tir automatique si votre joystick en possède un. Le calibrage s’applique à ZV1 ; la zone morte, aux deux jeux."},
    // The readouts under the step instruction.
    {"", "The game reads X {} and Y {}, from \u22129 to 9.", "El juego lee X {} e Y {}, de \u22129 a 9.", "Le jeu lit X {} et Y {}, de \u22129 à 9."},
    {"", "Using this joystick's saved calibration.", "Se usa la calibración guardada de este mando.", "Le calibrage enregistré de ce joystick est utilisé."},
    {"", "Using the joystick's full range.", "Se usa todo el recorrido del mando.", "Toute la course du joystick est utilisée."},
    // The result line, messages 1 to 6.
    {"", "Calibration saved in GAMEDAT/j.cal.", "Calibración guardada en GAMEDAT/j.cal.", "Calibrage enregistré dans GAMEDAT/j.cal."},
    {"", "Calibration removed: the game uses the joystick's full range.", "Calibración eliminada: el juego usa todo el recorrido del mando.", "Calibrage supprimé : le jeu utilise toute la course du joystick."},
    {"", "Calibration failed: move the stick fully into each corner, center it, and try again.", "La calibración ha fallado: lleva la palanca hasta el tope en cada esquina, céntrala y vuelve a intentarlo.", "Échec du calibrage : poussez le manche à fond dans chaque coin, centrez-le et réessayez."},
    {"", "Cannot save the calibration: {}", "No se puede guardar la calibración: {}", "Impossible d’enregistrer le calibrage : {}"},
    {"", "Cannot remove the calibration: {}", "No se puede eliminar la calibración: {}", "Impossible de supprimer le calibrage : {}"},
    {"", "Joysticks are unavailable: {}", "Los mandos no están disponibles: {}", "Joysticks indisponibles : {}"},
    // The wizard's buttons.
    {"CalibrationView", "Reset", "Restablecer", "Réinitialiser"},
    {"", "Record position", "Registrar posición", "Enregistrer la position"},
    {"", "Calibrate", "Calibrar", "Calibrer"},
  };
  return bundles;
}

}  // namespace zv1_launcher
