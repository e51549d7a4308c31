// The title sequence: the opening flight with its caption, logo and credits, and the menu.
#include "game/scenes/title.h"

#include "game/ai/autopilot.h"
#include "game/campaign/saved_games.h"
#include "game/combat/hazards.h"
#include "game/flight/camera.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/screen_services.h"
#include "game/flight/ship_shapes.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/input/input_queue.h"
#include "game/input/joystick_input.h"
#include "game/input/key_wait.h"
#include "game/input/mouse_cursor.h"
#include "game/music/music_scripts.h"
#include "game/music/wave_effects.h"
#include "game/render/frame_layer.h"
#include "game/render/palette_colours.h"
#include "game/render/projection.h"
#include "game/render/rle_shape.h"
#include "game/render/text_draw.h"
#include "game/render/viewport.h"
#include "game/runtime/debug_console.h"
#include "game/runtime/event_manager.h"
#include "game/runtime/game_startup.h"
#include "game/runtime/packet_load.h"
#include "game/scenes/scene_director.h"
#include "game/scenes/scene_world.h"
#include "game/scenes/scripted_views.h"
#include "port/editions/translations.h"
#include "port/graphics/interpolation.h"
#include "port/graphics/video.h"
#include "port/input/event_pump.h"
#include "port/program_entry.h"

// Plays the opening as a loop of timed passes until the player breaks in or the main window
// closes, then runs the title menu and returns the chosen value. Title_Sequence fixes the number
// of credit pages first, because OpeningPass reads it on each pass. A pass shows caption, plain
// flight, shrinking logo size, then credits at a second nav point, and PlayOpening sets the world
// back before the next pass. BuildTitleMenu fills the value and region tables, which the drawing,
// clicks and keys of RunTitleMenu all share, so it must run before any of them.
int32_t bIntroSecondaryScene = 0;
int32_t bIntroSceneResourcesActive = 1;
RLEShape* pTitleShape = nullptr;
int16_t nIntroCreditCount = kTitleCredits;
// The pages name the teams that made the game; the intro font has letters, "." and "," only.
// clang-format off
const char* const apszIntroCredits[kTitleCreditPages] = {
    "Original concept\nand game design",
    "Flight engine\nand space combat",
    "Scenes, briefings\nand campaign flow",
    "Ship art, cockpits\nand the briefing room",
    "Talking heads\nand animation",
    "Music and\nsound effects",
    "Mission design\nand campaign writing",
    "Quality assurance\nand play testing",
    "Production\nand project leads",
    "Documentation\nand packaging",
    "With thanks to\nevery pilot who flew",
    "Windows release\nengineering",
    "Streamed music\nand the mixer",
    "Voice and sound\nconversion",
    "Release testing\nand compatibility",
    "Windows release\nproduction",
    "Windows release\nart and packaging",
    "Windows release\nsupport",
    "And thanks to\nthe original team",
};
// clang-format on
PacketResourceDescriptor aIntroResourceDescriptors[] = {{nullptr, 0, 0}};
int16_t asTitleMenuValues[kTitleMenuEntries] = {0, -1, -1, -1};
// Only the first entry needs the end marker here: a search that stops at kind -1 finds an empty
// list until BuildTitleMenu has run.
MenuRegion aTitleMenuRegions[kTitleMenuEntries + 1] = {{-1, 0, 0, 0, 0}};

