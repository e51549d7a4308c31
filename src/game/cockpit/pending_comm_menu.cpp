// Stand-in for the communication menus, radio messages and video transmissions until they are
// built: the speech sets are numbered as they will be, no portrait loads, the menu opens on the
// right VDU (mode 4) and offers nothing, queued radio messages stay queued and are never
// spoken, and ending a message ends its time and drops its text.
#include <cstdint>

#include "game/cockpit/comm_menu.h"
#include "game/cockpit/hud_messages.h"
#include "game/cockpit/vdu_modes.h"

int16_t nCommMenuChoiceCount = 0;
int16_t nCommMenuReuseMode = 0;
void* apCommPortraitShapes[kSpeechSetCount] = {};

int16_t get_face(int32_t pilot, int32_t enemy) {
  if (pilot == -1) return enemy ? 13 : 12;
  return static_cast<int16_t>(enemy == 1 ? pilot - 1 : pilot);
}

void LoadCommPortraitShape(int16_t, uint32_t) {}

void EndCommMenu() {
  clear_message_time();
  pszPendingHudMessage = nullptr;
  if (get_mode(kRightVdu) == kVduModeVideo) pop_mode(kRightVdu);
}

void Chosen_communicate_option(int16_t) {}

void show_communications_disp() {
  if (get_mode(kRightVdu) != kVduModeCommMenu) push_mode(kRightVdu, kVduModeCommMenu);
}

void talk_equiv() {}
void vid_transmit() {}
void npc_communication() {}
void FreeCommDisplayResources() {}
