// Stand-in for the space-view messages until the cockpit is built: the last message is kept.
#include <cstdio>

#include "game/hud_messages.h"

namespace {
char szPendingHudMessageText[96] = {};
}  // namespace

void SetHudMessageText(const char* text, int16_t, int16_t) {
  std::snprintf(szPendingHudMessageText, sizeof szPendingHudMessageText, "%s",
                text != nullptr ? text : "");
}