namespace {

constexpr const char* kCaption = "In the distant future,\nmankind is locked in a deadly war...";
constexpr int32_t kIntroResourceBudget = 4096000;
constexpr int16_t kLogoSection = 0;
constexpr int16_t kFontSection = 1;
constexpr int16_t kMenuSection = 4;
constexpr int16_t kSecondExpansionMenuFile = 75;
constexpr int32_t kTitleMusicTrack = 23;
constexpr int32_t kCaptionFrames = 25;
constexpr int32_t kFlightFrames = 110;
constexpr int32_t kLogoFrames = 100;
constexpr int32_t kLogoStartSize = 200;
constexpr int32_t kLogoStep = 4;
// The size drops by 4 while it is at least 17, so from 200 it takes 46 steps to reach 16 and then
// stays there for the other 54 of the 100 logo frames.
constexpr int32_t kLogoLastStep = 17;
constexpr int32_t kLogoSmallest = 11;
constexpr int32_t kCreditFrames = 70;
constexpr int32_t kBetweenCreditFrames = 40;
constexpr int32_t kClosingFrames = 150;
constexpr int32_t kEyeCruise = 38400;
constexpr int16_t kMenuX = 49;
constexpr int16_t kMenuY[kTitleMenuEntries] = {48, 91, 134, 177};
// These match the PC keyboard's scan codes, not character codes, so they can't be compared with
// letters.
constexpr int32_t kEnterKey = 28;
constexpr int32_t kSpaceKey = 57;
constexpr int32_t kContinueKey = 46;  // C
constexpr int32_t kNewGameKey = 31;   // S
constexpr int32_t kJoystickKey = 36;  // J
constexpr int32_t kOpeningTypeFrom = 43;
constexpr int32_t kOpeningTypeTo = 44;

// One frame of the opening: the world moves, and when the frame is drawn the caption or credit
// goes over it (null: plain flight). True when the player clicked or pressed a key.
bool OpeningFrame(const char* text) {
  // The poses are captured before the world moves, so this must stay ahead of Update_Kelvra.
  SdlCaptureFlightPoses();
  if (text == nullptr) {
    Update_Kelvra();
    if (RenderSpaceViewFrame()) {
      SdlDeferFlightFrame(0);
      DIBslam();
      DIBslamReal();
    }
  } else {
    Update_Kelvra();
    if (Draw_Kelvra_Frame()) {
      // The text goes into the space buffer after the scene is drawn and before the buffer is
      // dumped; drawn any earlier, it would be covered by the scene.
      print_subtitle(&stSpaceBufferViewport, 0, text);
      dump_buffer_to_screen();
      SdlSetViewOverlaySubtitle(cViewportClearColour, text);
      SdlDeferFlightFrame(0);
      DIBslam();
      DIBslamReal();
      intro_drawbackgroundships();
    }
  }
  // Input is checked even when no frame was drawn. A closed window counts as input, since
  // otherwise the opening would loop with nobody able to end it.
  return CheckEscaped() != 0 || bMainWindowAlive == 0;
}

// Hands the overlay both the size last drawn and the new one. The previous size changes only when
// a frame is really drawn, so after a skipped frame the step still starts from what was last on
// the screen. The result means the same as that of OpeningFrame.
bool LogoFrame(int32_t size, int32_t* previous) {
  SdlCaptureFlightPoses();
  Update_Kelvra();
  if (Draw_Kelvra_Frame()) {
    DrawTitleLogo(size, nCurrentViewCenterPosY - 6);
    dump_buffer_to_screen();
    SdlSetViewOverlayLogo(*previous, size, nCurrentViewCenterPosY - 6);
    SdlDeferFlightFrame(0);
    DIBslam();
    DIBslamReal();
    clear_view_buffer();
    *previous = size;
  }
  return CheckEscaped() != 0 || bMainWindowAlive == 0;
}

// One pass of the opening: true when the player ended it.
bool OpeningPass() {
  const char* caption = SdlTranslateText("intro", kCaption);
  for (int32_t f = 0; f < kCaptionFrames; ++f) {
    if (OpeningFrame(caption)) return true;
  }
  clear_view_buffer();
  for (int32_t f = 0; f < kFlightFrames; ++f) {
    if (OpeningFrame(nullptr)) return true;
  }
  int32_t size = kLogoStartSize;
  int32_t previous = size;
  for (int32_t f = 0; f < kLogoFrames; ++f) {
    if (LogoFrame(size, &previous)) return true;
    if (size >= kLogoLastStep) size -= kLogoStep;
  }
  FreeSceneShape(&pTitleShape);
  // The eye gets a velocity along its own forward vector, so it flies straight ahead through the
  // credits.
  ScaleFixedVector(&aShipFwdVec[kEyeSlot], kEyeCruise, &aShipVelocity[kEyeSlot]);
  set_up_action_sphere(kTitleCreditsNavPoint);
  // Stays 1 to the end of the pass; PlayOpening clears it before the next pass and again when the
  // opening is over.
  bIntroSecondaryScene = 1;
  anObjPitchRot[kPlayerSlot] = 0;
  anObjectYawRotation[kPlayerSlot] = 0;
  anObjectRollRotationList[kPlayerSlot] = 0;
  start_hazard_field(0);
  bool pending = false;
  for (int16_t credit = 0; credit < nIntroCreditCount; ++credit) {
    const char* text = SdlTranslateText("intro", apszIntroCredits[credit]);
    for (int32_t f = 0; f < kCreditFrames; ++f) {
      if (OpeningFrame(text)) return true;
    }
    // Input between two credits ends the opening once the next credit has been shown.
    if (pending) return true;
    // Input here only cuts the gap short: a key on the 10th plain frame drops the other 30 and
    // goes on to the next credit. While that credit is shown, further input ends the opening at
    // once.
    for (int32_t f = 0; f < kBetweenCreditFrames && !pending; ++f) pending = OpeningFrame(nullptr);
    // After the last credit there is no next one to wait for, so input in its gap ends the opening
    // here instead of running on into the closing flight.
    if (pending && credit + 1 == nIntroCreditCount) return true;
  }
  for (int32_t f = 0; f < kClosingFrames; ++f) {
    if (OpeningFrame(nullptr)) return true;
  }
  return false;
}

void PlayOpening() {
  SetEventManagerPump(PollJoystickButtonEvents);
  bIntroSceneResourcesActive = 0;
  InstallSceneWorld();
  init_Kelvra_objects(0);
  nCannedSceneMode = 2;
  pIntroFont = LoadSceneShape(kTitleFile, kFontSection);
  LoadPacketResourceList(aIntroResourceDescriptors, 0, kIntroResourceBudget);
  SetObjectTypeShape(kOpeningTypeTo, GetObjectTypeShape(kOpeningTypeFrom));
  // Input left over from before the opening is dropped, or an old key press could end the first
  // pass on its first frame.
  ClearInputKeyState();
  FlushInputEvents();
  bEscapePressedFlag = 0;
  for (bool ended = false; !ended;) {
    PumpWindowMessages();
    // A finished pass leaves the ships and hazards of the credits behind, and the logo already
    // freed, so each pass clears the scene, returns to the title's nav point and loads the logo
    // again.
    ClearSceneShipStatus(kFirstSceneMissionShip, kLastSceneMissionShip);
    remove_all_hazards();
    bIntroSecondaryScene = 0;
    set_up_action_sphere(kTitleNavPoint);
    FreeSceneShape(&pTitleShape);
    pTitleShape = LoadSceneShape(kTitleFile, kLogoSection);
    spacetrack(kTitleMusicTrack, 2, 0);
    initialize_scripted_view(asTitleViewScript);
    nFrameSkipCounter = 1;
    ended = OpeningPass();
  }
  SdlResetFrameInterpolation();
  StopMusic(0);
  ResetSoundState();
  FreeSceneShape(&pIntroFont);
  FreeSceneShape(&pTitleShape);
  FreeShapeSet(aIntroResourceDescriptors, 0);
  SetObjectTypeShape(kOpeningTypeTo, GetObjectTypeShape(kOpeningTypeFrom));
  free_all_slots();
  free_Kelvra();
  bIntroSecondaryScene = 0;
  nCannedSceneMode = 0;
  end_scripted_view();
  bIntroSceneResourcesActive = 1;
}

// The value of the entry chosen by region, or -1 for none.
int16_t Chosen(int16_t region) {
  if (region < 0 || region >= kTitleMenuEntries) return -1;
  return asTitleMenuValues[region];
}

// The last entry of that value, or -1.
int16_t EntryOfValue(int16_t value) {
  int16_t entry = -1;
  for (int16_t e = 0; e < kTitleMenuEntries; ++e) {
    if (asTitleMenuValues[e] == value) entry = e;
  }
  return entry;
}

int16_t RegionUnderPointer() {
  return FindMenuRegionAtPoint(stMouseCursorState.x, stMouseCursorState.y, aTitleMenuRegions);
}

int16_t RunTitleMenu() {
  bEscapePressedFlag = 0;
  RLEShape* menu = nLaunchCampaign == 2 ? LoadSceneShape(kSecondExpansionMenuFile, 0)
                                        : LoadSceneShape(kTitleFile, kMenuSection);
  BuildTitleMenu(menu);
  ClearViewport(&stScreenView, cBlackColour);
  for (int e = 0; e < kTitleMenuEntries && aTitleMenuRegions[e].nKind != -1; ++e) {
    const int32_t frame = e == 0 ? (nLaunchCampaign == 1 ? 2 : 0) : 1;
    if (menu != nullptr) DrawSpriteDefault(&stScreenView, kMenuX, kMenuY[e], menu, frame);
  }
  DIBslam();
  DIBslamReal();
  stMouseCursorState.pViewport = &stScreenView;
  // The menu takes the pump the rooms use, which moves the pointer with the joystick: with the
  // opening's button pump a joystick could only click where the pointer stood.
  SetEventManagerPump(PollMenuInputDevices);
  nMenuInputRepeatDelay = 6;
  WarpMouseTo(160, 100);
  EnterAllocationScope();
  // The input mode and the key queue setting are saved and put back after the loop, so a new way
  // out of this function must restore both as well.
  const uint8_t previousMode = bInputModeState;
  bInputModeState = 1;
  const int32_t previousQueue = bKeyEventQueueEnabled;
  bKeyEventQueueEnabled = 0;

  int16_t chosen = -1;
  while (chosen == -1) {
    SetMouseCursorShape(pMouseCursorResource, RegionUnderPointer() >= 0 ? 1 : 0);
    InputEventRecord record;
    const uint16_t type = PollInputEvent(&record, 255);
    int16_t region = -1;
    if (type == kInputButtonDown) {
      // A click is tested at the position stored in its event, not at the pointer's present place,
      // which may have moved since.
      region = FindMenuRegionAtPoint(record.x, record.y, aTitleMenuRegions);
    } else if (type == kInputKeyDown || type == kInputKeyInX) {
      ClearInputKeyStatePreservingModifiers();
      // The two key events carry their code in different places: a key down in its payload, the
      // other in the x field.
      const int32_t code = type == kInputKeyDown ? GetInputEventPayload(&record) : record.x;
      if (code == kEnterKey || code == kSpaceKey) {
        region = RegionUnderPointer();
      } else if (code == kContinueKey) {
        region = EntryOfValue(kTitleContinue);
      } else if (code == kNewGameKey) {
        region = EntryOfValue(kTitleNewCampaign);
      } else if (code == kJoystickKey) {
        CalibrateJoystickInteractive();
      } else {
        // Every other key, whatever its code, may move the pointer.
        MoveMenuPointerFromKeyboard(&record);
      }
    }
    chosen = Chosen(region);
    DIBslam();
    DIBslamReal();
  }

  bKeyEventQueueEnabled = previousQueue;
  dwDebugOverlayKey = 0;
  dwDebugOverlayKeyLatch = 0;
  FreeSceneShape(&menu);
  SetEventManagerPump(nullptr);
  LeaveAllocationScope();
  bInputModeState = previousMode;
  // The screen is cleared and shown while the palette is black, and only then is the palette
  // restored; in another order the menu would flash up again.
  FadeViewportPaletteToColour(&stScreenView, cBlackColour);
  ClearViewport(&stScreenView, cBlackColour);
  DIBslam();
  DIBslamReal();
  RestoreGamePalette();
  return chosen;
}

}  // namespace

