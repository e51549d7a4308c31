// The game's input queue: the pool and its overflow rule, what the readers receive, peeking,
// filtering, the modifier word and the key-state table.
#include "game/input/input_queue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/input/joystick_input.h"
#include "game/input/mouse_cursor.h"
#include "game/render/viewport.h"
#include "port/input/event_pump.h"
#include "port/input/polled_input.h"

namespace {

// The queue, the cursor state and the event pump are globals that outlive a test, so both ends of
// the fixture reset them. A test may therefore leave events behind without disturbing the next
// one.
class InputQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetInputQueue();
    ResetMouseCursor();
    SdlResetEventPump();
    SdlSetKeyboardSnapshot(keys_);
    // The edges are inclusive: an x of 400 is held at 319, not at 320.
    screen_ = {nullptr, nullptr, 0, 0, 319, 199, nullptr};
    stMouseCursorState.pViewport = &screen_;
  }
  void TearDown() override {
    ResetInputQueue();
    ResetMouseCursor();
    SdlResetEventPump();
    // keys_ dies with the fixture, so the pointer handed to the port must be withdrawn before
    // that.
    SdlSetKeyboardSnapshot(nullptr);
  }

  std::vector<uint16_t> TakeTypes() {
    std::vector<uint16_t> types;
    InputEventRecord record;
    while (pInputEventHead != nullptr) types.push_back(GetNextInputEvent(&record));
    return types;
  }

  // Indexed by SDL scancode. Tests press a modifier by writing 1 here, without sending any SDL
  // event.
  uint8_t keys_[kSdlKeyboardStateSize] = {};
  // The cursor state keeps only a pointer to this, so a test that assigns new edges changes the
  // clamping of the next read.
  Viewport screen_;
};

TEST_F(InputQueueTest, TheTwoHundredAndFiftySeventhEventEmptiesTheQueueAndIsDropped) {
  // Fills the pool exactly, with one code throughout, so the count of 256 shows that the last free
  // node can still be used.
  for (int i = 0; i < kInputEventPoolSize; ++i) QueueInputEvent(kInputKeyDown, 0, 0, 30, 0, 0);
  EXPECT_EQ(CountQueuedInputEvents(), 256);
  QueueInputEvent(kInputKeyDown, 0, 0, 31, 0, 0);
  EXPECT_EQ(CountQueuedInputEvents(), 0);
  InputEventRecord record;
  EXPECT_EQ(GetNextInputEvent(&record), 0);
  // The used marks must be cleared together with the list. A slot still marked after the overflow
  // would be lost to later events.
  for (int used : aiInputEventSlotUsedTable) ASSERT_EQ(used, 0);
  // The pool is whole again: the next event takes node 0.
  QueueInputEvent(kInputKeyDown, 0, 0, 32, 0, 0);
  EXPECT_EQ(pInputEventHead, &aInputEvtPool[0]);
  ASSERT_EQ(GetNextInputEvent(&record), kInputKeyDown);
  EXPECT_EQ(GetInputEventPayload(&record), 32);
}

TEST_F(InputQueueTest, PositionsAreClampedIntoTheCursorViewportInTheNodeItself) {
  QueueInputEvent(kInputPointerMoved, 400, -7, 0, 0, 0);
  // Taken before the read, which unlinks the node. The pool owns the storage, so the node can
  // still be examined afterwards.
  InputEvent* node = pInputEventHead;
  InputEventRecord record;
  ASSERT_EQ(GetNextInputEvent(&record), kInputPointerMoved);
  EXPECT_EQ(record.x, 319);
  EXPECT_EQ(record.y, 0);
  EXPECT_EQ(node->x, 319);  // written back before the node went back to the pool
  EXPECT_EQ(stMouseCursorState.x, 319);
  screen_ = {nullptr, nullptr, 10, 20, 100, 120, nullptr};
  // Against the new edges 10..100 and 20..120, the position (5, 150) is pulled to the left edge
  // and the bottom edge, giving (10, 120).
  QueueInputEvent(kInputButtonDown, 5, 150, 0, 1, 1);
  ASSERT_EQ(GetNextInputEvent(&record), kInputButtonDown);
  EXPECT_EQ(record.x, 10);
  EXPECT_EQ(record.y, 120);
  EXPECT_EQ(GetInputEventPayload(&record), 3);  // primary + 2 x secondary
  EXPECT_EQ(stMouseCursorState.cSecondaryButton, 1);
}

