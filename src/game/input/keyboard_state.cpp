// The game's polled keyboard: modifier keys, the F1 latch and the navigation keys that steer in
// flight, read as Windows virtual keys through the port.
#include "game/input/keyboard_state.h"

#include "port/input/event_pump.h"
#include "port/input/polled_input.h"

// Keeps a snapshot of thirteen held keys and turns it into one direction code for steering. A
// table pairs each state variable with its virtual key; PollKeyboardState walks it to refresh the
// whole snapshot before deciding, and ResetKeyboardState walks the same table to clear it. Shift
// and Ctrl are asked of the port at the moment of the call, while the Alt code and the F1 latch
// are plain reads of values kept elsewhere.
int32_t nHomeKeyState = 0;
int32_t nUpKeyState = 0;
int32_t nPageUpKeyState = 0;
int32_t nLeftKeyState = 0;
int32_t nRightKeyState = 0;
int32_t nEndKeyState = 0;
int32_t nDownKeyState = 0;
int32_t nPageDownKeyState = 0;
int32_t nClearKeyState = 0;
int32_t nPeriodKeyState = 0;
int32_t nCommaKeyState = 0;
int32_t nInsertKeyState = 0;
int32_t nDeleteKeyState = 0;

namespace {

// Windows virtual-key codes of the keys read here.
constexpr int32_t kVkClear = 12;
constexpr int32_t kVkShift = 16;
constexpr int32_t kVkControl = 17;
constexpr int32_t kVkPageUp = 33;
constexpr int32_t kVkPageDown = 34;
constexpr int32_t kVkEnd = 35;
constexpr int32_t kVkHome = 36;
constexpr int32_t kVkLeft = 37;
constexpr int32_t kVkUp = 38;
constexpr int32_t kVkRight = 39;
constexpr int32_t kVkDown = 40;
constexpr int32_t kVkInsert = 45;
constexpr int32_t kVkDelete = 46;
constexpr int32_t kVkComma = 188;
constexpr int32_t kVkPeriod = 190;

struct PolledKey {
  int32_t* pState;
  int32_t nVirtualKey;
};

// The navigation and flight keys, in the order they are read.
constexpr PolledKey kPolledKeys[] = {
    {&nHomeKeyState, kVkHome},     {&nUpKeyState, kVkUp},         {&nPageUpKeyState, kVkPageUp},
    {&nLeftKeyState, kVkLeft},     {&nRightKeyState, kVkRight},   {&nEndKeyState, kVkEnd},
    {&nDownKeyState, kVkDown},     {&nPageDownKeyState, kVkPageDown},
    {&nClearKeyState, kVkClear},   {&nPeriodKeyState, kVkPeriod}, {&nCommaKeyState, kVkComma},
    {&nInsertKeyState, kVkInsert}, {&nDeleteKeyState, kVkDelete},
};

}  // namespace

int32_t GetShiftKeyState() { return SdlGetAsyncKeyState(kVkShift); }

int32_t GetControlKeyState() { return SdlGetAsyncKeyState(kVkControl); }

int32_t GetKeyboardModifiers() { return nSystemKeyDown; }

int32_t GetF1KeyLatch() { return bF1KeyLatch; }

int32_t PollKeyboardState() {
  for (const PolledKey& key : kPolledKeys) *key.pState = SdlGetAsyncKeyState(key.nVirtualKey);
  // The first match wins, so the single-key diagonals outrank the arrows: Home held with Down
  // still gives 71.
  if (nHomeKeyState) return 71;
  if (nPageUpKeyState) return 73;
  if (nEndKeyState) return 79;
  if (nPageDownKeyState) return 81;
  if (nInsertKeyState || nCommaKeyState) return 82;
  if (nDeleteKeyState || nPeriodKeyState) return 83;
  if (nClearKeyState) return 76;
  // Two arrows make the code of the matching corner key: Up with Right gives 73, as Page Up does.
  // When opposites are held, Up beats Down and Left beats Right.
  if (nUpKeyState) return nLeftKeyState ? 71 : nRightKeyState ? 73 : 72;
  if (nDownKeyState) return nLeftKeyState ? 79 : nRightKeyState ? 81 : 80;
  if (nLeftKeyState) return 75;
  if (nRightKeyState) return 77;
  return 0;
}

// Clears only the stored states; a key still held shows up again at the next poll.
void ResetKeyboardState() {
  for (const PolledKey& key : kPolledKeys) *key.pState = 0;
}
