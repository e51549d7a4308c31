// The training simulator's runs: the staged flight of a new campaign, the mission menu, the
// flights with their captions, and the score that enters the table.
#include "game/rooms/training_simulator.h"

#include <cstdio>
#include <utility>
#include <cstring>

#include "game/ai/autopilot.h"
#include "game/campaign/campaign_state.h"
#include "game/cockpit/cockpit.h"
#include "game/cockpit/vdu_modes.h"
#include "game/combat/damage.h"
#include "game/flight/camera.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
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
#include "game/render/modal_panel.h"
#include "game/render/palette_colours.h"
#include "game/render/projection.h"
#include "game/render/rle_shape.h"
#include "game/render/text_draw.h"
#include "game/rooms/text_input.h"
#include "game/runtime/event_manager.h"
#include "game/runtime/frame_timer.h"
#include "game/runtime/game_startup.h"
#include "game/runtime/random.h"
#include "game/scenes/formatted_text.h"
#include "game/scenes/scene_director.h"
#include "game/scenes/scripted_views.h"
#include "port/editions/translations.h"
#include "port/graphics/hires_hud.h"
#include "port/graphics/interpolation.h"
#include "port/input/event_pump.h"
#include "port/program_entry.h"

// Runs the simulator from the first look at the table to the last. RunTrainSim picks a mission,
// then repeats a cycle of clock, mission setup, opening caption and flight until the last mission
// is landed or a flight ends otherwise. While a flight runs, the globals below carry the clock,
// score and bonus between the flight and the score display. The final score then enters a table
// kept sorted highest first. The menu, table and name-entry screens share file-level viewports and
// text contexts, so they rebind a context before drawing and put pCurTextContext back when they
// finish.
int32_t nTrainSimActive = 0;
int16_t nTrainSimMission = 0;
int16_t nArcadeWave = 0;
// Held at a tenth of what the player reads, because the drawing code appends a literal "0": 4000
// here appears as 40000. Code that adds points has to use the stored scale.
int32_t nCurrentArcadeScore = 0;
int16_t nArcadeTimeRemaining = 0;
int16_t nArcadeBonusCountdown = 0;
int32_t nArcadeWaveBonusValue = 0;
HighScoreEntry aHighScoreEntriesArray[kHighScoreRows] = {};
// Indexed by name minus kHighScoreFirstRival, so name 9 is entry 0 and name 14 is entry 5. The
// array length comes from the same constants, so moving either bound means changing the list too.
const char* const apszBuiltInHighScoreNames[kHighScoreLastName - kHighScoreFirstRival + 1] = {
    "HAWKE", "VIPER", "ORBAN", "SKANE", "TALON", "RIVEN"};
// The horizontal middle is (48 + 272) / 2 = 160, the figure the rising title is centred on.
// AnimateTrainSimTitle also writes this rectangle's lower edge, 109, as a plain number, so the two
// have to change together.
const ShortRect stTrainSimPanelBounds = {48, 29, 272, 109};
const char* const szTrainSimTitle = "SQUADRON: TRAINSIM";
// Each entry is a kind followed by left, top, right and bottom. The rectangles are starting
// values: SelectTrainSimMission replaces them with the bounds of the loaded pictures, and an entry
// keeps its old rectangle if its picture fails to load. The order is the mission order, because
// the index found is used as the mission number.
MenuRegion aTrainSimMissionRegions[5] = {
    {1, 47, 29, 67, 49}, {1, 47, 89, 67, 109}, {1, 251, 29, 271, 49}, {1, 251, 89, 271, 109},
    {-1, 0, 0, 0, 0}};

