// The bar: who stands there, the bartender's and wingmen's animation, the conversations and the
// kill board.
#include "game/rooms/rec_room.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "game/campaign/game_entry.h"
#include "game/flight/player_controls.h"
#include "game/flight/screen_services.h"
#include "game/flight/ship_shapes.h"
#include "game/input/input_queue.h"
#include "game/input/joystick_input.h"
#include "game/input/key_wait.h"
#include "game/input/mouse_cursor.h"
#include "game/music/music_scripts.h"
#include "game/render/frame_layer.h"
#include "game/render/modal_panel.h"
#include "game/render/palette_colours.h"
#include "game/render/rle_shape.h"
#include "game/render/text_draw.h"
#include "game/runtime/event_manager.h"
#include "game/runtime/frame_timer.h"
#include "game/runtime/packet_bytes.h"
#include "game/runtime/packet_load.h"
#include "game/runtime/random.h"
#include "game/scenes/formatted_text.h"
#include "game/scenes/scene_director.h"
#include "game/scenes/scene_shots.h"
#include "game/scenes/scripted_views.h"
#include "game/scenes/talking_heads.h"
#include "port/editions/towns.h"
#include "port/editions/translations.h"
#include "port/expansion_rules.h"
#include "port/input/event_pump.h"
#include "port/program_entry.h"

namespace {

// clang-format off
constexpr int8_t kKestor[] = {0, 0, 0, 0, 1, 1, 2, 2, 1, 1, 2, 3, 4, 3, 3, 4, 3, 4, 3, 4, 5, 3, 4, 5, 3, 4, 3, 4, 3, 4, 5, 3, 2, 2, 2, 3, 2, 2, 2, 1, 1, 1, -1};
// Frame numbers of one figure's shape, ended by -1. StepFigure has no other way to find the end,
// so a list must keep its -1 and hold at least one frame before it.
constexpr int8_t kVargen[] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 1, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 3, 3, 4, 4, 5, 5, 5, 2, 2, 1, 1, 0, 0, -1};
constexpr int8_t kDrumlok[] = {3, 3, 3, 2, 3, 2, 3, 2, 3, 3, 2, 3, 1, 3, 1, 3, 0, 3, 0, 3, 0, 2, 1, 2, 1, 3, 3, 4, 5, 5, 4, 5, 4, 5, 1, 3, 1, 3, 1, 3, -1};
constexpr int8_t kTundax[] = {0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 5, 4, 4, 5, 4, 4, 5, 4, 4, 5, 4, 4, 3, 3, 2, 2, 1, 0, 0, -1};
constexpr int8_t kElvan[] = {3, 4, 3, 3, 4, 3, 4, 4, 3, 4, 3, 4, 0, 0, 0, 2, 0, 2, 0, 1, 0, 2, 0, 0, 2, 0, 1, 0, 2, 3, 3, 4, 3, 4, 4, 5, 5, 5, 5, 5, -1};
constexpr int8_t kGalmoth[] = {0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 2, 2, 2, 3, 2, 2, 3, 2, 3, 2, 3, 2, 4, 4, 2, 3, 2, 3, 2, 3, 2, 3, 2, 3, 4, 4, 5, 5, 4, 4, 4, 4, 5, 5, 4, 2, 2, 2, -1};
constexpr int8_t kZektor[] = {0, 1, 2, 0, 1, 2, 0, 3, 2, 0, 1, 1, 0, 4, 2, 0, 1, 2, 0, 5, 5, 5, 5, -1};
constexpr int8_t kDomrax[] = {0, 0, 0, 0, 0, 1, 0, 1, 0, 5, 0, 0, 1, 2, 3, 4, 4, 3, 2, 2, 2, 3, 4, 4, 5, 5, 0, 0, 1, 0, 1, 2, 1, 0, 1, -1};
// This list and the three after it fill slots 9-12 of apRecRoomAnimations in this order, which
// PickBartenderList relies on when it adds its draw to kIdleList.
constexpr int8_t kVortellinIdle[] = {0, 0, 0, 0, 0, 1, 1, 0, 0, 2, 2, 0, 0, 3, 3, 3, -1};
constexpr int8_t kVortellinGlass[] = {3, 6, 7, 8, 8, 9, 9, 10, 10, 10, 12, 11, 10, 12, 11, 10, 12, 11, 10, 12, 11, 10, 13, 13, 13, 10, 9, 8, 8, 3, 3, -1};
constexpr int8_t kVortellinPour[] = {3, 3, 6, 6, 7, 8, 8, 14, 15, 15, 16, 17, 18, 18, 18, 18, 17, 19, 19, 20, 20, 21, 20, 21, 20, 21, 20, 21, 20, 21, 20, 21, 22, 22, 23, 24, 24, 25, 25, 26, 26, 27, 28, 28, 28, 29, 30, 31, 31, 31, 31, 31, 32, 32, 31, 31, 31, 33, 33, 32, 34, 34, 35, 35, 36, 36, 37, 37, 37, 38, 38, 39, 40, 3, 3, 3, -1};
constexpr int8_t kVortellinWipe[] = {3, 4, 3, 4, 5, 3, 4, 3, 5, 6, 3, 3, 3, 3, 4, 3, 4, 3, -1};
// clang-format on

