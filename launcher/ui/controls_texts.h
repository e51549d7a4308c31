// The controls view's texts that follow its state: the help footer's paragraph and the note on
// how a key action behaves when a pad button is bound to it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "launcher/ui/ui_texts.h"

namespace zv1_launcher {

// What the help footer depends on, as the controls view holds it.
struct HelpInputs {
  int32_t controls_page = 0;  // 0 the controller pages, 1 the key and mouse page
  int32_t controls_game = 0;  // 1 the remake's data
  int32_t joystick_mode_index = 0;
  bool custom_pad = false;
  bool steam_deck = false;
  bool steam_controller = false;
  bool raw_joystick = false;
  bool connected = false;  // of the shown device
  bool mapped = false;
};
std::string help_text(UiLanguage language, const HelpInputs& inputs);

// "Fires while held." and the other notes by action id; "Once per press." for every id without a
// note of its own, the remake's among them.
std::string action_behaviour(UiLanguage language, std::string_view id);

}  // namespace zv1_launcher