namespace {

constexpr int16_t kEnemyPictureFirstFile = 31;
constexpr int16_t kEnemyPictureSection = 1;
constexpr int16_t kIntroFontFile = 9;
constexpr int16_t kIntroFontSection = 1;
constexpr int16_t kFireworkSection = 17;
constexpr int32_t kStagedScore = 4000;
constexpr int16_t kStagedMission = 2;
constexpr int16_t kStagedWave = 2;
constexpr int16_t kStagedTimeBefore = 100;
constexpr int16_t kStagedTimeAfter = 25;
constexpr int kShieldGenerator = 2;
constexpr int8_t kComponentDestroyed = 4;
constexpr int32_t kWaveMusicTrack = 20;
constexpr int32_t kGameOverTrack = 22;
constexpr int32_t kTableSixtieths = 720;
constexpr int32_t kTitleStepSixtieths = 3;
constexpr int32_t kEnterKey = 28;
constexpr int32_t kSpaceKey = 57;
// The corner of the panel each enemy picture goes to, by mission: top-left, bottom-left,
// top-right, bottom-right.
constexpr int32_t kEnemyCorners[kTrainSimMissionCount] = {0, 2, 1, 3};

TextContext stTrainSimTxtContext = {};
TextContext stTrainSimHighScoreTextContext = {};
Viewport stTrainSimPanelViewport = {};            // the title's own buffer
Viewport stTrainSimulatorHighScoreBufView = {};   // the table, panel-sized
Viewport stCurrentTrainSimTitleDisplayViewport = {};
Viewport stTrainSimHighScoreDisplayViewport = {};
// Loaded on first need by DrawCockpitPicture and kept until a screen frees it. FreeSceneShape gets
// the pointer's address, and the null test before loading relies on the pointer being null after a
// release.
RLEShape* pTrainSimCockpit = nullptr;

void Present() {
  DIBslam();
  DIBslamReal();
}

// Works on a by-value copy, so narrowing the edges to the panel leaves stModalSrcViewport at its
// full size for the cockpit picture.
Viewport PanelOnScreen() {
  Viewport panel = stModalSrcViewport;
  panel.left = stTrainSimPanelBounds.left;
  panel.top = stTrainSimPanelBounds.top;
  panel.right = stTrainSimPanelBounds.right;
  panel.bottom = stTrainSimPanelBounds.bottom;
  return panel;
}

void BindSimulatorContext(TextContext* context, Viewport* viewport) {
  *context = TextContext{};
  // The context keeps this pointer, so the viewport must outlive it; the callers pass file-level
  // or global viewports. The reset just above also drops alignment and cursor, which is why
  // callers set those after binding and not before.
  context->pViewport = viewport;
  SetTextContextBuffer(context, szDefaultTxtBuf, sizeof szDefaultTxtBuf);
  InitializeTextContextFromFont(context, 1, cDefaultTextColour, cBlackColour);
}

// The simulator cockpit's picture over a cleared screen.
void DrawCockpitPicture() {
  ClearViewport(&stModalSrcViewport, 0);
  if (pTrainSimCockpit == nullptr) pTrainSimCockpit = LoadSceneShape(kTrainSimCockpitFile, 0);
  if (pTrainSimCockpit != nullptr) DrawSpriteDefault(&stModalSrcViewport, 0, 0, pTrainSimCockpit, 0);
}

const char* Text(const char* text) { return SdlTranslateText("", text); }
// A translated printf format, kept only when it takes the English format's arguments.
const char* Format(const char* format) { return SdlTranslateFormat("", format); }

bool InTable(int16_t name) {
  for (const HighScoreEntry& row : aHighScoreEntriesArray) {
    if (row.cName == name) return true;
  }
  return false;
}

// Searches from the bottom row up, so if a name stood twice the lower row would win. A result of
// -1 means the name is not listed; callers test for it before using the row as an index.
int16_t RowOf(int16_t name) {
  for (int16_t row = kHighScoreRows - 1; row >= 0; --row) {
    if (aHighScoreEntriesArray[row].cName == name) return row;
  }
  return -1;
}

const char* NameOf(int8_t name) {
  // The call sign is built in one static buffer, so the result holds until the next call for a
  // pilot; the table drawing formats it at once. The extra byte guarantees a terminator even when
  // the stored call sign fills its whole field.
  static char callSign[kPilotNameSize + 1];
  if (name >= 0 && name <= kHighScorePlayer) {
    std::memcpy(callSign, aPilotEntriesList[name].szCallSign, kPilotNameSize);
    callSign[kPilotNameSize] = '\0';
    return callSign;
  }
  if (name >= kHighScoreFirstRival && name <= kHighScoreLastName) {
    return apszBuiltInHighScoreNames[name - kHighScoreFirstRival];
  }
  return "";
}

bool Escaped() { return bEscapePressedFlag != 0 || bMainWindowAlive == 0; }

// One pass of a caption: the world moves and, on drawn frames, the word is drawn over it.
bool CaptionFrame(const char* word, int32_t scale, bool drawWord) {
  Update_Kelvra();
  // The view is left alone while the frame skip counter is above 1. The result of the draw call
  // then decides whether the word and the copy to the screen follow, and it is returned so a
  // caller can tell a drawn pass from a skipped one.
  if (nFrameSkipCounter <= 1) clear_view_buffer();
  const bool drawn = Draw_Kelvra_Frame() != 0;
  if (drawn) {
    if (drawWord) {
      DrawCenteredScaledIntroText(word, nCurrentViewCenterPosX, nCurrentViewCenterPosY, scale);
    }
    dump_buffer_to_screen();
  }
  return drawn;
}

void StartCaption() {
  nFrameSkipCounter = 1;
  // An Escape left over from an earlier screen would otherwise end the caption before its first
  // pass. EndCaption clears the flag again, so the key that skipped a caption does not also act on
  // what follows.
  bEscapePressedFlag = 0;
  pIntroFont = LoadSceneShape(kIntroFontFile, kIntroFontSection);
}

void EndCaption() {
  FreeSceneShape(&pIntroFont);
  bEscapePressedFlag = 0;
}

// Draws the game formatter's text into the current context character by character.
void DrawTextHere(const char* text) {
  for (const char* c = text; *c != '\0'; ++c) DrawTextCharacter(static_cast<uint8_t>(*c));
}

// The staged flight of a new campaign: a crippled ship, the next wave and little time.
void StageOpeningFlight() {
  // Both shield sides lose their maximum as well as their current strength, so the zeroed charge
  // has no stored capacity above it.
  for (int side = 0; side < 2; ++side) {
    aasShipShield[kPlayerSlot][side] = 0;
    aasShipMaximumShieldTable[kPlayerSlot][side] = 0;
  }
  acPlayerComponentDamageList[kShieldGenerator] = kComponentDestroyed;
  nArcadeTimeRemaining = kStagedTimeBefore;
  nCurrentWave = kStagedWave;
  // The damage already taken is the low byte of the ship type's damage points plus one, so a type
  // with 40 points starts with 41.
  const int32_t points = GetObjectTypeField(aeObjectTypeList[kPlayerSlot], kOtDamagePoints);
  acShipDmg[kPlayerSlot] = static_cast<uint8_t>((points & 0xFF) + 1);
  set_up_next_wave();
  // Stored after set_up_next_wave, so the flight opens with 25 ticks whatever that call leaves in
  // the clock. The 100 above is just the value in force while the wave is being set up.
  nArcadeTimeRemaining = kStagedTimeAfter;
}

}  // namespace

// Later waves get more time: wave 0 has 2400 ticks and wave 3 has 3 * 400 + 2400 = 3600. A tick is
// one call of UpdateArcadeScoreDisplay with no bonus showing.
void FigureArcadeTime() { nArcadeTimeRemaining = static_cast<int16_t>(nArcadeWave * 400 + 2400); }