constexpr int16_t kBarFile = 5;
constexpr int16_t kBarSection = 0;
constexpr int16_t kConversationBackdropSection = 1;
constexpr int16_t kChalkBoardSection = 2;
// Wingman c's shape is section 3 + c, so wingmen 0-7 take sections 3-10, just below the
// bartender's 11.
constexpr int16_t kFirstWingmanSection = 3;
constexpr int16_t kBartenderSection = 11;
constexpr int16_t kSecondExpansionCharacterFile = 80;
constexpr int32_t kBarRosterSection = 2;
constexpr int32_t kBarMusicTrack = 30;
constexpr int16_t kBartenderX = 94;
constexpr int16_t kBartenderY = 59;
constexpr int16_t kPlaceX[2] = {161, 202};
constexpr int16_t kPlaceY = 79;
constexpr int16_t kForegroundX = 158;
constexpr int16_t kForegroundY = 128;
constexpr ShortRect kWindow = {54, 35, 146, 72};
constexpr ShortRect kLabelStrip = {0, 187, 319, 199};
// Lies beyond the 320-pixel screen width, so a region set to it cannot be hit by the pointer.
constexpr int16_t kUnreachable = 400;
constexpr int16_t kIdleList = 9;
constexpr int16_t kGlassList = 10;
constexpr int16_t kPourDraw = 2;
constexpr int32_t kAnimationStep = 9;
constexpr int32_t kRedrawDelay = 1;
constexpr int32_t kEnterKey = 28;
constexpr int32_t kSpaceKey = 57;
constexpr int kSecondExpansion = 2;
// Roster values 11 and 12 name the second expansion's own pilots, who sit in roster entries 5 and
// 2; PlaceFigures maps them.
constexpr int16_t kExtraFirst = 11;
constexpr int16_t kExtraSecond = 12;
constexpr int kStandInEntries[2] = {2, 5};  // the second expansion's own two pilots
constexpr int8_t kFirstKiaSeries = 3;      // entry 2's starting pilot reads KIA from here

// One figure at the bar: its shape, place, frame list and where the list stands.
struct BarFigure {
  RLEShape* pShape = nullptr;
  int16_t x = 0;
  int16_t y = 0;
  int16_t nList = -1;
  int16_t nStep = 0;
};

// Owns the loaded shapes from PlaceFigures until the end of RecRoom. A null shape means nobody
// stands there.
BarFigure aBarFigures[3];  // the bartender, the first and the second place
uint32_t nChalkBoardClosedTick = 0;

bool SecondExpansion() { return SdlPlayingDw2() != 0; }

// Entries outside the wingmen's range count as alive, so callers can pass a roster index
// unchecked.
bool WingmanDead(int entry) {
  return entry >= 0 && entry < kWingmanCount && stCampaignState.anWingmanDeaths[entry] != 0;
}

// Without a shape the result is the single point (x, y), so callers still get a defined rectangle.
ShortRect FrameBounds(RLEShape* shape, int32_t frame, int16_t x, int16_t y) {
  ShortRect bounds = {x, y, x, y};
  if (shape != nullptr) GetShapeFrameBounds(&bounds, x, y, shape, frame);
  return bounds;
}

// Leaves nKind alone, as the search for a region stops at the kind -1.
void SetRegion(int index, const ShortRect& bounds) {
  MenuRegion& region = aRecRoomMenuRegions[index];
  region.left = bounds.left;
  region.top = bounds.top;
  region.right = bounds.right;
  region.bottom = bounds.bottom;
}