void BuildTitleMenu(RLEShape* menu) {
  asTitleMenuValues[0] = kTitleNewCampaign;
  asTitleMenuValues[1] = AnySavedGames() ? kTitleContinue : -1;
  asTitleMenuValues[2] = -1;
  asTitleMenuValues[3] = -1;
  bool ended = false;
  // The first absent entry ends the list, and later ones get no region even if they have a value,
  // so values must be filled without gaps. With no saved games the values are 0, -1, -1, -1 and
  // only region 0 gets kind 1.
  for (int e = 0; e < kTitleMenuEntries; ++e) {
    MenuRegion& region = aTitleMenuRegions[e];
    region = MenuRegion{-1, 0, 0, 0, 0};
    if (ended || asTitleMenuValues[e] == -1) {
      ended = true;
      continue;
    }
    region.nKind = 1;
    // The same frame choice is made in RunTitleMenu when it draws; change both together, or the
    // clickable region won't fit the picture.
    const int32_t frame = e == 0 ? (nLaunchCampaign == 1 ? 2 : 0) : 1;
    // Without a menu picture the region stays a single point at the entry's position, and the keys
    // can still choose it.
    ShortRect bounds{kMenuX, kMenuY[e], kMenuX, kMenuY[e]};
    if (menu != nullptr) GetShapeFrameBounds(&bounds, kMenuX, kMenuY[e], menu, frame);
    region.left = bounds.left;
    region.top = bounds.top;
    region.right = bounds.right;
    region.bottom = bounds.bottom;
  }
  // The extra slot ends the list even when all four entries are in use.
  aTitleMenuRegions[kTitleMenuEntries] = MenuRegion{-1, 0, 0, 0, 0};
}

