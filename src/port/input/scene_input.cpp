// The input service of the campaign's end scenes: the pause key holds the scene under
// "GAME PAUSED" until it is let go and another key or button is pressed.
#include "game/input/input_queue.h"
#include "game/render/modal_panel.h"
#include "port/editions/translations.h"
#include "port/input/event_pump.h"
#include "port/program_entry.h"
#include "port/win32_calls.h"

namespace {

constexpr int16_t kDosPause = 25;  // P
constexpr uint32_t kPausePollMs = 10;

void ScenePump() {
  g_bSdlScenePump = 1;
  PumpWindowMessages();
  g_bSdlScenePump = 0;
}

}  // namespace

void SdlServiceSceneInput() {
  ScenePump();
  const bool pause = IsInputEventWithCodeQueued(kInputKeyDown, kDosPause) != 0;
  FlushInputEvents();
  if (!pause || bEscapePressedFlag) return;
  const int shown = ShowModalTextPanel(-1, "%s", SdlTranslateText("", "GAME PAUSED"));
  for (;;) {
    SdlSleep(kPausePollMs);
    ScenePump();
    const bool resumed = abInputKeyStateArray[kDosPause] == 0 &&
                         (IsInputEventQueued(kInputKeyDown) || IsInputEventQueued(kInputButtonDown));
    FlushInputEvents();
    // Like the key waits, the pause must not outlive the window.
    if (resumed || bMainWindowAlive == 0) break;
  }
  if (shown) ReleaseModalTextPanel();
}

int SdlScenePumpActive() { return g_bSdlScenePump; }