// A view of the scene buffer or the screen with a rectangle of its own.
Viewport Clipped(const Viewport& view, const ShortRect& area) {
  // The copy still draws into the same picture and only its edges differ. AnimateBar uses this to
  // draw the whole bar at 0, 0 while repainting just one rectangle.
  Viewport clipped = view;
  clipped.left = std::max<int16_t>(area.left, 0);
  clipped.top = std::max<int16_t>(area.top, 0);
  clipped.right = std::min<int16_t>(area.right, kScreenWidth - 1);
  clipped.bottom = std::min<int16_t>(area.bottom, kScreenHeight - 1);
  return clipped;
}

void CopyAreaToScreen(const ShortRect& area) {
  Viewport from = Clipped(stSceneBuffer, area);
  Viewport to = Clipped(stRoomScreenViewport, area);
  CopyViewportContents(&from, &to);
}

void Present() {
  DIBslam();
  DIBslamReal();
}

// Draws formatted text character by character into the current context without showing the
// screen after each line; the caller presents the whole picture once.
void DrawQuietly(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  FormatTextTokens(DrawTextCharacter, format, arguments);
  va_end(arguments);
}

// The same through the context's buffer, whose "%P" draws it with the context's alignment. The
// formatter's own front end for this presented the screen at once, so each pass of the kill
// board showed the bare board under its title before the rows followed.
void DrawBufferedQuietly(const char* format, ...) {
  // The text gathers in the current context's buffer, so there has to be a context, and the buffer
  // is emptied first to keep the previous text out.
  if (pCurTextContext == nullptr) return;
  ResetStringBuilder(pCurTextContext);
  va_list arguments;
  va_start(arguments, format);
  FormatTextTokens(AppendTextCharacter, format, arguments);
  va_end(arguments);
}

// The next frame of a figure's list, the list restarted (a wingman) or a new one picked (the
// bartender) once it has ended.
int8_t StepFigure(BarFigure* figure, bool bartender) {
  // Returns the frame at nStep and moves past it. The -1 is noticed on the call after the last
  // frame, which then returns the first frame of the restarted or new list. The figure needs a
  // valid nList; the default -1 is kept away by AnimateBar, which passes over figures without a
  // shape.
  const int8_t* list = apRecRoomAnimations[figure->nList];
  if (list == nullptr) return 0;
  if (list[figure->nStep] == -1) {
    if (bartender) {
      const int32_t first = RandomInRange(0, 3);
      // The second draw is made only when the first one picks pouring, and pouring goes ahead only
      // if it gives 0. This makes the long pouring list rarer.
      const int32_t second = first == kPourDraw ? RandomInRange(0, 3) : 0;
      figure->nList = PickBartenderList(first, second);
      // The list has changed, so the pointer is fetched again before the frame is read from it.
      list = apRecRoomAnimations[figure->nList];
    }
    figure->nStep = 0;
  }
  return list[figure->nStep++];
}

// The bar's window onto space, a part of the scene buffer.
Viewport stBarWindowViewport = {};

// Pairs with free_constellation: Converse frees the star field before a scene and calls this again
// afterwards, and RecRoom frees it on leaving.
void StartBarWindow() {
  stBarWindowViewport = Clipped(stSceneBuffer, kWindow);
  init_constellation(0);
  InitializeConstellationField(&stBarWindowViewport, -1, 6);
}