// Time left is weighted by the mission number plus one, so the same speed earns more in later
// missions. With wave 1, mission 2 and 1000 ticks left: (500 + 100 + 3000) * 2 + 1000 = 8200,
// which the caption shows as 82000. The result is stored for the caption and for
// AddArcadeWaveBonus; the score itself does not change here.
void GetArcadeBonus() {
  nArcadeWaveBonusValue = (nArcadeWave * 500 + nTrainSimMission * 50 +
                           nArcadeTimeRemaining * (nTrainSimMission + 1)) *
                              2 +
                          1000;
}

void ComputeArcadeWaveBonus() {
  // Must come first, because FigureArcadeTime overwrites the clock this reads. In the other order
  // a clear of wave 0 in mission 0 would earn 2400 * 2 + 1000 = 5800 however slowly it was flown.
  GetArcadeBonus();
  FigureArcadeTime();
}

void AddArcadeWaveBonus() { nCurrentArcadeScore += nArcadeWaveBonusValue; }

void DrawArcadeScorePanel(int32_t x, int32_t y) {
  char score[16];
  std::snprintf(score, sizeof score, "%ld", static_cast<long>(nCurrentArcadeScore));
  char line[96];
  std::snprintf(line, sizeof line, "%s", Text("Score: "));
  TextContext* context = pCurTextContext;
  if (context == nullptr) return;
  // The three parts sit at fixed columns from x, not after one another, so a growing score does
  // not push the clock along: with x at 10 the time starts at 140 and the last label at 200.
  DrawFormattedText("%X%Y%s%s0 %X%s%u %X%s", x, y, line, score, x + 130, Text("Time: "),
                    static_cast<uint16_t>(nArcadeTimeRemaining), x + 190, Text("1 UP"));
}

void DrawArcadeBonusCaption() {
  if (nArcadeBonusCountdown <= 0 || pCurTextContext == nullptr) return;
  char bonus[16];
  std::snprintf(bonus, sizeof bonus, "%ld", static_cast<long>(nArcadeWaveBonusValue));
  const Viewport& view = stSpaceBufferViewport;
  char text[128];
  // A current wave of -1 selects the mission text; other values select the wave text. Both numbers
  // are stored from zero, so wave 0 reads as "Wave 1 complete."
  if (nCurrentWave == -1) {
    std::snprintf(text, sizeof text, Format("Mission %d complete.\n\nBonus Points: %s0"),
                  nTrainSimMission + 1, bonus);
  } else {
    std::snprintf(text, sizeof text, Format("Wave %d complete.\n\nBonus Points: %s0"),
                  nArcadeWave + 1, bonus);
  }
  FormatTextBufferFromStart("%X%Y%s%P", view.left, (view.top + view.bottom) / 2 - 5, text);
}

// While no bonus shows, a call adds one stored point, read as ten, and takes one tick off the
// clock. A running bonus countdown freezes both, so reading the caption costs no time. The
// countdown is tested here but not reduced.
void UpdateArcadeScoreDisplay() {
  if (nTrainSimActive == 0) return;
  TextContext* const previous = pCurTextContext;
  pCurTextContext = &stHudMessageTextContext;
  DrawArcadeScorePanel(10, 10);
  if (nArcadeBonusCountdown <= 0) {
    ++nCurrentArcadeScore;
    --nArcadeTimeRemaining;
    // Running out of time ends the flight as a kill, the same state RunTrainSim stores ahead of
    // the game-over caption.
    if (nArcadeTimeRemaining <= 0) nArcadeState = kFlightKilled;
  } else {
    DrawArcadeBonusCaption();
  }
  pCurTextContext = previous;
}

int32_t ShowGetReadyScreen() {
  StartCaption();
  nCannedSceneMode = 1;
  force_view(kViewFront, 0);
  const char* word = SdlTranslateText("intro", "Get Ready");
  // Acts as the word's distance: the scale is 51200 / d, so 400 gives 128 and the floor of 100
  // gives 512. At 10 less a pass the word is full size from pass 30 and holds for the last ten.
  // The starting value of previous equals the first scale, so the first overlay step has no jump.
  int32_t d = 400;
  int32_t previous = 128;
  for (int32_t pass = 0; pass < 40 && !Escaped(); ++pass) {
    // Has to precede CaptionFrame, which advances the world; taken afterwards, the poses would
    // already be the new ones.
    SdlCaptureFlightPoses();
    const int32_t scale = 51200 / d;
    if (CaptionFrame(word, scale, true)) {
      SdlSetViewOverlayZoomText(word, nCurrentViewCenterPosX, nCurrentViewCenterPosY, previous,
                                scale);
      // Reached on drawn passes alone, and previous moves on with it. After a skipped pass the
      // next overlay therefore zooms from the scale last drawn, not from one that was never on
      // screen.
      SdlDeferFlightFrame(0);
      previous = scale;
    }
    Present();
    if (d > 100) d -= 10;
  }
  SdlResetFrameInterpolation();
  EndCaption();
  clear_view_buffer();
  nCannedSceneMode = 0;
  ResetSoundState();
  return 0;
}