TEST_F(InputQueueTest, EachTypeFillsTheRecordItsOwnWay) {
  // These values occur in none of the events below, so a record that shows 77 and 88 can only have
  // taken them from the cursor.
  stMouseCursorState.x = 77;
  stMouseCursorState.y = 88;
  stMouseCursorState.cPrimaryButton = 1;
  QueueInputEvent(kInputKeyDown, 0, 0, -2, 0, 0);
  QueueInputEvent(kInputKeyInX, 0, 0, 44, 0, 0);
  QueueInputEvent(11, 1, 1, 0, 0, 0);
  QueueInputEvent(kInputButtonUp, 30, 40, 0, 0, 0);
  QueueInputEvent(99, 1, 1, 0, 0, 0);
  InputEventRecord record = {};
  ASSERT_EQ(GetNextInputEvent(&record), kInputKeyDown);
  EXPECT_EQ(GetInputEventPayload(&record), -2);  // sign-extended
  EXPECT_EQ(record.x, 77);                       // the cursor's position, not the event's
  EXPECT_EQ(record.y, 88);
  ASSERT_EQ(GetNextInputEvent(&record), kInputKeyInX);
  // This type delivers its code in x, where an ordinary key press has the cursor's position.
  EXPECT_EQ(record.x, 44);
  EXPECT_EQ(GetNextInputEvent(&record), 0);  // type 11 leaves the queue unseen
  // A return of 0 does not prove that the queue is empty: the read consumed type 11 and two events
  // still wait. Code that drains the queue has to look at the head or the count.
  EXPECT_EQ(CountQueuedInputEvents(), 2);
  ASSERT_EQ(GetNextInputEvent(&record), kInputButtonUp);
  EXPECT_EQ(stMouseCursorState.x, 30);
  EXPECT_EQ(stMouseCursorState.cPrimaryButton, 0);
  // Type 99 is swallowed in the same way, and this time the queue really is empty afterwards.
  EXPECT_EQ(GetNextInputEvent(&record), 0);
  EXPECT_EQ(CountQueuedInputEvents(), 0);
}

TEST_F(InputQueueTest, PeekLeavesTheEventAndReportsTheModifierWordAndButtonFlags) {
  keys_[225] = 1;  // left Shift
  QueueInputEvent(kInputPointerMoved, 1, 2, 0, 0, 0);
  QueueInputEvent(kInputButtonDown, 400, 9, 0, 0, 1);
  // Shift is released before the peek, so the Shift bit found below must have been stored when the
  // event was queued.
  keys_[225] = 0;
  InputEventRecord record = {};
  // The wanted event is second in the queue. The peek has to search past the pointer move at the
  // head and leave both nodes linked.
  ASSERT_EQ(PeekInputEvent(&record, kInputButtonDown), 1);
  EXPECT_EQ(record.wType, kInputButtonDown);
  EXPECT_EQ(GetInputEventPayload(&record), static_cast<int32_t>(kInputModShift | kInputModSecondary));
  EXPECT_EQ(record.wModifier, 1 | 4);
  // Only a read that takes the event clamps it. A peek hands out the queued position as it is,
  // here beyond the right edge of 319.
  EXPECT_EQ(record.x, 400);  // unclamped
  EXPECT_EQ(CountQueuedInputEvents(), 2);
  EXPECT_EQ(PeekInputEvent(&record, kInputKeyDown), 0);
  EXPECT_EQ(IsInputEventQueued(kInputButtonDown), 1);
  EXPECT_EQ(IsInputEventQueued(kInputKeyUp), 0);
}

TEST_F(InputQueueTest, TheModifierWordComesFromTheLiveKeyboardAtQueueTime) {
  struct Case {
    int scancode;
    int32_t systemKey;
    int16_t primary;
    uint16_t expected;
  };
  // Each source adds its own bits. In the last case left Ctrl gives 0x2000, the system key 0x0700
  // and the primary button 0x0002, together 0x2702. The value of the system key does not matter,
  // as 18 and 65 give the same bits.
  const Case cases[] = {{0, 0, 0, 0},          {229, 0, 0, 0x00E0}, {228, 0, 0, 0x2000},
                        {0, 18, 0, 0x0700},    {0, 0, 1, 0x0002},   {224, 65, 1, 0x2702}};
  for (const Case& c : cases) {
    std::memset(keys_, 0, sizeof keys_);
    if (c.scancode != 0) keys_[c.scancode] = 1;
    nSystemKeyDown = c.systemKey;
    QueueInputEvent(kInputButtonDown, 0, 0, 0, c.primary, 0);
    InputEventRecord record;
    // Takes the event out again, so each case reads its own event and not an earlier one.
    GetNextInputEvent(&record);
    EXPECT_EQ(record.wModifier, c.expected) << "scancode " << c.scancode;
  }
}