// Who stands at the bar for this mission; fills the figures, regions and labels.
void PlaceFigures() {
  // Figures, regions and labels start empty, so a place skipped further down has no shape, cannot
  // be clicked and shows no name. Old shapes are not freed here; RecRoom has to have done so.
  for (BarFigure& figure : aBarFigures) figure = BarFigure{};
  for (int r = 0; r < 3; ++r) SetRegion(r, ShortRect{kUnreachable, kUnreachable, kUnreachable, kUnreachable});
  BarFigure& bartender = aBarFigures[0];
  bartender.pShape = LoadSceneShape(kBarFile, kBartenderSection);
  bartender.x = kBartenderX;
  bartender.y = kBartenderY;
  bartender.nList = kIdleList;
  SetRegion(0, FrameBounds(bartender.pShape, 0, kBartenderX, kBartenderY));

  const int32_t dataSet = nCampaignDataSet >= 0 && nCampaignDataSet < kCampaignDataSetCount
                              ? nCampaignDataSet
                              : 0;
  void* roster = FetchDiskPacketRetrying(asCampaignPilotFiles[dataSet], kBarRosterSection, 0);
  const auto* bytes = static_cast<const uint8_t*>(roster);
  // A roster that failed to load gets size 0, and ReadBarRosterEntry then answers nobody for both
  // places.
  const uint32_t size = roster != nullptr ? GetPacketByteSize(roster) : 0;
  for (int k = 0; k < 2; ++k) {
    aszRecRoomPilotLabels[k][0] = '\0';
    const int16_t c = ReadBarRosterEntry(bytes, size, stCampaignState.cSeries,
                                         stCampaignState.cMission, k);
    RLEShape* shape = nullptr;
    const char* callSign = nullptr;
    int16_t list = -1;
    if (c == kExtraFirst || c == kExtraSecond) {
      // The two extra pilots exist only in the second expansion; elsewhere their place stays
      // empty.
      if (!SecondExpansion()) continue;
      const int entry = c == kExtraFirst ? 5 : 2;
      callSign = aPilotEntriesList[entry].szCallSign;
      list = static_cast<int16_t>(entry);
      shape = LoadSceneShape(kSecondExpansionCharacterFile, c - 9);
    } else if (c >= 0 && c < kWingmanCount) {
      if (WingmanDead(c)) continue;
      // In the second expansion entries 2 and 5 of the live roster hold its own pilots, so an
      // ordinary wingman's call sign is taken from the starting records.
      callSign = SecondExpansion() ? aInitialPilotRecords[c].szCallSign
                                   : aPilotEntriesList[c].szCallSign;
      list = c;
      shape = LoadSceneShape(kBarFile, kFirstWingmanSection + c);
    } else {
      continue;
    }
    BarFigure& figure = aBarFigures[k + 1];
    figure.pShape = shape;
    figure.x = kPlaceX[k];
    figure.y = kPlaceY;
    figure.nList = list;
    SetRegion(k + 1, FrameBounds(shape, 0, figure.x, figure.y));
    // The buffer is zeroed and one byte longer than the copy, so the name is terminated even when
    // it fills its whole field.
    char name[kPilotNameSize + 1] = {};
    std::memcpy(name, callSign, kPilotNameSize);
    std::snprintf(aszRecRoomPilotLabels[k], kRecRoomLabelBytes,
                  SdlTranslateFormat("font0", "Talk to %s."), name);
  }
  if (roster != nullptr) ReleasePacketHandle(roster);
}

// Takes place 0 or 1; the bartender holds figure 0, hence the shift by one.
bool Stands(int place) { return aBarFigures[place + 1].pShape != nullptr; }

// What one visit keeps about the picture. bDrawn is false whenever the whole room has to be built
// again, as after a click; the two areas limit what an animation step repaints.
struct BarRoom {
  RLEShape* pBar = nullptr;
  int32_t nForegroundFrame = -1;
  ShortRect stBartenderArea = {};
  ShortRect stWingmenArea = {};
  bool bWingmen = false;
  bool bDrawn = false;
};

// Works from frame 0 of the figures, so it needs PlaceFigures first. The bartender's area also
// takes in the window, because the stars behind it move with him.
void ComputeAreas(BarRoom* room) {
  const BarFigure& bartender = aBarFigures[0];
  const ShortRect idle = FrameBounds(bartender.pShape, 0, bartender.x, bartender.y);
  UnionRectBounds(&room->stBartenderArea, &idle, &kWindow);
  room->bWingmen = false;
  for (int k = 0; k < 2; ++k) {
    if (!Stands(k)) continue;
    const BarFigure& figure = aBarFigures[k + 1];
    const ShortRect bounds = FrameBounds(figure.pShape, 0, figure.x, figure.y);
    if (room->bWingmen) {
      UnionRectBounds(&room->stWingmenArea, &room->stWingmenArea, &bounds);
    } else {
      // The first wingman's bounds are assigned, not joined: joining them with the empty start
      // rectangle would stretch the area to the corner at 0, 0.
      room->stWingmenArea = bounds;
    }
    room->bWingmen = true;
  }
}