int32_t ShowVictoryScreen() {
  StartCaption();
  InitializeFireworks();
  pFireworkShape = LoadSceneShape(kIntroFontFile, kFireworkSection);
  const char* word = SdlTranslateText("intro", "Victory");
  int32_t d = 500;
  // Starts as if every slot were empty, so a launch is possible before the first draw. After that
  // the count comes from TheEndFireWorks, which runs on drawn passes, so it can be slightly old
  // while frames are skipped.
  int32_t free = kFireworkCount;
  for (int32_t pass = 0; pass < 80 && !Escaped(); ++pass) {
    if (RandomInRange(0, 7) == 0 && free > 0) {
      LaunchFireworkInFreeSlot();
    }
    // Repeats the steps of CaptionFrame instead of calling it, because the fireworks have to go
    // between the world and the word. Drawn in this order, the word stays readable on top.
    Update_Kelvra();
    if (nFrameSkipCounter <= 1) clear_view_buffer();
    if (Draw_Kelvra_Frame()) {
      free = TheEndFireWorks(&stSpaceBufferViewport, kFireworkCount);
      DrawCenteredScaledIntroText(word, nCurrentViewCenterPosX, nCurrentViewCenterPosY, 51200 / d);
      dump_buffer_to_screen();
    }
    Present();
    if (d > 100) d -= 10;
  }
  FreeSceneShape(&pFireworkShape);
  EndCaption();
  return 0;
}

int32_t ShowGameOverScreen() {
  StartCaption();
  const int16_t explosion = Explosion(kPlayerSlot);
  // Without a valid explosion slot the camera is left where the flight had it, and the caption
  // still plays.
  if (IsObjectSlot(explosion)) {
    cViewObject = static_cast<uint8_t>(explosion);
    nCameraViewMode = kViewChase;
    asObjectCollisionRadius[kEyeSlot] = 100;
    FixedVector behind;
    // The negative factor turns the explosion's forward vector into an offset to its rear. That
    // offset is added to the explosion's position to place the eye and is also stored as the eye's
    // forward vector, so fix_objects_ijk runs once both axes are in place. The zeroed velocity
    // keeps the eye from drifting, and the stars are generated after the eye has been moved.
    ScaleFixedVector(&aShipFwdVec[explosion], -76800, &behind);
    AddFixedVectors(&aShipPositionsArray[explosion], &behind, &aShipPositionsArray[kEyeSlot]);
    aShipUpVector[kEyeSlot] = aShipUpVector[explosion];
    aShipFwdVec[kEyeSlot] = behind;
    fix_objects_ijk(kEyeSlot);
    zero_vector(&aShipVelocity[kEyeSlot]);
    set_eye_direction_and_position();
    generate_stars();
  }
  spacetrack(kGameOverTrack, 2, 0);
  const char* word = SdlTranslateText("intro", "Game Over");
  int32_t d = 700;
  for (int32_t pass = 0; pass < 80 && !Escaped(); ++pass) {
    // The word is held back for the first 21 passes so the explosion is seen alone, but d shrinks
    // meanwhile. The word therefore first appears at 51200 / 490 = 104, and it is full size from
    // pass 60.
    CaptionFrame(word, 51200 / d, pass >= 21);
    Present();
    if (d > 100) d -= 10;
  }
  StopMusicUnlessSuppressed();
  EndCaption();
  return 0;
}

void RunTrainSim() {
  nArcadeWave = 0;
  nTrainSimMission = 0;
  // Kept so that both ways out, the cancelled menu and the finished run, can put the input mode
  // back.
  const uint8_t previousMode = bInputModeState;
  bInputModeState = 1;
  SetEventManagerPump(PollMenuInputDevices);
  nCurrentArcadeScore = 0;
  nArcadeBonusCountdown = 0;
  cCurrentCockpitView = kTrainSimCockpit;
  // A new campaign skips the table and the menu and starts in the third mission with 4000 stored
  // points, as though a run were already under way.
  if (bCampaignStartupMode) {
    nCurrentArcadeScore = kStagedScore;
    nTrainSimMission = kStagedMission;
  } else {
    ShowTrainSimHighScores();
    int16_t chosen = -1;
    if (!SelectTrainSimMission(&chosen)) {
      nTrainSimActive = 0;
      bInputModeState = previousMode;
      bEscapePressedFlag = 0;
      return;
    }
    nTrainSimMission = chosen;
  }
  nCannedSceneMode = 0;
  nTrainSimActive = 1;
  for (int32_t track = kWaveMusicTrack; track <= kGameOverTrack; ++track) PreloadMusicTrackHook(track);
  ResetStringBuilder(&stHudMessageTextContext);
  // The flights use data set 0 in both places. The campaign's own values are restored after the
  // loop, and since no path returns from inside it, they cannot be left at 0.
  const int16_t savedStateDataSet = stCampaignState.nDataSet;
  const int16_t savedDataSet = nCampaignDataSet;
  stCampaignState.nDataSet = 0;
  nCampaignDataSet = 0;

  // Setting the mission to kTrainSimMissionCount is how a run ends, whether by landing the last
  // mission, by a failed setup or by a lost flight. The wave is 0 on entry and reset after a
  // landing, so a mission's clock starts at 2400 before any staging.
  while (nTrainSimMission < kTrainSimMissionCount) {
    nTrainSimActive = 1;
    FigureArcadeTime();
    // The mission reader has said on standard error why it cannot be flown; the run ends.
    if (init_mission(0, nTrainSimMission) != 0) {
      // The break is reached before SdlBeginHiResHudFlight, so no matching end call is owed for
      // this pass.
      nTrainSimMission = kTrainSimMissionCount;
      break;
    }
    SdlBeginHiResHudFlight();
    ShowGetReadyScreen();
    // Staging comes after the clock and mission setup, since FigureArcadeTime would otherwise
    // replace its 25 ticks with 2400.
    if (bCampaignStartupMode) StageOpeningFlight();
    InvalidateVduMode(0);
    InvalidateVduMode(1);
    Present();
    const int32_t queue = bKeyEventQueueEnabled;
    // The key event queue is switched on just for the flight and returns to its earlier setting
    // before the result is examined.
    bKeyEventQueueEnabled = 1;
    const int32_t result = RunSpaceFlight(nArcadeWave);
    bKeyEventQueueEnabled = queue;
    // Landing is the one result that carries the run forward. After mission 1, for example, the
    // wave returns to 0 and mission 2 follows with the score kept; after the last mission the
    // victory caption plays and the loop ends. Other results, including leaving the flight early,
    // lead to the game-over caption.
    if (result == kFlightLanded) {
      if (nTrainSimMission == kTrainSimMissionCount - 1) {
        ShowVictoryScreen();
      } else {
        nArcadeWave = 0;
      }
      ++nTrainSimMission;
    } else {
      nArcadeState = kFlightKilled;
      ShowGameOverScreen();
      nTrainSimMission = kTrainSimMissionCount;
    }
    SdlEndHiResHudFlight();
  }

  stCampaignState.nDataSet = savedStateDataSet;
  nCampaignDataSet = savedDataSet;
  free_all_slots();
  free_cockpit();
  free_Kelvra();
  for (int32_t track = kWaveMusicTrack; track <= kGameOverTrack; ++track) ReleaseMusicTrackHook(track);
  SetEventManagerPump(PollMenuInputDevices);
  // The score is entered after the flight's resources are released, and the table is then shown
  // again so the player sees the new standing.
  UpdateTrainSimHighScores(nCurrentArcadeScore);
  ShowTrainSimHighScores();
  FreeSceneShape(&pTrainSimCockpit);
  nTrainSimActive = 0;
  bInputModeState = previousMode;
  bEscapePressedFlag = 0;
}

