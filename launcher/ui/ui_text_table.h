// The tables behind the launcher's texts (the functions that use them are in ui_texts.h).
#pragma once

#include <array>
#include <vector>

#include "launcher/ui/ui_texts.h"

namespace zv1_launcher {

// One text in its three forms. A context tells apart two texts with the same English wording
// that translate differently (the source "Joystick" is not the tab "Joystick").
struct TextBundle {
  const char* context;
  const char* english;
  const char* spanish;
  const char* french;
};
const std::vector<TextBundle>& UiTextBundles();
// The controls view's texts: the key tables, key caps, keyboard page and help footer.
const std::vector<TextBundle>& ControlsTextBundles();
// The controller pages' texts: binding codes, titles, fixed layouts and the chooser's help.
const std::vector<TextBundle>& PadTextBundles();
// The calibration page's texts.
const std::vector<TextBundle>& CalibrationTextBundles();

// A count text: singular and plural for English, Spanish and French, in that order.
struct PluralBundle {
  std::array<const char*, 2> english;
  std::array<const char*, 2> spanish;
  std::array<const char*, 2> french;
};
const std::vector<PluralBundle>& UiPluralBundles();

// The status messages by code (0 to 20); the codes 16 to 19 have no text (null forms).
constexpr int kMessageCount = 21;
const std::array<TextBundle, kMessageCount>& UiMessageBundles();

}  // namespace zv1_launcher