// One animation step of the figures, and the room brought to the screen when it is not there.
void AnimateBar(BarRoom* room) {
  // The wingmen's background is restored once, before the loop. Doing it for each figure would
  // wipe the first wingman where the area covers both.
  if (room->bWingmen) {
    Viewport area = Clipped(stSceneBuffer, room->stWingmenArea);
    if (room->pBar != nullptr) DrawSpriteDefault(&area, 0, 0, room->pBar, 0);
  }
  for (int f = 0; f < 3; ++f) {
    BarFigure& figure = aBarFigures[f];
    if (figure.pShape == nullptr) continue;
    const int8_t frame = StepFigure(&figure, f == 0);
    if (f == 0) {
      UnionRectBounds(&room->stBartenderArea, &room->stBartenderArea, &kWindow);
      // The order matters: stars first, then the bar picture over them, which leaves them visible
      // in its window, then the bartender on top.
      DrawConstellationField();
      Viewport area = Clipped(stSceneBuffer, room->stBartenderArea);
      if (room->pBar != nullptr) DrawSpriteDefault(&area, 0, 0, room->pBar, 0);
      DrawSpriteDefault(&stSceneBuffer, figure.x, figure.y, figure.pShape, frame);
      // Until the room has been shown once, nothing is copied piece by piece; the whole buffer
      // goes out at the end of the first step.
      if (room->bDrawn) CopyAreaToScreen(room->stBartenderArea);
    } else {
      // Frame 0 is laid down as the base under the current frame, so the other frames can hold
      // just the parts that change.
      DrawSpriteDefault(&stSceneBuffer, figure.x, figure.y, figure.pShape, 0);
      DrawSpriteDefault(&stSceneBuffer, figure.x, figure.y, figure.pShape, frame);
    }
  }
  if (!room->bDrawn) {
    // The pan is used once: the flag is cleared, so later redraws of the room are plain copies.
    if (bPanRoomTransition) {
      bPanRoomTransition = 0;
      PanToScreen(&stSceneBuffer, &stRoomScreenViewport);
    } else {
      CopyViewportContents(&stSceneBuffer, &stRoomScreenViewport);
    }
    // Entered after the room's first showing; ClickRegion leaves the scope again before it acts.
    EnterAllocationScope();
    room->bDrawn = true;
  } else if (room->bWingmen) {
    CopyAreaToScreen(room->stWingmenArea);
  }
  // Copying the clean strip wipes the old label before the current one is drawn.
  CopyAreaToScreen(kLabelStrip);
  RefreshRoomMenuLabel();
  SetMultimediaTimerCallback(kAnimationStep);
}

// A bar conversation of region 0-2: the bar torn down, the scene played, the bar rebuilt.
void Converse(BarRoom* room, int16_t region) {
  free_constellation();
  FreeSceneShape(&room->pBar);
  // The scene plays in a band of 128 rows: buffer rows 0-127 go to screen rows 24-151. Both views
  // have to change together and are set back to full height below.
  stSceneBuffer.bottom = 127;
  stScreenView.top = 24;
  stScreenView.bottom = 151;
  InitializeConversationText();
  ClearViewport(&stModalSrcViewport, cBlackColour);
  pCurrentConversationBackdropShapePtr = LoadSceneShape(kBarFile, kConversationBackdropSection);
  SceneDirector(kSceneBar, astRecRoomScenes[region]);
  // An Escape that cut the conversation short must not carry over into the bar.
  bEscapePressedFlag = 0;
  SetEventManagerPump(PollMenuInputDevices);
  FreeSceneShape(&pCurrentConversationBackdropShapePtr);
  SetMultimediaTimerCallback(kRedrawDelay);
  stSceneBuffer.bottom = kScreenHeight - 1;
  stScreenView.top = 0;
  stScreenView.bottom = kScreenHeight - 1;
  StartBarWindow();
  room->pBar = LoadSceneShape(kBarFile, kBarSection);
  ClearViewport(&stModalSrcViewport, cBlackColour);
}

// Acts on a click of region (-1 none): the bar's result, or 0 to stay.
int16_t ClickRegion(BarRoom* room, int16_t region) {
  if (region < 0) return 0;
  LeaveAllocationScope();
  room->bDrawn = false;
  switch (region) {
    case 0:
    case 1:
    case 2:
      if (region == 0 || Stands(region - 1)) Converse(room, region);
      return 0;
    case 3:
      FlushInputEvents();
      // Keeps the board from reopening on a click that follows its closing too quickly. Closed at
      // tick 1000 with a scale of 30, it would open again from tick 1031. The unsigned difference
      // stays right when the tick counter wraps.
      if (static_cast<uint32_t>(nTickCount60Hz) - nChalkBoardClosedTick >
          static_cast<uint32_t>(nInputTickScale)) {
        ShowChalkBoard();
        ClearViewport(&stSceneBuffer, cBlackColour);
        nChalkBoardClosedTick = static_cast<uint32_t>(nTickCount60Hz);
      }
      return 0;
    case 4: return kRecRoomBarracks;
    case 5: return kRecRoomTrainingSimulator;
    default: return 0;
  }
}

