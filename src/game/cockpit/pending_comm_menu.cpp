// Stand-in for the communication menus until they are built: the speech sets are numbered as
// they will be, no portrait loads, the menu offers nothing.
#include <cstdint>

#include "game/cockpit/comm_menu.h"

int16_t nCommMenuChoiceCount = 0;
int16_t nCommMenuReuseMode = 0;

int16_t get_face(int32_t pilot, int32_t enemy) {
  if (pilot == -1) return enemy ? 13 : 12;
  return static_cast<int16_t>(enemy == 1 ? pilot - 1 : pilot);
}

void LoadCommPortraitShape(int16_t, uint32_t) {}
void EndCommMenu() {}
void Chosen_communicate_option(int16_t) {}
void* apCommPortraitShapes[kSpeechSetCount] = {};
