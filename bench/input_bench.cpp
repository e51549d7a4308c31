// Cost of the input paths that run every frame: a full queue filled and emptied, the polled
// flight keyboard through a full set of rebound actions, and one key's translation.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "game/flight/player_controls.h"
#include "game/input/input_queue.h"
#include "game/input/keyboard_state.h"
#include "port/input/joystick_flight.h"
#include "port/input/key_bindings.h"
#include "port/input/polled_input.h"
#include "port/program_entry.h"

namespace {

uint8_t abKeys[kSdlKeyboardStateSize] = {};

// Named keys only: they resolve without SDL's keyboard layout.
constexpr const char* kBindingText =
    "pitch-down=ctrl+up,home\npitch-up=ctrl+down,end\nyaw-left=ctrl+left\nyaw-right=ctrl+right\n"
    "roll-left=insert,shift+insert\nroll-right=delete,shift+delete\nspeed-up=page-up,wheel-up\n"
    "slow-down=page-down,wheel-down\nfire-guns=space,mouse-left\nfire-missile=enter\n"
    "eject=ctrl+f12\nmusic=alt+f11\nsound=alt+f10\nafterburner=tab,mouse-right\n";

void EnterFlight() {
  SdlSetKeyboardSnapshot(abKeys);
  pCurrentEventManagerPump = get_player_input;
  SdlApplyJoystickFlightControls();  // the flight step that marks flight input as running
  SdlSetKeyBindings(kBindingText);
  SdlKeymapResolve();
}

void BM_QueueFilledAndEmptied(benchmark::State& state) {
  SdlSetKeyboardSnapshot(abKeys);
  ResetInputQueue();
  InputEventRecord record;
  for (auto _ : state) {
    for (int i = 0; i < kInputEventPoolSize; ++i) QueueInputEvent(kInputKeyDown, 0, 0, 30, 0, 0);
    while (GetNextInputEvent(&record) != 0) {
    }
    benchmark::DoNotOptimize(record);
  }
  state.SetItemsProcessed(state.iterations() * kInputEventPoolSize);
}
BENCHMARK(BM_QueueFilledAndEmptied);

void BM_PolledFlightKeyboard(benchmark::State& state) {
  EnterFlight();
  abKeys[82] = 1;   // up
  abKeys[224] = 1;  // left Ctrl
  for (auto _ : state) benchmark::DoNotOptimize(PollKeyboardState());
}
BENCHMARK(BM_PolledFlightKeyboard);

void BM_TranslateKeyInFlight(benchmark::State& state) {
  EnterFlight();
  for (auto _ : state) benchmark::DoNotOptimize(SdlKeymapTranslateKey(43, 0, 1));  // Tab
}
BENCHMARK(BM_TranslateKeyInFlight);

}  // namespace