void DrawTitleLogo(int32_t size, int32_t y) {
  if (size < kLogoSmallest || pTitleShape == nullptr) return;
  // The scale grows as the size falls: size 200 gives 20 and size 16 gives 256. The lower limit
  // above also keeps a size of zero out of this division.
  const int32_t scale = 4096 / size;
  const int32_t centre = kScreenWidth / 2;
  ShortRect middle{0, 0, 0, 0};
  GetTransformedShapeBounds(&stSpaceBufferViewport, centre, y, pTitleShape, 1, 0, scale, 0,
                            &middle);
  // The side parts are placed by the scaled bounds of the middle part, so the three stay joined at
  // every size.
  const int32_t xs[3] = {middle.left - 1, centre, middle.right};
  for (int32_t frame = 0; frame < 3; ++frame) {
    // The sprite is drawn directly only when the recorder doesn't take it, so each part is handled
    // once.
    if (!SdlRecordSpaceSprite(&stSpaceBufferViewport, pTitleShape, frame, 0, scale, kFlipNone,
                              xs[frame], y)) {
      DrawSpriteScaled(&stSpaceBufferViewport, xs[frame], y, pTitleShape, frame, 0, scale,
                       kFlipNone);
    }
  }
}

int16_t Title_Sequence() {
  nIntroCreditCount = bShowMazrukaiYornCredits ? kTitleCreditPages : kTitleCredits;
  // An escape flag already set on entry skips straight to the menu. It must be tested before
  // RunTitleMenu, which clears it.
  if (bEscapePressedFlag == 0) PlayOpening();
  return RunTitleMenu();
}

void ResetTitle() {
  bIntroSecondaryScene = 0;
  bIntroSceneResourcesActive = 1;
  FreeSceneShape(&pTitleShape);
  nIntroCreditCount = kTitleCredits;
  for (int16_t& value : asTitleMenuValues) value = -1;
  aTitleMenuRegions[0] = MenuRegion{-1, 0, 0, 0, 0};
}