TEST_F(InputQueueTest, RetainKeepsOneTypeInOrderAndMergingTouchesOnlyATrailingMove) {
  QueueInputEvent(kInputPointerMoved, 0, 0, 0, 0, 0);
  QueueInputEvent(kInputKeyDown, 0, 0, 30, 0, 0);
  QueueInputEvent(kInputButtonDown, 0, 0, 0, 1, 0);
  QueueInputEvent(kInputKeyDown, 0, 0, 31, 0, 0);
  // A pointer move is queued, but three events follow it. Merging into it would carry the new
  // position back past those events, so the call reports 0 and the caller has to queue a move of
  // its own.
  EXPECT_EQ(MergeIntoQueuedPointerMove(5, 5, 0, 0), 0);
  EXPECT_EQ(IsInputEventWithCodeQueued(kInputKeyDown, 31), 1);
  EXPECT_EQ(IsInputEventWithCodeQueued(kInputKeyDown, 32), 0);
  // The move and the button press go back to the pool, while the two key presses keep their order,
  // 30 before 31.
  RetainInputEventsOfType(kInputKeyDown);
  InputEventRecord record;
  ASSERT_EQ(GetNextInputEvent(&record), kInputKeyDown);
  EXPECT_EQ(GetInputEventPayload(&record), 30);
  ASSERT_EQ(GetNextInputEvent(&record), kInputKeyDown);
  EXPECT_EQ(GetInputEventPayload(&record), 31);
  EXPECT_EQ(GetNextInputEvent(&record), 0);

  QueueInputEvent(kInputPointerMoved, 1, 1, 0, 1, 0);
  EXPECT_EQ(MergeIntoQueuedPointerMove(9, 8, 0, 1), 1);
  EXPECT_EQ(CountQueuedInputEvents(), 1);
  // The merge replaces the buttons as well as the position: the move was queued with the primary
  // button (2) and now carries only the secondary one (4).
  EXPECT_EQ(pInputEventTail->dwModifiers & 6u, kInputModSecondary);
  ASSERT_EQ(GetNextInputEvent(&record), kInputPointerMoved);
  EXPECT_EQ(record.x, 9);
  EXPECT_EQ(record.y, 8);
}

TEST_F(InputQueueTest, PolledStateIsQueuedAgainAsAnEvent) {
  nHostMouseMessageX = 12;
  nHostMouseMessageY = 34;
  bHostPrimaryMouseButton = 1;
  bHostSecondaryMouseButton = 1;
  aInputDevSamples[1] = {-3, 4, 0};
  nCurrentActiveInputDevice = 1;
  TranslatePolledInputEvent(kInputPointerMoved);
  TranslatePolledInputEvent(kInputKeyDown);  // any other type queues nothing
  TranslatePolledInputEvent(kInputButtonDown);
  TranslatePolledInputEvent(kInputJoystickSample);
  nCurrentActiveInputDevice = -1;
  TranslatePolledInputEvent(kInputJoystickSample);  // no device: a sample at rest
  // The sample table is global and is not covered by the fixture's resets, so the test puts it
  // back itself. The queued event already holds its own -3 and 4.
  aInputDevSamples[1] = {};
  // Samples pass through the same clamping as positions. With a left edge of 0 the step of -3
  // would be read as 0.
  screen_.left = -10;  // let the joystick's steps through unclamped
  screen_.top = -10;
  InputEventRecord record;
  ASSERT_EQ(GetNextInputEvent(&record), kInputPointerMoved);
  EXPECT_EQ(record.x, 12);
  ASSERT_EQ(GetNextInputEvent(&record), kInputButtonDown);
  EXPECT_EQ(GetInputEventPayload(&record), 3);
  ASSERT_EQ(GetNextInputEvent(&record), kInputJoystickSample);
  EXPECT_EQ(record.x, -3);
  EXPECT_EQ(record.y, 4);
  ASSERT_EQ(GetNextInputEvent(&record), kInputJoystickSample);
  EXPECT_EQ(record.x, 0);
  EXPECT_EQ(GetNextInputEvent(&record), 0);
}

TEST_F(InputQueueTest, ClearingKeepsCtrlAndAltOnlyWhenAsked) {
  SetInputKeyState(kInputKeyCtrl, 1);
  SetInputKeyState(kInputKeyAlt, 1);
  EXPECT_EQ(SetInputKeyState(30, 1), 30);
  // Code 30 stands for an ordinary key here: it is released, while Ctrl and Alt stay down.
  ClearInputKeyStatePreservingModifiers();
  EXPECT_EQ(abInputKeyStateArray[kInputKeyCtrl], 1);
  EXPECT_EQ(abInputKeyStateArray[kInputKeyAlt], 1);
  EXPECT_EQ(abInputKeyStateArray[30], 0);
  ClearInputKeyState();
  EXPECT_EQ(abInputKeyStateArray[kInputKeyCtrl], 0);
  // 127 is the last valid code; the death test below shows that 128 ends the program.
  EXPECT_EQ(SetInputKeyState(127, 1), 127);
}

// The game checked only codes above 127; a negative code wrote in front of the table. (A
// death test, so that it runs before any thread is started.)
using InputQueueDeathTest = InputQueueTest;

TEST_F(InputQueueDeathTest, KeyCodesOutsideTheTableEndTheProgramAsAProgrammingError) {
  // EXPECT_EXIT runs the call in a child process, so the exit with code 1 is observed without
  // ending the test program.
  EXPECT_EXIT(SetInputKeyState(-1, 1), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(SetInputKeyState(128, 1), ::testing::ExitedWithCode(1), "");
}

}  // namespace
