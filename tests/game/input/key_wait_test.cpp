// The key waits, driven by a scripted pump that pushes real SDL events through the event pump:
// what ends a wait, what it returns and leaves behind, and the keypad menu pointer.
#include "game/input/key_wait.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fixtures/input_events.h"
#include "fixtures/raster_data.h"
#include "game/input/input_queue.h"
#include "game/input/mouse_cursor.h"
#include "game/render/frame_layer.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "game/runtime/event_manager.h"
#include "game/runtime/frame_timer.h"
#include "game/runtime/guarded_memory.h"
#include "port/input/event_pump.h"
#include "port/mm_timers.h"
#include "port/program_entry.h"
#include "port/win32_calls.h"

namespace {

using zv_fixtures::PushButton;
using zv_fixtures::PushKey;
using zv_fixtures::ScriptedPump;

// The waits take their input from SDL events only while the event manager counts as active, so the
// fixture switches it on. The frame timer is stopped at the end, or it would go on ticking into
// later tests.
class KeyWaitTest : public ::testing::Test {
 protected:
  void SetUp() override { nEventManagerActive = 1; }
  void TearDown() override {
    SetFrameTimerPeriodDirect(0);
    nEventManagerActive = 0;
  }

  zv_fixtures::ScopedInput input_;
};

TEST_F(KeyWaitTest, AClickGivesEnterAndLeavesNothingQueued) {
  // The pump plays one entry at a time. The first is empty, so the wait has to poll again before
  // the click arrives.
  ScriptedPump pump({
      [] {},
      [] {
        PushButton(SDL_BUTTON_LEFT, true, 10, 10);
        // These keys arrive in the same poll as the click. They must be discarded with it, or the
        // next wait would end at once.
        PushKey(SDL_SCANCODE_A, true);
        PushKey(SDL_SCANCODE_B, true);
      },
  });
  abInputKeyStateArray[kInputKeyCtrl] = 1;
  // 28 is the keyboard code of Enter, so callers can treat a click like that key.
  EXPECT_EQ(WaitForInputKey(), 28);
  EXPECT_EQ(CountQueuedInputEvents(), 0);
  EXPECT_EQ(abInputKeyStateArray[30], 0);  // cleared, but for Ctrl and Alt
  EXPECT_EQ(abInputKeyStateArray[kInputKeyCtrl], 1);
  EXPECT_EQ(bInputModeState, 0);
}

TEST_F(KeyWaitTest, CtrlAloneIsIgnoredAndCtrlThenCEndsWithC) {
  ScriptedPump pump({
      [] { PushKey(SDL_SCANCODE_LCTRL, true, KMOD_LCTRL); },
      [] { PushKey(SDL_SCANCODE_LCTRL, false); },
      [] {},
      [] { PushKey(SDL_SCANCODE_RCTRL, true, KMOD_RCTRL); },
      [] { PushKey(SDL_SCANCODE_C, true, KMOD_RCTRL); },
  });
  // 46 is the code of C. Neither Ctrl press may end the wait, although each is a key press of its
  // own.
  EXPECT_EQ(WaitForInputKey(), 46);
  EXPECT_GE(pump.Count(), 5);
}

TEST_F(KeyWaitTest, TheStreamWaitTakesTheVirtualKeyFirstAndRestoresTheSwitch) {
  ScriptedPump pump({[] { PushKey(SDL_SCANCODE_Y, true); }});
  // Starts switched off, to show that the wait receives its key anyway and then puts back the
  // setting it found.
  bKeyEventQueueEnabled = 0;
  // 89 is the virtual key of Y, the same number as the letter's ASCII code, and not a keyboard
  // code as WaitForInputKey returns.
  EXPECT_EQ(WaitForStreamInputKey(), 89);
  EXPECT_EQ(bKeyEventQueueEnabled, 0);
  EXPECT_EQ(CountQueuedInputEvents(), 0);
}

// The game's waits spun on the pump for ever once the window was gone.
TEST_F(KeyWaitTest, WaitsEndWhenTheWindowIsGone) {
  bMainWindowAlive = 0;
  EXPECT_EQ(WaitForInputKey(), 1);  // Escape
  // The same answer as above in the other numbering: Escape is keyboard code 1 but virtual key 27.
  EXPECT_EQ(WaitForStreamInputKey(), 27);
  const uint32_t start = SdlGetTicks();
  // 600 sixtieths would be ten seconds, so staying under five proves that the step was cut short,
  // with ample room for a slow machine.
  WaitForSceneAdvance(600);
  EXPECT_LT(SdlGetTicks() - start, 5000u);
}

TEST_F(KeyWaitTest, WithoutTheEventManagerTheConsoleAnswers) {
  nEventManagerActive = 0;
  // Here Escape comes back as the character code 0x1B, not as the keyboard code 1 that the same
  // call gives for a lost window.
  EXPECT_EQ(WaitForInputKey(), 0x1B);
}

TEST_F(KeyWaitTest, ASceneStepRunsItsTimeSleepingBetweenPollsOrEndsOnAClick) {
  {
    ScriptedPump idle({});
    const uint32_t start = SdlGetTicks();
    // Three ticks of the 60 Hz clock.
    WaitForSceneAdvance(3);  // 50 ms
    EXPECT_GE(SdlGetTicks() - start, 50u);
    // One pump per 1 ms sleep, not one per spin of the loop.
    EXPECT_LT(idle.Count(), 200);
    EXPECT_EQ(bInputModeState, 1);  // a step that ran out keeps the mode
  }
  // The step that ran out left the mode at 1, so it is cleared to start the click case afresh.
  bInputModeState = 0;
  ScriptedPump click({[] { PushButton(SDL_BUTTON_LEFT, true); }});
  const uint32_t start = SdlGetTicks();
  WaitForSceneAdvance(600);  // ten seconds unless the click ends it
  EXPECT_LT(SdlGetTicks() - start, 5000u);
  EXPECT_EQ(bInputModeState, 0);
  EXPECT_EQ(CountQueuedInputEvents(), 0);
}

TEST_F(KeyWaitTest, ASceneStepEndsAtOnceWhenTheTimerCannotBeArmed) {
  std::vector<uint32_t> ids;
  for (int i = 0; i < kSdlTimerSlotCount; ++i) {
    // Takes every timer slot with a ten-minute timer, long enough that none fires during the test.
    // The step then finds no slot for its own timer, and without a tick to wait for it must give
    // up.
    ids.push_back(SdlTimeSetEvent(600000, 0, FrameTimerCallback, 0, 0));
  }
  ASSERT_EQ(SdlCountArmedTimers(), kSdlTimerSlotCount);
  ScriptedPump idle({});
  const uint32_t start = SdlGetTicks();
  WaitForSceneAdvance(600);
  EXPECT_LT(SdlGetTicks() - start, 5000u);
  for (uint32_t id : ids) SdlTimeKillEvent(id);
}

TEST_F(KeyWaitTest, AWaitingStepWithNoLengthEndsAnyInputFirst) {
  ScriptedPump pump({[] { PushKey(SDL_SCANCODE_A, true); }, [] {}, [] {}});
  WaitForSceneAdvance(-1);
  // With no length given, no frame tick may be left pending for the next step.
  EXPECT_EQ(bFrameTickPendingFlag.load(), 0);
  // The key and the two polls that empty the queue, then one check that finds nothing.
  EXPECT_EQ(pump.Count(), 4);
}

TEST_F(KeyWaitTest, CheckEscapedReportsAClickOrKeyAndEmptiesTheQueue) {
  EXPECT_EQ(CheckEscaped(), 0);
  QueueInputEvent(kInputPointerMoved, 0, 0, 0, 0, 0);
  // Moving the mouse is not a wish to leave, so a pointer move alone gives 0.
  EXPECT_EQ(CheckEscaped(), 0);
  QueueInputEvent(kInputButtonLike, 0, 0, 0, 0, 0);
  EXPECT_EQ(CheckEscaped(), 1);
  EXPECT_EQ(CountQueuedInputEvents(), 0);
  // This key goes in as an SDL event and not straight into the queue, so the check has to run the
  // pump to see it.
  PushKey(SDL_SCANCODE_SPACE, true);
  EXPECT_EQ(CheckEscaped(), 1);
  EXPECT_EQ(CountQueuedInputEvents(), 0);
}

// The code is copied bytewise into the payload, which is a byte array, so nothing depends on its
// alignment.
InputEventRecord KeyRecord(int32_t code) {
  InputEventRecord record = {};
  record.wType = kInputKeyDown;
  std::memcpy(record.abPayload, &code, sizeof code);
  return record;
}

TEST_F(KeyWaitTest, TheKeypadMovesTheMenuPointerInStepsThatKeypadFiveToggles) {
  stMouseCursorState.x = 100;
  stMouseCursorState.y = 100;
  const InputEventRecord five = KeyRecord(76);
  const InputEventRecord right = KeyRecord(77);
  const InputEventRecord upLeft = KeyRecord(71);
  // The pointer starts with steps of 2, and keypad 5 switches to 8 at its second press: 100 + 2 =
  // 102, then 102 - 8 = 94 and 100 - 8 = 92. A key that moves the pointer returns 0; the toggle
  // itself and other keys return 1.
  EXPECT_EQ(MoveMenuPointerFromKeyboard(&five), 1);
  EXPECT_EQ(MoveMenuPointerFromKeyboard(&right), 0);
  EXPECT_EQ(stMouseCursorState.x, 102);
  EXPECT_EQ(MoveMenuPointerFromKeyboard(&five), 1);
  EXPECT_EQ(MoveMenuPointerFromKeyboard(&upLeft), 0);
  EXPECT_EQ(stMouseCursorState.x, 94);
  EXPECT_EQ(stMouseCursorState.y, 92);
  EXPECT_EQ(stHostMouseState.x, 94);
  const InputEventRecord keypadPlus = KeyRecord(78);
  EXPECT_EQ(MoveMenuPointerFromKeyboard(&keypadPlus), 1);
  // 317 + 8 would be 325, so the pointer is held at the right edge.
  stMouseCursorState.x = 317;
  QueueInputEvent(kInputButtonDown, 0, 0, 0, 1, 0);
  QueueInputEvent(kInputKeyDown, 0, 0, 30, 0, 0);
  EXPECT_EQ(MoveMenuPointerFromKeyboard(&right), 0);
  EXPECT_EQ(stMouseCursorState.x, 319);
  // Only key presses stay queued, then the move to the new position.
  std::vector<zv_fixtures::QueuedEvent> events = zv_fixtures::TakeQueuedEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, kInputKeyDown);
  EXPECT_EQ(events[1].type, kInputPointerMoved);
  EXPECT_EQ(events[1].x, 319);
  EXPECT_EQ(events[1].y, 92);
}