int16_t SelectTrainSimMission(int16_t* out) {
  *out = -1;
  stCurrentTrainSimTitleDisplayViewport = PanelOnScreen();
  ClearViewport(&stCurrentTrainSimTitleDisplayViewport, cBlackColour);
  TextContext* const previous = pCurTextContext;
  BindSimulatorContext(&stTrainSimTxtContext, &stCurrentTrainSimTitleDisplayViewport);
  stTrainSimTxtContext.cAlignment = kCentredAlignment;
  FormatTextBufferFromStart("%X%Y%s%P", stTrainSimPanelBounds.left, stTrainSimPanelBounds.top + 30,
                            Text("SELECT\nENEMY"));
  RLEShape* pictures[kTrainSimMissionCount] = {};
  Viewport panel = PanelOnScreen();
  for (int m = 0; m < kTrainSimMissionCount; ++m) {
    pictures[m] = LoadSceneShape(kEnemyPictureFirstFile + m, kEnemyPictureSection);
    MenuRegion& region = aTrainSimMissionRegions[m];
    region.nKind = 1;
    // A missing picture leaves a blank corner, but its region stays in the list with the rectangle
    // it had, so the mission can still be chosen there.
    if (pictures[m] == nullptr) continue;
    ShortPoint hotSpot = {0, 0};
    AlignSpriteFrameToRectCorner(&stTrainSimPanelBounds, &hotSpot, kEnemyCorners[m], pictures[m], 0);
    ShortRect bounds = {region.left, region.top, region.right, region.bottom};
    GetShapeFrameBounds(&bounds, hotSpot.x, hotSpot.y, pictures[m], 0);
    region.left = bounds.left;
    region.top = bounds.top;
    region.right = bounds.right;
    region.bottom = bounds.bottom;
    // Frames 0 and 2 are drawn at the same hot spot, the second over the first. The clickable area
    // was measured from frame 0.
    DrawSpriteDefault(&panel, hotSpot.x, hotSpot.y, pictures[m], 0);
    DrawSpriteDefault(&panel, hotSpot.x, hotSpot.y, pictures[m], 2);
  }
  aTrainSimMissionRegions[kTrainSimMissionCount] = MenuRegion{-1, 0, 0, 0, 0};
  Viewport* const previousPointerView = stMouseCursorState.pViewport;
  stMouseCursorState.pViewport = &stCurrentTrainSimTitleDisplayViewport;
  SetEventManagerPump(PollMenuInputDevices);
  nMenuInputRepeatDelay = 6;
  WarpMouseTo(160, 100);
  EnterAllocationScope();
  const uint8_t previousMode = bInputModeState;
  bInputModeState = 1;
  int16_t chosen = -1;
  while (chosen == -1 && !Escaped()) {
    InputEventRecord record;
    const uint16_t type = PollInputEvent(&record, 255);
    if (type == kInputKeyDown || type == kInputKeyInX) {
      ClearInputKeyStatePreservingModifiers();
      // The two key events carry their code in different places: one in the event payload, the
      // other in the record's x. Enter and Space then act as a click at the pointer, and other
      // keys go to the pointer movement.
      const int32_t code = type == kInputKeyDown ? GetInputEventPayload(&record) : record.x;
      if (code == kEnterKey || code == kSpaceKey) {
        chosen = FindMenuRegionAtPoint(stMouseCursorState.x, stMouseCursorState.y,
                                       aTrainSimMissionRegions);
      } else {
        MoveMenuPointerFromKeyboard(&record);
      }
    } else if (type == kInputButtonDown) {
      chosen = FindMenuRegionAtPoint(record.x, record.y, aTrainSimMissionRegions);
    } else if (type == kInputPointerMoved) {
      UpdateTrainSimMenuCursor();
    }
    Present();
  }
  for (RLEShape*& picture : pictures) FreeSceneShape(&picture);
  bInputModeState = previousMode;
  SetEventManagerPump(nullptr);
  LeaveAllocationScope();
  stMouseCursorState.pViewport = previousPointerView;
  pCurTextContext = previous;
  // Escape or a closed window leaves chosen at -1, so out keeps the -1 stored at the start. This
  // test comes after the cleanup, so a cancelled menu also frees its pictures and restores the
  // pointer's viewport.
  if (chosen < 0) return 0;
  *out = chosen;
  return 1;
}

