// The in-flight computer: a full-screen modal nav map where the pilot points at an objective
// (mouse, keyboard pointer or "N") to make it the destination, with a running clock; the flight
// stands still meanwhile.
#include <cstdint>

#include "game/campaign/campaign_state.h"
#include "game/cockpit/cockpit.h"
#include "game/cockpit/hud_messages.h"
#include "game/cockpit/nav_map.h"
#include "game/cockpit/objectives.h"
#include "game/flight/camera.h"
#include "game/flight/mission_records.h"
#include "game/flight/object_world.h"
#include "game/flight/player_controls.h"
#include "game/flight/screen_services.h"
#include "game/flight/space_flight.h"
#include "game/input/input_queue.h"
#include "game/input/joystick_input.h"
#include "game/input/key_wait.h"
#include "game/input/mouse_cursor.h"
#include "game/music/wave_effects.h"
#include "game/render/frame_layer.h"
#include "game/render/palette_colours.h"
#include "game/render/projection.h"
#include "game/render/rle_shape.h"
#include "game/render/text_draw.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "game/runtime/event_manager.h"
#include "game/runtime/frame_timer.h"
#include "game/runtime/game_clock.h"
#include "game/runtime/packet_load.h"
#include "port/editions/translations.h"
#include "port/input/event_pump.h"
#include "port/program_entry.h"

namespace {

// Runs a modal map screen with its own input loop. InflightComputer saves the cursor and the
// current choice, draws frame and map, and then either waits for one key or hands over to
// PointAtObjectives, where the objective under the pointer becomes the choice. The loop redraws
// the map a pass after the choice changes, and Escape brings back the choice held on entry.
// Drawing works by narrowing the shared screen view and widening it again, and the input settings,
// cursor and front view are restored on the way out.
constexpr int16_t kComputerScreenFile = 8;
constexpr int16_t kComputerScreenSection = 1;
constexpr int32_t kChoiceSound = 25;
constexpr int32_t kAfterKeyTicks = 20;
constexpr int32_t kMenuRepeatDelay = 6;
constexpr int32_t kChartLeft = 32;
constexpr int32_t kChartTop = 24;
constexpr uint8_t kScanEnter = 28;
constexpr uint8_t kScanSpace = 57;
constexpr uint8_t kScanN = 49;

const char* Text(const char* text) { return SdlTranslateText("", text); }

void ClipScreen(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // Changes the shared view itself, not a copy, so each narrowing has to be followed by FullScreen
  // before anything else draws on the whole screen.
  stScreenView.left = static_cast<int16_t>(left);
  stScreenView.top = static_cast<int16_t>(top);
  stScreenView.right = static_cast<int16_t>(right);
  stScreenView.bottom = static_cast<int16_t>(bottom);
}

void FullScreen() { ClipScreen(0, 0, kScreenWidth - 1, kScreenHeight - 1); }

// The map screen inside the computer's frame, with the pointer kept off while it is drawn.
void DrawMapScreen() {
  // The bounds are inclusive, hence the - 1 on the right and bottom edges.
  ClipScreen(kNavMapScreenX, kNavMapScreenY, kNavMapScreenX + kNavMapWidth - 1,
             kNavMapScreenY + kNavMapHeight - 1);
  LeaveAllocationScope();
  DrawNavLocationReadout(Text("Velmont Nav Scan"), 1);
  EnterAllocationScope();
  FullScreen();
}

bool AnyVisibleObjective() {
  // Bounded by the mission's count and also by the array size, so a count that is too large cannot
  // read past the array.
  for (int32_t i = 0; i < cMissionObjectiveCountValue && i < kMissionObjectiveCount; ++i) {
    if (!hidden_objective(i)) return true;
  }
  return false;
}

// The destination's place on the screen.
void WarpToDestination() {
  // Without a valid destination the pointer stays where it is.
  if (!IsObjectiveIndex(cCurrentObjective)) return;
  int32_t x = 0;
  int32_t y = 0;
  ScaleNavMapCoordinates(
      &x, &y,
      static_cast<int16_t>(GetObjectiveField(&aMissionObjectivesArray[cCurrentObjective], kObNavMapX)),
      static_cast<int16_t>(GetObjectiveField(&aMissionObjectivesArray[cCurrentObjective], kObNavMapY)));
  // The scaled coordinates are relative to the map, so the map's place on the screen is added.
  WarpMouseTo(static_cast<int16_t>(x + kNavMapScreenX), static_cast<int16_t>(y + kNavMapScreenY));
}

void DrawPlayerBlink() {
  int32_t x = 0;
  int32_t y = 0;
  // The map is flat: only x and z of the player's position are used.
  nav_getxy(&x, &y, aShipPositionsArray[kPlayerSlot].x, aShipPositionsArray[kPlayerSlot].z);
  // The colour swaps every 15 ticks, a quarter of a second: dark grey at ticks 0-14, the clear
  // colour at 15-29.
  const uint8_t colour =
      (nTickCount60Hz / 15) % 2 != 0 ? cViewportClearColour : cDarkGreyColour;
  DrawFilledViewportRect(&stScreenView, x + kChartLeft, y + kChartTop, x + kChartLeft + 1,
                         y + kChartTop + 1, colour);
}

// The pointing loop: true when Escape ended it.
bool PointAtObjectives(uint8_t enteredPosition, uint8_t enteredObjective) {
  Viewport chart = stScreenView;
  chart.left = kChartLeft;
  chart.top = kChartTop;
  chart.right = 182;
  chart.bottom = 159;
  Viewport* previousCursorView = stMouseCursorState.pViewport;
  // Keeps the pointer within the chart. The cursor now refers to a local variable, so the old
  // viewport must be put back before this function returns.
  stMouseCursorState.pViewport = &chart;
  const uint8_t previousMode = bInputModeState;
  bInputModeState = 1;
  const EventManagerPump previousPump = pCurrentEventManagerPump;
  const int32_t previousDelay = nMenuInputRepeatDelay;
  pCurrentEventManagerPump = PollJoystickButtonEvents;
  nMenuInputRepeatDelay = kMenuRepeatDelay;
  WarpToDestination();
  // Starts at the current position, so the first pass neither plays the sound nor repeats the map
  // drawing done by the caller.
  uint8_t drawnPosition = cCurrentNavPtIdx;
  bool escaped = false;
  for (bool done = false; !done;) {
    if (cCurrentNavPtIdx != drawnPosition) {
      PlaySfxWaveFileByNumber(kChoiceSound, -1, 0);
      DrawMapScreen();
      drawnPosition = cCurrentNavPtIdx;
    }
    ClipScreen(kChartLeft, kChartTop, 289, 177);
    SetMouseCursorShape(pMouseCursorResource, 0);
    uint8_t clock[4];
    SplitGameClockTicks(clock);
    if (pElapsedCampaignDatePtr != nullptr) {
      pElapsedCampaignDatePtr[0] = clock[3];
      pElapsedCampaignDatePtr[1] = clock[2];
    }
    DrawPlayerBlink();
    // The clock goes onto the screen, under the chart.
    stCurrentNavMapTxtCtx.pViewport = &stScreenView;
    // The flag changes once a second, every 60 ticks.
    UpdateInflightNavText((nTickCount60Hz / 60) % 2 != 0 ? 1 : 0);
    FullScreen();
    InputEventRecord record{};
    const uint16_t type = PollInputEvent(&record, 255);
    if (type == kInputButtonDown || type == kInputButtonLike) {
      done = true;
    } else if (type == kInputKeyDown || type == kInputKeyInX) {
      // The two key events carry their code in different places; only the low byte is compared
      // with the scan codes.
      const int32_t code = type == kInputKeyDown ? GetInputEventPayload(&record) : record.x;
      const uint8_t key = static_cast<uint8_t>(code & 0xFF);
      if (key == kScanEnter || key == kScanSpace) {
        done = true;
      } else if (key == kScanN) {
        cycle_next_objective();
        // The pointer has to follow the new objective, because the pick further down goes by the
        // pointer's position and could otherwise choose again what lies under the old one.
        WarpToDestination();
      } else {
        MoveMenuPointerFromKeyboard(&record);
      }
    }
    // Runs after the input, and also in the pass that ends the loop, so a button press confirms
    // what the pointer is on at that moment.
    SelectNavObjectiveAtPoint(stMouseCursorState.x, stMouseCursorState.y);
    DIBslam();
    DIBslamReal();
    // Handled after the pick, which could otherwise overwrite the restored choice. The flag is
    // cleared so that this key press is not acted on again.
    if (bEscapePressedFlag != 0) {
      bEscapePressedFlag = 0;
      cCurrentNavPtIdx = enteredPosition;
      cCurrentObjective = enteredObjective;
      set_objective_range(0);
      escaped = true;
      done = true;
    }
  }
  free_viewport(&stSceneBuffer);
  stSceneBuffer = Viewport{};
  LeaveAllocationScope();
  pCurrentEventManagerPump = previousPump;
  nMenuInputRepeatDelay = previousDelay;
  bInputModeState = previousMode;
  stMouseCursorState.pViewport = previousCursorView;
  return escaped;
}

}  // namespace