// The region an input event clicks, -1 none (keys other than Enter and Space move the pointer).
int16_t RegionOfEvent(uint16_t type, const InputEventRecord& record) {
  if (type == kInputKeyDown || type == kInputKeyInX) {
    // The two key events carry their code in different places.
    const int32_t code = type == kInputKeyDown ? GetInputEventPayload(&record) : record.x;
    if (code == kEnterKey || code == kSpaceKey) {
      return FindMenuRegionAtPoint(stMouseCursorState.x, stMouseCursorState.y,
                                   aRecRoomMenuRegions);
    }
    MoveMenuPointerFromKeyboard(&record);
    return -1;
  }
  if (type == kInputButtonDown || type == kInputButtonLike) {
    return FindMenuRegionAtPoint(record.x, record.y, aRecRoomMenuRegions);
  }
  if (type == kInputPointerMoved) UpdateRoomMenuCursor();
  return -1;
}

// The rank and name of a board row, and what stands in its last columns.
void DrawChalkBoardRow(int position, int16_t y) {
  const int16_t entry = asChalkBoardPilotOrder[position];
  if (entry < 0 || entry >= kRosterSize) return;
  const PilotEntry& pilot = aPilotEntriesList[entry];
  char name[kPilotNameSize + 1] = {};
  std::memcpy(name, pilot.szName, kPilotNameSize);
  // Upper-casing works byte by byte, so Japanese names are left as they are.
  if (!SdlUsingTownsJapanese()) {
    for (char* c = name; *c != '\0'; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  }
  const char* rank = pilot.nRank >= 0 && pilot.nRank < kRankCount
                         ? SdlTranslateText("", apszPilotRankNames[pilot.nRank])
                         : "";
  DrawQuietly("%X%Y%s %s", 10, y, rank, name);
  bool kia = WingmanDead(entry);
  // In the second expansion the board lists the starting pilots for entries 2 and 5, so the
  // campaign's death marks do not apply to them: entry 2 reads KIA from series 3 on, entry 5 does
  // not.
  if (SecondExpansion() && (entry == kStandInEntries[0] || entry == kStandInEntries[1])) {
    kia = entry == kStandInEntries[0] && stCampaignState.cSeries >= kFirstKiaSeries;
  }
  if (kia) {
    DrawQuietly("%X%Y     %s", 230, y, SdlTranslateText("font3", "KIA"));
  } else {
    DrawQuietly("%X%Y%d%X%d", 230, y, pilot.nSorties, 280, pilot.nKills);
  }
}

// Only looks at the queue and takes nothing out, so ShowChalkBoard has to flush it afterwards.
bool BoardDismissed() {
  return IsInputEventQueued(kInputButtonLike) || IsInputEventQueued(kInputButtonDown) ||
         IsInputEventQueued(kInputKeyDown);
}

}  // namespace

// The index is the region's meaning: ClickRegion and the label table use the same numbers.
// PlaceFigures moves the first three to the figures on show, and the kind -1 at the end stops the
// search.
MenuRegion aRecRoomMenuRegions[kRecRoomRegionCount] = {
    {1, kUnreachable, kUnreachable, kUnreachable, kUnreachable},
    {1, kUnreachable, kUnreachable, kUnreachable, kUnreachable},
    {1, kUnreachable, kUnreachable, kUnreachable, kUnreachable},
    {1, 180, 50, 250, 75},
    {1, 275, 50, 319, 135},
    {1, 0, 100, 120, 190},
    {-1, 0, 0, 0, 0}};
const char* apszRecRoomMenuLabels[kRecRoomRegionCount - 1] = {};
char aszRecRoomPilotLabels[2][kRecRoomLabelBytes] = {};
// Slots 0-7 go by wingman number and 9-12 by PickBartenderList, so entries cannot be moved. For
// the empty slots 8 and 13 StepFigure returns frame 0.
const int8_t* const apRecRoomAnimations[kRecRoomAnimationCount] = {
    kKestor, kVargen, kDrumlok, kTundax,         kElvan,         kGalmoth,       kZektor,
    kDomrax, nullptr, kVortellinIdle, kVortellinGlass, kVortellinPour, kVortellinWipe, nullptr};
int16_t asChalkBoardPilotOrder[kRosterSize] = {0, 1, 2, 3, 4, 5, 6, 7, 8};