int16_t DisplayTrainSimHighScoreTable() {
  DrawFilledViewportRect(&stTrainSimHighScoreDisplayViewport, stTrainSimPanelBounds.left,
                         stTrainSimPanelBounds.top, stTrainSimPanelBounds.right,
                         stTrainSimPanelBounds.bottom, cBlackColour);
  CopyViewportContents(&stTrainSimulatorHighScoreBufView, &stTrainSimHighScoreDisplayViewport);
  // 720 sixtieths keep the table up for 12 seconds. Returning 1 lets the title follow, while 0 on
  // Escape or a closed window ends the caller's loop.
  SetMultimediaTimerCallback(kTableSixtieths);
  while (!IsFrameTickElapsed()) {
    Present();
    if (CheckEscaped() || bMainWindowAlive == 0) return 0;
  }
  return 1;
}

int16_t AnimateTrainSimTitle() {
  DrawFilledViewportRect(&stTrainSimHighScoreDisplayViewport, stTrainSimPanelBounds.left,
                         stTrainSimPanelBounds.top, stTrainSimPanelBounds.right,
                         stTrainSimPanelBounds.bottom, cBlackColour);
  Present();
  Viewport& title = stCurrentTrainSimTitleDisplayViewport;
  const int16_t h = GetFontLineHeight(stTrainSimTxtContext.pFont);
  // The window starts at the foot of the panel, h + 2 rows tall like the title's buffer, and
  // climbs one row every 3 sixtieths until it reaches the panel's top. With h at 8 it goes from 99
  // to 29 in 70 steps, about 3.5 seconds.
  title.top = static_cast<int16_t>(107 - h);
  title.bottom = 109;
  while (!CheckEscaped()) {
    if (bMainWindowAlive == 0) return 0;
    SetMultimediaTimerCallback(kTitleStepSixtieths);
    if (title.top <= stTrainSimPanelBounds.top) return 1;
    --title.top;
    --title.bottom;
    CopyViewportContents(&stTrainSimPanelViewport, &title);
    Present();
    while (!IsFrameTickElapsed()) {
      if (bMainWindowAlive == 0) return 0;
    }
  }
  return 0;
}

void ShowTrainSimHighScores() {
  SetEventManagerPump(PollJoystickButtonEvents);
  DrawCockpitPicture();
  TextContext* const previous = pCurTextContext;
  const char* title = Text(szTrainSimTitle);
  const char* heading = Text("HIGH SCORES");

  BindSimulatorContext(&stTrainSimTxtContext, &stModalSrcViewport);
  // Needs the font bound just above. The width is rounded down to a multiple of 8 and 8 is added
  // back for the buffer, so it stays wider than the text: 143 gives 136, and a buffer of 144
  // columns.
  const int32_t w = MeasureTextPixelWidthClamped(title) / 8 * 8;
  const int16_t h = GetFontLineHeight(stTrainSimTxtContext.pFont);
  stTrainSimPanelViewport = Viewport{};
  stTrainSimPanelViewport.right = static_cast<int16_t>(w + 8 - 1);
  stTrainSimPanelViewport.bottom = static_cast<int16_t>(h + 2 - 1);
  const bool titleBuffer = AllocateViewport(&stTrainSimPanelViewport, cBlackColour, 0) != 0;
  if (titleBuffer) {
    stTrainSimTxtContext.pViewport = &stTrainSimPanelViewport;
    stTrainSimTxtContext.cAlignment = 0;
    stTrainSimTxtContext.nCursorX = 0;
    // The text starts one row down in a buffer two rows taller than the font. The spare row at the
    // bottom covers the last row of the previous copy as the title moves up.
    stTrainSimTxtContext.nCursorY = 1;
    DrawTextHere(title);
  }
  stCurrentTrainSimTitleDisplayViewport = PanelOnScreen();
  ClearViewport(&stCurrentTrainSimTitleDisplayViewport, cBlackColour);
  // Centres the window on column 160: with w at 136 the left edge is 160 - 72 = 88 and the right
  // edge 232. The rows are set later by AnimateTrainSimTitle.
  stCurrentTrainSimTitleDisplayViewport.left = static_cast<int16_t>(160 - (w + 8) / 2);
  stCurrentTrainSimTitleDisplayViewport.right =
      static_cast<int16_t>(stCurrentTrainSimTitleDisplayViewport.left + w + 8);

  stTrainSimulatorHighScoreBufView = Viewport{};
  // The buffer takes the panel's screen coordinates instead of starting at 0, so the text
  // positions below can be written relative to the panel's bounds.
  stTrainSimulatorHighScoreBufView.left = stTrainSimPanelBounds.left;
  stTrainSimulatorHighScoreBufView.top = stTrainSimPanelBounds.top;
  stTrainSimulatorHighScoreBufView.right = stTrainSimPanelBounds.right;
  stTrainSimulatorHighScoreBufView.bottom = stTrainSimPanelBounds.bottom;
  const bool tableBuffer = AllocateViewport(&stTrainSimulatorHighScoreBufView, cBlackColour, 0) != 0;
  stTrainSimHighScoreDisplayViewport = PanelOnScreen();
  if (tableBuffer) {
    BindSimulatorContext(&stTrainSimHighScoreTextContext, &stTrainSimulatorHighScoreBufView);
    stTrainSimHighScoreTextContext.cAlignment = kCentredAlignment;
    FormatTextBufferFromStart("%X%Y%s%P", stTrainSimPanelBounds.left, stTrainSimPanelBounds.top + 1,
                              heading);
    stTrainSimHighScoreTextContext.cAlignment = 0;
    for (int i = 0; i < kHighScoreRows; ++i) {
      const HighScoreEntry& row = aHighScoreEntriesArray[i];
      if (row.cName == kHighScoreEmpty) continue;
      char score[16];
      std::snprintf(score, sizeof score, "%ld", static_cast<long>(row.nScore));
      // Rows are spaced by the font height plus 3, and the heading takes the first slot. With h at
      // 8 the first entry is at 29 + 1 + 11 = 41 and the sixth at 96, inside the panel's lower
      // edge of 109.
      const int16_t y = static_cast<int16_t>(stTrainSimPanelBounds.top + 1 + (i + 1) * (h + 3));
      stTrainSimHighScoreTextContext.nCursorX = static_cast<int16_t>(stTrainSimPanelBounds.left + 10);
      stTrainSimHighScoreTextContext.nCursorY = y;
      char line[64];
      std::snprintf(line, sizeof line, "%d. %s", i + 1, NameOf(row.cName));
      DrawTextHere(line);
      stTrainSimHighScoreTextContext.nCursorX = static_cast<int16_t>(stTrainSimPanelBounds.left + 150);
      std::snprintf(line, sizeof line, "%s0", score);
      DrawTextHere(line);
    }
  }
  pCurTextContext = &stTrainSimTxtContext;
  FlushInputEvents();
  Present();
  // Both parts return 1 to go on and 0 to stop. If either buffer could not be allocated the loop
  // is skipped, and the screen waits for a key instead.
  while (tableBuffer && titleBuffer) {
    if (!DisplayTrainSimHighScoreTable()) break;
    if (!AnimateTrainSimTitle()) break;
  }
  if (!tableBuffer || !titleBuffer) WaitForInputKey();
  free_viewport(&stTrainSimPanelViewport);
  free_viewport(&stTrainSimulatorHighScoreBufView);
  FreeSceneShape(&pTrainSimCockpit);
  pCurTextContext = previous;
}

