// Stand-in for the space-view messages until the cockpit is built: the last message is kept
// and counts down per drawn frame, the left VDU slot keeps its text, nothing is drawn.
#include <cstdint>
#include <cstdio>

#include "game/cockpit/hud_messages.h"
#include "game/cockpit/vdu_modes.h"
#include "game/rooms/training_simulator.h"

uint8_t abCockpitLightGoalArray[kCockpitLightCount] = {};
int32_t nCurrentDamageAlarmSfxHandle = 0;
char szComponentHitMessage[kComponentHitMessageSize] = {};

namespace {
char szPendingHudMessageText[96] = {};
int16_t nPendingHudMessageTimer = 0;
}  // namespace

void SetHudMessageText(const char* text, int16_t, int16_t time) {
  std::snprintf(szPendingHudMessageText, sizeof szPendingHudMessageText, "%s",
                text != nullptr ? text : "");
  nPendingHudMessageTimer = time;
}

void ShowHudTextLine(const char* text, int16_t colour) { SetHudMessageText(text, colour, 1); }
void SetHudTextColour(int32_t) {}
int message_showing() { return nPendingHudMessageTimer > 0 ? 1 : 0; }

void check_message() {
  if (nPendingHudMessageTimer > 0) --nPendingHudMessageTimer;
}

void ShowComponentHitHudMessage(const char* text, int16_t, int16_t) {
  if (nTrainSimActive != 0 || get_mode(kLeftVdu) == kVduModeStatic) return;
  std::snprintf(szComponentHitMessage, sizeof szComponentHitMessage, "%s",
                text != nullptr ? text : "");
}

void ClearHudGunReadouts() { szComponentHitMessage[0] = '\0'; }
