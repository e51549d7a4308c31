// The drawn pointer (show count, queued position, saved pixels, damaged rectangle) and the
// polled keyboard (virtual keys through the port, Ctrl under the steering keys, the keypad
// directions).
#include "game/input/mouse_cursor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fixtures/input_events.h"
#include "fixtures/raster_data.h"
#include "game/flight/player_controls.h"
#include "game/input/input_queue.h"
#include "game/input/keyboard_state.h"
#include "game/render/frame_layer.h"
#include "game/render/viewport.h"

namespace {

// Drives the pointer and the polled keyboard through their global variables and checks the
// framebuffer and results directly. Each test starts from a patterned screen with a copy kept in
// before_, so one memcmp tells whether the saved background came back. The pointer cases raise the
// show count through an allocation scope, then capture, draw and restore in that order. The key
// cases write into the scancode snapshot and read the state back through the polling functions.
// Because the cursor state is global, TearDown resets it before it frees the shape.
class MouseCursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A 3x2 pointer of colour 9 with its hot spot at its top-left pixel.
    const std::vector<uint8_t> picture = {9, 9, 9, 9, 9, 9};
    shape_ = zv_fixtures::LoadTaggedShape(zv_fixtures::BuildShapePacket(
        {zv_fixtures::FrameFromPicture(picture, 3, 2, 0, 0, false)}));
    // The pattern holds only 0 to 6, so the pointer's colour 9 can't be mistaken for background.
    for (int i = 0; i < kScreenPixelBytes; ++i) pDIBImage[i] = static_cast<uint8_t>(i % 7);
    before_.assign(pDIBImage, pDIBImage + kScreenPixelBytes);
    stMouseCursorState.pViewport = &stScreenView;
    SetMouseCursorShape(shape_, 0);
  }
  void TearDown() override {
    ResetMouseCursor();
    zv_fixtures::ReleaseShape(shape_);
  }

  uint8_t Pixel(int x, int y) const { return pDIBImage[y * 320 + x]; }

  zv_fixtures::ScopedInput input_;
  RLEShape* shape_ = nullptr;
  std::vector<uint8_t> before_;
};

TEST_F(MouseCursorTest, AHiddenPointerIsNeitherSavedDrawnNorRestored) {
  // The 5 is a marker: a hidden pointer must leave the damage rectangle alone, and the shape
  // change flagged in SetUp stays pending.
  nMouseCursorDamageLeft = 5;
  CaptureMouseCursorBackground();
  DrawMouseCursor();
  RestoreMouseCursorBackground();
  EXPECT_EQ(std::memcmp(pDIBImage, before_.data(), before_.size()), 0);
  EXPECT_EQ(nMouseCursorDamageLeft, 5);
  EXPECT_EQ(bMouseCursorDamagePending, 0);
  EXPECT_EQ(stMouseCursorState.bShapeChanged, 1);
}

TEST_F(MouseCursorTest, ThePointerIsDrawnWhereAQueuedMotionLeftItAndThePixelsComeBack) {
  // Entering the scope shows the pointer; without it the three calls below would do nothing, as in
  // the test above.
  EnterAllocationScope();
  stMouseCursorState.x = 10;
  QueueInputEvent(kInputPointerMoved, 400, 150, 0, 0, 0);  // clamped into the screen
  QueueInputEvent(kInputKeyDown, 0, 0, 30, 0, 0);         // carries no position
  CaptureMouseCursorBackground();
  DrawMouseCursor();
  // The queued x of 400 ends at 319, the last column. Only the first of the shape's three columns
  // then fits, so the test looks at rows 150 and 151 there.
  EXPECT_EQ(nMousePointerDrawnX, 319);
  EXPECT_EQ(nMousePointerDrawnY, 150);
  EXPECT_EQ(Pixel(319, 150), 9);
  EXPECT_EQ(Pixel(319, 151), 9);
  EXPECT_EQ(bEventMouseCursorDrawnFlag, 1);
  // The damage reaches 16 pixels either side of the position: 319 - 16 = 303 on the left, 150 + 16
  // = 166 at the bottom.
  EXPECT_EQ(nMouseCursorDamageLeft, 303);
  EXPECT_EQ(nEventMousePointerDamageBottom, 166);
  RestoreMouseCursorBackground();
  EXPECT_EQ(bEventMouseCursorDrawnFlag, 0);
  EXPECT_EQ(std::memcmp(pDIBImage, before_.data(), before_.size()), 0);
  LeaveAllocationScope();
  EXPECT_EQ(nMouseCursorShowCount, 0);
}

