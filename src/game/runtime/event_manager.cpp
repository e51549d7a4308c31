// The game's event manager: its start and stop, the pump hook and the mouse cursor shapes.
#include "game/runtime/event_manager.h"

#include "game/flight/player_controls.h"
#include "game/input/mouse_cursor.h"
#include "game/render/viewport.h"
#include "game/runtime/packet_load.h"
#include "port/program_entry.h"

// Holds the running flag and the input settings, and connects the mouse cursor to the screen.
// InitializeEventManager raises the flag before it calls the init routine it is given;
// InitializeEventManagerResources has the matching signature and loads the cursor shapes.
int16_t nEventManagerActive = 0;
RLEShape* pMouseCursorResource = nullptr;
int32_t nInputDoubleClickInterval = 0;
int32_t nMenuInputRepeatDelay = 0;
int32_t nInputRepeatTickScale = 0;

namespace {

constexpr int32_t kMouseCursorFile = 14;
constexpr uint32_t kMouseCursorLoadFlags = 16;
constexpr int32_t kEventManagerTicks = 20;

}  // namespace

int16_t InitializeEventManager(int16_t value, EventManagerInitRoutine init, void*) {
  nEventManagerActive = 1;
  // The routine's result is dropped, so the start reports 1 whatever it returns.
  if (init != nullptr) init(value);
  return 1;
}

void ShutdownEventManager() { nEventManagerActive = 0; }

void EMShutDown() {
  if (nEventManagerActive) ShutdownEventManager();
}

void SetEventManagerPump(void (*pump)()) { pCurrentEventManagerPump = pump; }

int InitializeEventManagerResources(int16_t) {
  nInputTickScale = kEventManagerTicks;
  nInputRepeatTickScale = kEventManagerTicks;
  pMouseCursorResource =
      static_cast<RLEShape*>(FetchDiskPacketRetrying(kMouseCursorFile, 0, kMouseCursorLoadFlags));
  SetMouseCursorShape(pMouseCursorResource, 0);
  // The address of the global view is stored, so later changes to stScreenView reach the cursor.
  stMouseCursorState.pViewport = &stScreenView;
  return 0;
}

// Resets this file's own variables only: nInputTickScale, the pump hook and stMouseCursorState
// keep their values.
void ResetEventManager() {
  nEventManagerActive = 0;
  pMouseCursorResource = nullptr;
  nInputDoubleClickInterval = 0;
  nMenuInputRepeatDelay = 0;
  nInputRepeatTickScale = 0;
}