TEST_F(KeyWaitTest, ErasingTheLastCharacterClearsItsCellAndStepsTheCursorBack) {
  zv_fixtures::FontGlyphs glyphs{};
  glyphs.lineHeight = 4;
  for (int c = 1; c < 256; ++c) {
    // The last character is made wider than the others, so a step back by some other character's
    // width would show.
    glyphs.widths[c] = c == 'W' ? 6 : 3;
    glyphs.glyphs[c].assign(4 * glyphs.widths[c], 1);
  }
  FontPacket* font = zv_fixtures::LoadFont(zv_fixtures::BuildFontPacket(glyphs));
  char buffer[16] = "abW";
  Viewport view = stScreenView;
  view.left = 10;
  view.top = 20;
  TextContext context = {};
  context.pViewport = &view;
  context.pFont = font;
  context.cBackground = 9;
  context.pTextBuffer = buffer;
  // 10 for the left edge plus 3 + 3 + 6 for the text puts the cursor just after the W.
  context.nCursorX = 22;
  context.nCursorY = 30;
  pCurTextContext = &context;
  // Every pixel starts as 1, so the background colour 9 marks exactly what was cleared.
  for (int i = 0; i < kScreenPixelBytes; ++i) pDIBImage[i] = 1;
  const int32_t shown = nMouseCursorShowCount;
  EraseLastTextInputCharacter();
  EXPECT_EQ(context.nCursorX, 16);
  // If the cursor is hidden while drawing, it must be shown again just as often.
  EXPECT_EQ(nMouseCursorShowCount, shown);
  EXPECT_EQ(pDIBImage[30 * 320 + 15], 1);  // left + 12 - 6 = 16 is the first cleared column
  EXPECT_EQ(pDIBImage[30 * 320 + 16], 9);
  // The cell covers rows 30 to 33 and columns 16 to 21. This is its last pixel, and the next two
  // checks lie just outside it.
  EXPECT_EQ(pDIBImage[33 * 320 + 21], 9);
  EXPECT_EQ(pDIBImage[33 * 320 + 22], 1);
  EXPECT_EQ(pDIBImage[34 * 320 + 16], 1);
  buffer[0] = '\0';
  EraseLastTextInputCharacter();  // nothing typed: nothing to erase
  EXPECT_EQ(context.nCursorX, 16);
  // The context is a local variable, so the global pointer must be cleared before it goes out of
  // scope.
  pCurTextContext = nullptr;
  FreeGuardedAllocation(font);
}

}  // namespace