// The section holds four missions per series and two signed bytes per mission, one for each place.
// Series 2, mission 1, place 1 is byte ((2 - 1) * 4 + 1) * 2 + 1 = 11. Bad arguments and an offset
// past the end both give kBarRosterNobody.
int16_t ReadBarRosterEntry(const uint8_t* section, uint32_t size, int32_t series,
                           int32_t mission, int32_t place) {
  if (section == nullptr || series < 1 || mission < 0 || place < 0 || place > 1) {
    return kBarRosterNobody;
  }
  // Mended: the offset was taken from the campaign state without a look at the section's size.
  const int64_t at = ((int64_t{series} - 1) * 4 + mission) * 2 + place;
  if (at >= size) return kBarRosterNobody;
  return static_cast<int8_t>(section[at]);
}

// Draws 0, 1 and 3 give lists 9, 10 and 12. Draw 2 gives the pouring list 11 when second is 0,
// otherwise the glass list 10.
int16_t PickBartenderList(int32_t first, int32_t second) {
  if (first == kPourDraw && second != 0) return kGlassList;
  return static_cast<int16_t>(kIdleList + first);
}

void SortChalkBoardOrder(int16_t order[kRosterSize], const PilotEntry roster[kRosterSize]) {
  const auto key = [roster](int16_t entry) {
    const PilotEntry& pilot = roster[entry];
    // Kills decide and sorties only break ties, the fewer the better: 5 kills in 3 sorties score
    // 4997, 5 kills in 10 sorties 4990. This holds while sorties stay below 1000.
    return int32_t{pilot.nKills} * 1000 - pilot.nSorties;
  };
  for (int i = 0; i < kRosterSize; ++i) {
    for (int j = i; j < kRosterSize - 1; ++j) {
      if (key(order[j]) > key(order[i])) std::swap(order[i], order[j]);
    }
  }
}

// Runs its own loop until a key or click, then puts back the text context, the input mode and the
// roster entries it borrowed.
void ShowChalkBoard() {
  PilotEntry kept[2] = {};
  const bool standIns = SecondExpansion();
  // The starting pilots take entries 2 and 5 while the board is up. They go in before the sort, so
  // the order fits the scores shown, and the live entries come back at the end.
  if (standIns) {
    for (int s = 0; s < 2; ++s) {
      kept[s] = aPilotEntriesList[kStandInEntries[s]];
      aPilotEntriesList[kStandInEntries[s]] = aInitialPilotRecords[kStandInEntries[s]];
    }
  }
  SortChalkBoardOrder(asChalkBoardPilotOrder, aPilotEntriesList);
  RLEShape* board = LoadSceneShape(kBarFile, kChalkBoardSection);
  TextContext* const previous = pCurTextContext;
  const uint8_t previousMode = bInputModeState;
  bInputModeState = 1;
  TextContext context = {};
  context.pViewport = &stModalSrcViewport;
  SetTextContextBuffer(&context, szDefaultTxtBuf, sizeof szDefaultTxtBuf);
  context.cAlignment = kCentredAlignment;
  InitializeTextContextFromFont(&context, 3, cViewportClearColour, kTransparentBackground);
  const char* title = SdlTranslateText("font3", "CARRIER - ARDENT GALE");
  const char* pilotHeading = SdlTranslateText("font3", "PILOT");
  const char* scoreHeading = SdlTranslateText("font3", "SORTIES KILLS");
  for (bool seen = false; !seen;) {
    // Tested before drawing, so the board is drawn at least once, even with a key already waiting
    // or no window open.
    seen = BoardDismissed() || bMainWindowAlive == 0;
    if (board != nullptr) DrawSpriteDefault(&stModalSrcViewport, 0, 0, board, 0);
    DrawBufferedQuietly("%X%Y%s%P", 0, 10, title);
    DrawQuietly("%X%Y%s", 60, 24, pilotHeading);
    DrawQuietly("%X%Y%s", 185, 24, scoreHeading);
    for (int position = 0; position < kRosterSize; ++position) {
      // Nine rows, 16 pixels apart, from y 46 to y 174.
      DrawChalkBoardRow(position, static_cast<int16_t>(46 + 16 * position));
    }
    Present();
    PumpWindowMessages();
  }
  ReleaseTextFont(3);
  FreeSceneShape(&board);
  // The context lives on this function's stack, so the global pointer must not keep pointing at it
  // after the return.
  pCurTextContext = previous;
  ClearInputKeyStatePreservingModifiers();
  bInputModeState = previousMode;
  // The click or key that closed the board is still queued; left there, it would act on the bar
  // next.
  FlushInputEvents();
  if (standIns) {
    for (int s = 0; s < 2; ++s) aPilotEntriesList[kStandInEntries[s]] = kept[s];
  }
}