void InflightComputer() {
  const uint8_t enteredPosition = cCurrentNavPtIdx;
  const uint8_t enteredObjective = cCurrentObjective;
  const MouseCursorState cursor = stMouseCursorState;
  const int32_t showCount = nMouseCursorShowCount;
  // While this is set, SetHudMessageText drops new messages instead of keeping them for later.
  bInflightComputerActive = 1;
  GetScreenUpdateFlag();
  cScreenViewMode = kNoScreenViewMode;

  FullScreen();
  if (ViewportIsUsable(&stScreenView)) {
    ClearViewport(&stScreenView, cBlackColour);
    void* screen = FetchDiskPacketRetrying(kComputerScreenFile, kComputerScreenSection, 0);
    // Without the frame picture the map still opens, on the black just cleared.
    if (screen != nullptr) {
      DrawSpriteDefault(&stScreenView, 0, 0, static_cast<RLEShape*>(screen), 0);
      ReleasePacketHandle(screen);
    }
  }
  BriefingMap_LoadShapes();
  nMouseCursorShowCount = 1;
  DrawMapScreen();

  // With nothing to point at the map is only shown, and one key ends it.
  if (!AnyVisibleObjective()) {
    WaitForInputKey();
    SetFrameTimerAndWait(kAfterKeyTicks);
    free_viewport(&stSceneBuffer);
    stSceneBuffer = Viewport{};
    LeaveAllocationScope();
  } else {
    PointAtObjectives(enteredPosition, enteredObjective);
  }

  FreePacketAndClear(&pNavMapShape, 0);
  SetTextContext(&stDefaultTxtContext);
  PlaySfxWaveFileByNumber(kChoiceSound, -1, 0);
  // This also brings back the cursor's viewport; the warp then moves the pointer itself to its old
  // place.
  stMouseCursorState = cursor;
  nMouseCursorShowCount = showCount;
  WarpMouseTo(cursor.x, cursor.y);

  force_view(kViewFront, 0);
  if (bCockpitlessView != 0) {
    // The size is set before the buffer is initialised for the full-screen view.
    SetSpaceViewBufferSize(kScreenWidth, kScreenHeight);
    initialize_view_buffer();
  }
  // Cleared last, so messages stay blocked until the flight view is back.
  bInflightComputerActive = 0;
}