void UpdateTrainSimHighScores(int32_t score) {
  int16_t row = RowOf(kHighScorePlayer);
  // The player may have been pushed off the table by another pilot. The bottom row is then the one
  // to beat, and it is also the row InsertTrainSimHighScore would replace.
  if (row < 0) row = kHighScoreRows - 1;
  int16_t place = -1;
  // The comparison is strict, so equalling the earlier score counts as no improvement: place stays
  // -1 and the consoling text is shown.
  if (aHighScoreEntriesArray[row].nScore < score) place = InsertTrainSimHighScore(kHighScorePlayer, score);
  // The opening of a campaign always goes to the name entry, whether or not the score entered the
  // table.
  if (bCampaignStartupMode) {
    EnterPilotNameAndCallsign();
    return;
  }
  TextContext* const previous = pCurTextContext;
  stCurrentTrainSimTitleDisplayViewport = PanelOnScreen();
  ClearViewport(&stCurrentTrainSimTitleDisplayViewport, cBlackColour);
  BindSimulatorContext(&stTrainSimTxtContext, &stCurrentTrainSimTitleDisplayViewport);
  stTrainSimTxtContext.cAlignment = kCentredAlignment;
  char text[192];
  if (place < 0) {
    std::snprintf(text, sizeof text,
                  Format("> SORRY <\n\nYOUR SCORE IS ONLY\n%ld0\n\nPLEASE PLAY AGAIN!"),
                  static_cast<long>(score));
  } else {
    std::snprintf(text, sizeof text,
                  Format("*******\nCONGRATULATIONS!\nYOU HAVE SCORE NUMBER\n>>>> %d <<<<\n*******"),
                  place + 1);
  }
  FormatTextBufferFromStart("%X%Y%s%P", stTrainSimPanelBounds.left, stTrainSimPanelBounds.top + 2,
                            text);
  Present();
  SetEventManagerPump(PollJoystickButtonEvents);
  WaitForInputKey();
  SetEventManagerPump(PollMenuInputDevices);
  pCurTextContext = previous;
}

void EnterPilotNameAndCallsign() {
  TextContext* const previous = pCurTextContext;
  DrawCockpitPicture();
  stCurrentTrainSimTitleDisplayViewport = PanelOnScreen();
  ClearViewport(&stCurrentTrainSimTitleDisplayViewport, cBlackColour);
  BindSimulatorContext(&stTrainSimTxtContext, &stCurrentTrainSimTitleDisplayViewport);
  stTrainSimTxtContext.cAlignment = kCentredAlignment;
  FormatTextBufferFromStart("%X%Y%s%P", stTrainSimPanelBounds.left, stTrainSimPanelBounds.top + 2,
                            Text("CONGRATULATIONS!\nYOU HAVE A TOP SCORE!\nPLEASE ENTER YOUR\nNAME AND CALLSIGN:\n"));
  Present();
  stTrainSimTxtContext.cAlignment = 0;
  PilotEntry& player = aPilotEntriesList[kPlayerRosterEntry];
  const auto enter = [](char* field, const char* start) {
    // Asks again until the input is accepted, starting from the default each time, so a refused
    // entry does not leave half a name behind. The closed-window test keeps the loop from trapping
    // a program that is shutting down. Clearing the field and copying one byte less than its size
    // keeps it terminated.
    do {
      std::memset(field, 0, kPilotNameSize);
      std::strncpy(field, start, kPilotNameSize - 1);
    } while (!ReadTextInput(field, kPilotNameSize - 1, kTextInputMixedCase) &&
             bMainWindowAlive != 0);
  };
  // The two lines are typed as one: keys that follow the surname's Enter go to the call sign.
  const ScopedTyping typing;
  stTrainSimTxtContext.nCursorX = static_cast<int16_t>(stTrainSimPanelBounds.left + 10);
  stTrainSimTxtContext.nCursorY = static_cast<int16_t>(stTrainSimTxtContext.nCursorY + 2);
  pCurTextContext = &stTrainSimTxtContext;
  DrawTextHere(Text("LAST NAME: "));
  enter(player.szName, "Varno");
  stTrainSimTxtContext.nCursorX = static_cast<int16_t>(stTrainSimPanelBounds.left + 10);
  stTrainSimTxtContext.nCursorY = static_cast<int16_t>(stTrainSimTxtContext.nCursorY + 10);
  pCurTextContext = &stTrainSimTxtContext;
  DrawTextHere(Text("CALLSIGN : "));
  enter(player.szCallSign, "Darvisco");
  if (nTarvexDevUnlock) {
    std::memset(player.szCallSign, 0, kPilotNameSize);
    std::strncpy(player.szCallSign, "CHEATER", kPilotNameSize - 1);
  }
  FreeSceneShape(&pTrainSimCockpit);
  pCurTextContext = previous;
}