// Runs one visit: sets up labels, music, figures and views, then animates and polls input until a
// region gives a non-zero result, and finally frees what it loaded.
int16_t RecRoom() {
  apszRecRoomMenuLabels[0] = SdlTranslateText("font0", "Talk to VORTELLIN.");
  // Only the address is stored, so the names PlaceFigures writes into these buffers later still
  // show up.
  apszRecRoomMenuLabels[1] = aszRecRoomPilotLabels[0];
  apszRecRoomMenuLabels[2] = aszRecRoomPilotLabels[1];
  apszRecRoomMenuLabels[3] = SdlTranslateText("font0", "Check pilot scores");
  apszRecRoomMenuLabels[4] = SdlTranslateText("font0", "Enter barracks");
  apszRecRoomMenuLabels[5] = SdlTranslateText("font0", "Fly training mission");
  spacetrack(kBarMusicTrack, 2, 1);
  FlushInputEvents();
  LoadBriefingData(stCampaignState.cSeries, stCampaignState.cMission);
  PlaceFigures();

  BarRoom room;
  // The foreground frame depends on who stands there: 3 for both places, 2 for the first, 1 for
  // the second. With nobody it stays -1 and is not drawn.
  if (Stands(0) && Stands(1)) {
    room.nForegroundFrame = 3;
  } else if (Stands(0)) {
    room.nForegroundFrame = 2;
  } else if (Stands(1)) {
    room.nForegroundFrame = 1;
  }
  InitializeRoomViewports();
  StartBarWindow();
  // The count leaves out the closing -1 region, which has no label.
  InitializeRoomMenu(aRecRoomMenuRegions, apszRecRoomMenuLabels, kRecRoomRegionCount - 1,
                     &stRoomScreenViewport, szDefaultTxtBuf, sizeof szDefaultTxtBuf,
                     kCentredAlignment);
  room.pBar = LoadSceneShape(kBarFile, kBarSection);
  nMenuPointerSpeed = 1;
  stMouseCursorState.pViewport = &stRoomPointerScreenViewport;
  WarpMouseTo(160, 100);
  ComputeAreas(&room);

  int16_t result = 0;
  while (result == 0) {
    if (!room.bDrawn) {
      // Builds the background in the scene buffer only; AnimateBar adds the figures and brings the
      // picture to the screen.
      if (room.pBar != nullptr) DrawSpriteDefault(&stSceneBuffer, 0, 0, room.pBar, 0);
      if (room.pBar != nullptr && room.nForegroundFrame > 0) {
        DrawSpriteDefault(&stSceneBuffer, kForegroundX, kForegroundY, room.pBar,
                          room.nForegroundFrame);
      }
      SetMultimediaTimerCallback(0);
    }
    // Only the animation waits for its tick; input is polled on each pass, so clicks do not lag
    // behind the figures.
    if (IsFrameTickElapsed()) AnimateBar(&room);
    InputEventRecord record;
    const uint16_t type = PollInputEvent(&record, 255);
    result = ClickRegion(&room, RegionOfEvent(type, record));
    ShowMemoryStatusDebug();
    Present();
    // A closed window ends the program in the pump. Without any window (a run with no screen to
    // click on) nothing can be chosen here, and the player walks on to the barracks.
    if (result == 0 && bMainWindowAlive == 0) result = kRecRoomBarracks;
  }

  nMenuPointerSpeed = 2;
  // PlaceFigures overwrites these pointers on the next visit without freeing them, so the shapes
  // have to be released here.
  for (BarFigure& figure : aBarFigures) FreeSceneShape(&figure.pShape);
  free_constellation();
  FreeSceneShape(&room.pBar);
  ReleaseTextFont(0);
  ReleaseBriefingData();
  ClearViewport(&stModalSrcViewport, cBlackColour);
  free_viewport(&stSceneBuffer);
  bEscapePressedFlag = 0;
  StopMusic(0);
  return result;
}

// Clears the figures without freeing their shapes, so it belongs outside a visit, when RecRoom has
// already released them.
void ResetRecRoom() {
  for (int16_t i = 0; i < kRosterSize; ++i) asChalkBoardPilotOrder[i] = i;
  for (char* label : aszRecRoomPilotLabels) label[0] = '\0';
  for (BarFigure& figure : aBarFigures) figure = BarFigure{};
  nChalkBoardClosedTick = 0;
}