TEST_F(MouseCursorTest, RefreshingAHiddenPointerPresentsAnEmptyRectangle) {
  // Starts at 0 so that the 319 expected next must have been written by the refresh. A left edge
  // of 319 with a right edge of 0 is inverted, which stands for an empty rectangle.
  nMouseCursorDamageLeft = 0;
  RefreshMouseCursorDisplay();
  EXPECT_EQ(nMouseCursorDamageLeft, 319);
  EXPECT_EQ(nMousePointerDamageTopValue, 199);
  EXPECT_EQ(nMouseCursorDamageRight, 0);
  EXPECT_EQ(nEventMousePointerDamageBottom, 0);
  EnterAllocationScope();
  stMouseCursorState.x = 50;
  stMouseCursorState.y = 60;
  RefreshMouseCursorDisplay();
  EXPECT_EQ(nMouseCursorDamageLeft, 34);
  EXPECT_EQ(nMouseCursorDamageRight, 66);
  // The refresh takes the pointer off again after presenting, so the framebuffer is unchanged
  // although the pointer is shown.
  EXPECT_EQ(std::memcmp(pDIBImage, before_.data(), before_.size()), 0);
}

TEST_F(MouseCursorTest, MovingThePointerSetsTheDrawnAndHostPositions) {
  WarpMouseTo(12, 34);
  EXPECT_EQ(stMouseCursorState.x, 12);
  EXPECT_EQ(stHostMouseState.y, 34);
  SetMouseHomePosition(5, 6);
  EXPECT_EQ(stMouseCursorState.x, 5);
  EXPECT_EQ(stHostMouseState.x, 12);  // the home position moves the drawn pointer only
}

TEST_F(MouseCursorTest, CtrlReadsAsUpWhileFlightActsOnASteeringKey) {
  uint8_t* keys = input_.snapshot();
  keys[224] = 1;  // left Ctrl
  EXPECT_NE(GetControlKeyState(), 0);
  // bCurrentKey uses a different numbering from the snapshot: up is 72 here but index 82 in the
  // snapshot.
  bCurrentKey = 72;  // up
  EXPECT_EQ(GetControlKeyState(), 0);
  bCurrentKey = 74;  // keypad minus
  EXPECT_NE(GetControlKeyState(), 0);
  keys[229] = 1;  // right Shift
  EXPECT_EQ(GetShiftKeyState(), 0x8000);
}

TEST_F(MouseCursorTest, TheNavigationKeysGiveTheFirstDirectionThatApplies) {
  struct Case {
    std::vector<int> scancodes;
    int32_t expected;
  };
  // The inputs are snapshot indices and the results are keypad codes. Two arrows combine into a
  // diagonal: up 82 with left 80 gives 71. The last two rows fix the precedence, 71 before 82 and
  // 82 before 83.
  const std::vector<Case> cases = {
      {{}, 0},          {{82, 80}, 71},   {{74}, 71},      {{95}, 71},     {{75}, 73},
      {{77}, 79},       {{78}, 81},       {{73}, 82},      {{54}, 82},     {{98}, 82},
      {{76}, 83},       {{55}, 83},       {{93}, 76},      {{82}, 72},     {{82, 79}, 73},
      {{81}, 80},       {{81, 80}, 79},   {{81, 79}, 81},  {{80}, 75},     {{79}, 77},
      {{74, 73}, 71},   {{76, 54}, 82},
  };
  for (const Case& c : cases) {
    // Keys held for one case would otherwise combine with those of the next.
    std::memset(input_.snapshot(), 0, 512);
    for (int s : c.scancodes) input_.snapshot()[s] = 1;
    EXPECT_EQ(PollKeyboardState(), c.expected) << "first scancode "
                                               << (c.scancodes.empty() ? 0 : c.scancodes[0]);
  }
  // These are left from the last case, {76, 54}: index 54 is down and 73 is up, so the 82 came
  // from the comma and not from Insert.
  EXPECT_EQ(nInsertKeyState, 0);
  EXPECT_EQ(nCommaKeyState, 0x8000);
}

}  // namespace