int16_t InsertTrainSimHighScore(int16_t name, int32_t score) {
  // A listed name has its score overwritten, even by a lower one, so a pilot holds one row at
  // most. An unlisted name takes the bottom row whatever stood there, and callers make sure
  // beforehand that the new score is the better one.
  const int16_t listed = RowOf(name);
  if (listed >= 0) {
    aHighScoreEntriesArray[listed].nScore = score;
  } else {
    aHighScoreEntriesArray[kHighScoreRows - 1] = HighScoreEntry{static_cast<int8_t>(name), score};
  }
  // Exchanges rows until the scores fall from top to bottom. Other code depends on this order: row
  // 0 is read as the best score and the last row as the one to replace.
  for (int i = 0; i < kHighScoreRows - 1; ++i) {
    for (int j = i + 1; j < kHighScoreRows; ++j) {
      if (aHighScoreEntriesArray[i].nScore < aHighScoreEntriesArray[j].nScore) {
        std::swap(aHighScoreEntriesArray[i], aHighScoreEntriesArray[j]);
      }
    }
  }
  return RowOf(name);
}

void InitializeTrainSimHighScores() {
  // Each row lies 100 to 1600 below the one before, so the table is in order without sorting. Even
  // the lowest start, 10000 less five drops of 1600, leaves 2000, which is still above the
  // player's opening 0.
  int32_t s = 10000 + RandomBelowOrEqual(2000);
  for (int row = 0; row < kHighScoreRows - 1; ++row) {
    int8_t name;
    for (;;) {
      // Draws again for the player's own index or a name already placed above. Fourteen other
      // names compete for five rows, so a free one always remains.
      name = static_cast<int8_t>(RandomInRange(0, kHighScoreLastName));
      if (name == kHighScorePlayer) continue;
      bool taken = false;
      for (int earlier = 0; earlier < row; ++earlier) {
        taken = taken || aHighScoreEntriesArray[earlier].cName == name;
      }
      if (!taken) break;
    }
    s -= RandomBelowOrEqual(1500) + 100;
    aHighScoreEntriesArray[row] = HighScoreEntry{name, s};
  }
  aHighScoreEntriesArray[kHighScoreRows - 1] = HighScoreEntry{kHighScorePlayer, 0};
}

void AddRandomTrainSimHighScores() {
  int32_t m = 1;
  for (int draw = 0; draw < 3; ++draw) {
    int16_t b;
    for (;;) {
      b = static_cast<int16_t>(RandomInRange(0, kHighScoreLastName));
      if (b == kHighScorePlayer) continue;
      // Wingmen recorded as dead post no new scores, though a row they already hold is not removed
      // here. The next test favours pilots who are already listed: an unlisted one is drawn again
      // unless a second roll comes out at 20 or less.
      if (b < kWingmanCount && stCampaignState.anWingmanDeaths[b] != 0) continue;
      if (!InTable(b) && RandomBelow(100) > 20) continue;
      break;
    }
    // A listed pilot improves on their own score, while a newcomer starts from the score of a
    // random row. That is at least the bottom row's score, so with the 50 added below the newcomer
    // always beats the row being replaced.
    const int16_t c = InTable(b) ? RowOf(b) : static_cast<int16_t>(RandomInRange(0, kHighScoreRows - 1));
    const int32_t d = aHighScoreEntriesArray[c].nScore;
    const int32_t e = aHighScoreEntriesArray[0].nScore;
    while ((e - d + 2000) / m > 30000) m *= 2;
    // Scaling by m keeps the range within 30000 so the draw fits 16 bits. If the leader is 68000
    // ahead, 70000 is too large, m doubles to 4 and f becomes 17500. The gain is m * r + 50, so
    // the result can pass the leader by up to 2050. m is kept between draws and never shrinks,
    // which can only make later steps coarser.
    const int32_t f = (e - d + 2000) / m;
    const auto r = static_cast<int16_t>(RandomBelowOrEqual(f));
    InsertTrainSimHighScore(b, d + m * r + 50);
  }
}

void ResetTrainingSimulator() {
  nTrainSimActive = 0;
  nTrainSimMission = 0;
  nArcadeWave = 0;
  nCurrentArcadeScore = 0;
  nArcadeTimeRemaining = 0;
  nArcadeBonusCountdown = 0;
  nArcadeWaveBonusValue = 0;
  // Leaves the table empty rather than filled with rivals; InitializeTrainSimHighScores does the
  // filling. Until then the table screen skips these rows and shows just its heading.
  for (HighScoreEntry& row : aHighScoreEntriesArray) row = HighScoreEntry{kHighScoreEmpty, 0};
  FreeSceneShape(&pTrainSimCockpit);
}
