// The barracks: the bunks and their labels, the room's animation, saving and loading with
// their questions, the medal case, the poster, the pilot transfer and the way out.
#include "game/rooms/barracks.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "game/campaign/campaign_state.h"
#include "game/campaign/game_entry.h"
#include "game/campaign/saved_games.h"
#include "game/flight/mission_data.h"
#include "game/flight/player_controls.h"
#include "game/flight/screen_services.h"
#include "game/input/input_queue.h"
#include "game/input/joystick_input.h"
#include "game/input/key_wait.h"
#include "game/input/mouse_cursor.h"
#include "game/music/music_scripts.h"
#include "game/music/wave_effects.h"
#include "game/render/frame_layer.h"
#include "game/render/modal_panel.h"
#include "game/render/palette_colours.h"
#include "game/render/rle_shape.h"
#include "game/rooms/text_input.h"
#include "game/runtime/disk_prompt.h"
#include "game/runtime/event_manager.h"
#include "game/runtime/frame_timer.h"
#include "game/runtime/game_exit.h"
#include "game/runtime/random.h"
#include "game/scenes/scene_director.h"
#include "game/scenes/scene_shots.h"
#include "port/autosave.h"
#include "port/editions/translations.h"
#include "port/expansion_rules.h"
#include "port/input/event_pump.h"
#include "port/program_entry.h"

namespace {

constexpr int16_t kBarracksFile = 5;
constexpr int16_t kBarracksSection = 12;
constexpr int16_t kPosterFile = 75;
constexpr int16_t kPosterSection = 1;
constexpr int32_t kBarracksMusicTrack = 35;
constexpr int32_t kAnimationStep = 2;
constexpr int32_t kDripEffect = 35;
constexpr int16_t kReservedSlot = kAutosaveSlot;
constexpr int32_t kLabelBytes = 96;
constexpr int32_t kReportBytes = 256;
// Transfer labels are cut to this many characters before they are copied into the longer label
// buffers.
constexpr int32_t kLongestTransferLabel = 83;
constexpr int16_t kSaveNameLongest = 16;
constexpr int32_t kEscapeKey = 1;
constexpr int32_t kEnterKey = 28;
constexpr int32_t kSpaceKey = 57;
constexpr int32_t kJoystickKey = 36;  // J
constexpr int32_t kYesKey = 'Y';
constexpr int32_t kLowerYesKey = 'y';
constexpr int kSecondExpansion = 2;
// Frames of the barracks shape.
constexpr int32_t kRoomFrame = 0;
constexpr int32_t kLightOccupied = 9;
constexpr int32_t kLightEmpty = 10;
constexpr int32_t kBlinkDark = 11;
constexpr int32_t kBlinkBrightest = 24;
constexpr int32_t kOverlayLights = 25;
constexpr int32_t kLampOff = 26;
constexpr int32_t kFirstDropFrame = 27;
constexpr int32_t kDripSource = 35;
constexpr int32_t kOverlayDrip = 36;
constexpr int32_t kFirstSplashFrame = 37;
constexpr int32_t kLampOn = 49;
constexpr int32_t kLabelStripFrame = 50;
// The x and y of the sleeping figure for each bunk. Bunk k, counted from 1, uses entry k - 1 and
// frame k of the barracks shape.
constexpr int16_t kSleepingPilot[kBunkCount][2] = {{109, 86}, {170, 86}, {98, 95},  {173, 95},
                                                   {78, 110}, {176, 110}, {42, 136}, {183, 136}};
constexpr int16_t kDripStart = -5;
constexpr int16_t kDripFloor = 116;
constexpr int16_t kDripPause = 20;

constexpr const char* kSaveThisCampaign = "Save this campaign  ";

RLEShape* pBarracksShape = nullptr;
// Two labels a bunk, indexed by menu region: 2 x slot for the awaken half, the next one for the
// save half. The menu's label table keeps pointers into these buffers, so they must last as long
// as the table.
char aszBunkLabels[2 * kBunkCount][kLabelBytes];
// The names read by GetBunkInfo, from which the labels are built.
char aszBunkSaveNames[kBunkCount][kSaveNameSize];
const char* apszKeptLabels[4] = {};
// The tick at which the medal case or the poster was last closed; the two views share it.
uint32_t nMedalCaseClosedTick = 0;

// State 1 means a pilot is being chosen for transfer. ClickRegion leaves the room once the state
// has become 2.
bool TransferMode() { return nPilotTransferState == 1; }

int32_t TransferTarget() { return nPilotTransferCampaign; }

void Present() {
  DIBslam();
  DIBslamReal();
}

const char* Text(const char* text) { return SdlTranslateText("font0", text); }
// A translated printf format, kept only when it takes the English format's arguments: a user's
// catalog must not make a label read arguments that were never passed.
const char* Format(const char* format) { return SdlTranslateFormat("font0", format); }

// A yes or no question in a font-0 panel: yes only for Y; no when the panel cannot be shown.
int AskYesNo(const char* question) {
  LeaveAllocationScope();
  int yes = 0;
  if (ShowModalTextPanel(0, "%s", question)) {
    const int key = WaitForStreamInputKey();
    ReleaseModalTextPanel();
    yes = key == kYesKey || key == kLowerYesKey ? 1 : 0;
  }
  EnterAllocationScope();
  return yes;
}

// A message panel in the font that waits for a key or click.
void ShowAndWait(int32_t font, const char* message) {
  if (!ShowModalTextPanel(font, "%s", message)) return;
  FlushInputEvents();
  WaitForInputKey();
  ReleaseModalTextPanel();
}

// A panel that reports a failure (font 1, as the game's message box) waits for a key pressed or a
// click after it appears. The message box waited on the key-wait console's flag, which every
// key release sets, so the release of the Enter or Y that led to the failure dismissed it within
// a frame and a failed save looked like a saved one.
void ReportFailure(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ReportFailure(const char* format, ...) {
  char text[kReportBytes];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  if (!ShowModalTextPanel(1, "%s", text)) return;
  FlushInputEvents();
  WaitForInputKey();
  ReleaseModalTextPanel();
}

void ShowSlotReserved() { ShowAndWait(1, SdlTranslateText("", "Slot 8 is reserved for autosave.")); }

// Without a loaded shape nothing is drawn, so the room and its menu still run when the picture is
// not there.
void DrawOnScreen(int32_t frame, int32_t x, int32_t y) {
  if (pBarracksShape != nullptr) DrawSpriteDefault(&stRoomScreenViewport, x, y, pBarracksShape, frame);
}

// Bunks count from 1 here: odd ones use the left column of lights, even ones the right.
int16_t BunkX(int k, int16_t odd, int16_t even) { return k % 2 == 1 ? odd : even; }
// The two bunks of a pair share a row and the pairs are 5 pixels apart: bunks 1 and 2 get first,
// bunks 7 and 8 get first + 15.
int16_t BunkRow(int k, int16_t first) { return static_cast<int16_t>(first + 5 * ((k - 1) / 2)); }

// The room with its sleeping pilots and bunk lights into the scene buffer, then to the screen.
void DrawBarracksBunks() {
  if (pBarracksShape != nullptr) {
    DrawSpriteDefault(&stSceneBuffer, 0, 0, pBarracksShape, kRoomFrame);
    for (int k = 1; k <= kBunkCount; ++k) {
      const bool occupied = stBarracksAnimation.aBunks[k - 1].bOccupied != 0;
      if (occupied) {
        DrawSpriteDefault(&stSceneBuffer, kSleepingPilot[k - 1][0], kSleepingPilot[k - 1][1],
                          pBarracksShape, k);
      }
      DrawSpriteDefault(&stSceneBuffer, BunkX(k, 143, 174), BunkRow(k, 167), pBarracksShape,
                        occupied ? kLightOccupied : kLightEmpty);
    }
  }
  CopyViewportContents(&stSceneBuffer, &stRoomScreenViewport);
}

// The overlays, one animation step and the label.
void AnimationStep() {
  DrawOnScreen(kOverlayLights, 147, 167);
  DrawOnScreen(kOverlayDrip, 304, 144);
  AnimateBarracks(nTickCount60Hz);
  RefreshRoomMenuLabel();
}

// The order matters: GetBunkInfo sets the occupied flags that DrawBarracksBunks reads for the
// pilots and lights.
void RefreshAndRedraw() {
  GetBunkInfo();
  DrawBarracksBunks();
}

// The text is copied because the caller passes a local buffer, while the menu goes on using the
// pointer after the call.
void SetBunkLabel(int region, const char* text) {
  std::snprintf(aszBunkLabels[region], kLabelBytes, "%s", text);
  apszBarracksMenuLabels[region] = aszBunkLabels[region];
}

// DefaultSaveNameFromLabel later takes the name back out of this label, between the first blank
// and the full stop, so the wording here and the parsing there must agree.
void SetAwakenBarracksMenuLabel(int slot) {
  std::snprintf(aszBunkLabels[2 * slot], kLabelBytes, Format("Awaken %s."), aszBunkSaveNames[slot]);
  apszBarracksMenuLabels[2 * slot] = aszBunkLabels[2 * slot];
}

// Sets both labels of a bunk. A transfer gives the halves the same text, the autosave slot offers
// no saving, and on an ordinary empty bunk both halves offer to save.
void SetBunkMenuLabel(int slot, bool occupied) {
  const int awaken = 2 * slot;
  const int save = awaken + 1;
  if (TransferMode()) {
    char label[kLongestTransferLabel + 1];
    if (occupied) {
      std::snprintf(label, sizeof label,
                    Text(TransferTarget() == kSecondExpansion ? "Transfer %s to DW2."
                                                              : "Transfer %s to DW1."),
                    aszBunkSaveNames[slot]);
    } else {
      std::snprintf(label, sizeof label, "%s",
                    Text(TransferTarget() == kSecondExpansion ? "No ZV1 or DW1 pilot here."
                                                              : "No ZV1 pilot here."));
    }
    SetBunkLabel(awaken, label);
    SetBunkLabel(save, label);
    return;
  }
  if (slot == kReservedSlot) {
    if (occupied) {
      SetAwakenBarracksMenuLabel(slot);
    } else {
      apszBarracksMenuLabels[awaken] = Text("Autosave (empty)");
    }
    apszBarracksMenuLabels[save] = Text("Reserved for autosave");
    return;
  }
  if (occupied) {
    SetAwakenBarracksMenuLabel(slot);
  } else {
    apszBarracksMenuLabels[awaken] = Text(kSaveThisCampaign);
  }
  apszBarracksMenuLabels[save] = Text(kSaveThisCampaign);
}

// Two regions belong to each bunk, so region 5 is slot 2 and, being odd, its save half. Each way
// out enters the allocation scope again, which the room's loop expects.
void HandleBarracksBunkSelection(int16_t region) {
  const int slot = region / 2;
  const bool awakenHalf = region % 2 == 0;
  LeaveAllocationScope();
  if (TransferMode()) {
    static SaveGameRecord record;
    // Only a pilot from an earlier data set than the target can be transferred: for target 2, sets
    // 0 and 1 qualify. A click on any other bunk does nothing.
    if (LoadGame(slot, &record) && record.stState.nDataSet < TransferTarget()) {
      char question[kLabelBytes];
      std::snprintf(question, sizeof question,
                    Text(TransferTarget() == kSecondExpansion ? "Transfer %s to DW2? (Y/N)"
                                                              : "Transfer %s to DW1? (Y/N)"),
                    record.szName);
      if (ShowModalTextPanel(0, "%s", question)) {
        const int key = WaitForStreamInputKey();
        ReleaseModalTextPanel();
        if (key == kYesKey || key == kLowerYesKey) SdlTransferPilot(slot, TransferTarget());
      }
    }
    EnterAllocationScope();
    return;
  }
  const bool occupied = stBarracksAnimation.aBunks[slot].bOccupied != 0;
  // The one thing allowed on the autosave slot is awakening a save that is there.
  if (slot == kReservedSlot && (!awakenHalf || !occupied)) {
    ShowSlotReserved();
    EnterAllocationScope();
    return;
  }
  // An occupied bunk loads from its awaken half and asks before replacing from its save half. An
  // empty bunk goes to the name prompt from either half.
  if (occupied && awakenHalf) {
    if (ConfirmAwakenAfterBadData(slot)) LoadGameFromSlot(slot);
  } else if (occupied && !ConfirmReplaceFaultyData(slot)) {
    // Nothing is saved; the bunks are refreshed all the same.
  } else {
    SaveGameWithNamePrompt(slot);
  }
  // This runs after a refusal or a failure too, so flags, names and labels follow what the slots
  // now hold.
  RefreshAndRedraw();
  EnterAllocationScope();
}

// Unsigned subtraction keeps the interval right when the tick counter wraps. More than
// nInputTickScale ticks must have passed, so a click right after closing a view does not open one
// again.
bool ViewAllowedAgain() {
  return static_cast<uint32_t>(nTickCount60Hz) - nMedalCaseClosedTick >
         static_cast<uint32_t>(nInputTickScale);
}

void ShowMedalCase() {
  if (!bCampaignActive) {
    WarnLoadGameFirst();
    return;
  }
  LoadMissionData(stCampaignState.cSeries, stCampaignState.cMission);
  FlushInputEvents();
  if (!ViewAllowedAgain()) return;
  LeaveAllocationScope();
  ClearViewport(&stModalSrcViewport, cBlackColour);
  // The medal view works on 128 rows: buffer rows 0 to 127 match screen rows 24 to 151. The full
  // 200 rows are put back before DrawBarracksBunks, which would otherwise copy a cut room.
  stSceneBuffer.bottom = 127;
  stScreenView.top = 24;
  stScreenView.bottom = 151;
  ViewMedals();
  nMedalCaseClosedTick = static_cast<uint32_t>(nTickCount60Hz);
  stScreenView.top = 0;
  stScreenView.bottom = kScreenHeight - 1;
  stSceneBuffer.bottom = kScreenHeight - 1;
  ClearViewport(&stModalSrcViewport, cBlackColour);
  DrawBarracksBunks();
  EnterAllocationScope();
  // DrawBarracksBunks paints the room without its overlays, so one step is drawn at once instead
  // of waiting for the next tick.
  AnimationStep();
}

// Unlike the medal case, the poster needs no active campaign. If its shape cannot be loaded, the
// cleared black view waits for the key all the same.
void ShowPoster() {
  FlushInputEvents();
  if (!ViewAllowedAgain()) return;
  LeaveAllocationScope();
  ClearViewport(&stModalSrcViewport, cBlackColour);
  RLEShape* poster = LoadSceneShape(kPosterFile, kPosterSection);
  if (poster != nullptr) DrawSpriteDefault(&stModalSrcViewport, 0, 0, poster, 0);
  FreeSceneShape(&poster);
  Present();
  WaitForInputKey();
  ClearViewport(&stModalSrcViewport, cBlackColour);
  DrawBarracksBunks();
  EnterAllocationScope();
  AnimationStep();
  nMedalCaseClosedTick = static_cast<uint32_t>(nTickCount60Hz);
}

// Acts on a click of region (-1 none): the room's result, or 0 to stay.
int16_t ClickRegion(int16_t region) {
  if (region < 0) return 0;
  // The regions below 2 x kBunkCount are the bunk halves. Staying or leaving then depends on the
  // transfer state that the selection may have changed.
  if (region < 2 * kBunkCount) {
    HandleBarracksBunkSelection(region);
    return nPilotTransferState == 2 ? kBarracksToMission : 0;
  }
  // During a transfer the four ordinary exits carry the label "Back to title", and this makes them
  // act on it.
  if (TransferMode() && region <= kBarracksMedalRegion) return kBarracksBackToTitle;
  switch (region) {
    case kBarracksHangarRegion:
    case kBarracksBarRegion:
      if (bCampaignActive) return region == kBarracksHangarRegion ? kBarracksToMission : kBarracksToBar;
      WarnLoadGameFirst();
      return 0;
    case kBarracksQuitRegion:
      if (ConfirmQuitZerovane()) {
        EMShutDown();
        QuitSquadron(SdlTranslateText("", "You step out of the airlock and into..."));
      }
      return 0;
    case kBarracksMedalRegion: ShowMedalCase(); return 0;
    case kBarracksPosterRegion: ShowPoster(); return 0;
    default: return 0;
  }
}

}  // namespace

// Each entry is a kind and an inclusive rectangle: left, top, right, bottom. Bunk halves come
// first, awaken before save: bunk 1 has x 137 to 149 for awaken and 110 to 136 for save. The order
// must match the region constants and the label table. Kind -1 marks an entry not in use, and
// BarracksScreen gives it to the poster when there is none.
MenuRegion aBarracksMenuRegions[kBarracksRegionCount] = {
    {1, 137, 88, 149, 94},   {1, 110, 88, 136, 94},   {1, 172, 88, 184, 94},
    {1, 185, 88, 210, 94},   {1, 133, 98, 146, 107},  {1, 100, 98, 132, 107},
    {1, 174, 98, 189, 107},  {1, 190, 98, 220, 107},  {1, 124, 114, 142, 128},
    {1, 81, 114, 123, 128},  {1, 178, 114, 197, 128}, {1, 198, 114, 238, 128},
    {1, 109, 141, 135, 164}, {1, 50, 141, 108, 164},  {1, 185, 141, 213, 164},
    {1, 214, 141, 268, 164}, {1, 288, 39, 311, 85},   {1, 9, 33, 39, 95},
    {1, 218, 37, 248, 78},   {1, 86, 44, 181, 78},    {1, 70, 44, 85, 68},
    {-1, 0, 0, 0, 0}};
const char* apszBarracksMenuLabels[kBarracksLabelCount] = {};
BarracksAnimation stBarracksAnimation = {};

// Recovers the save name from a menu label: "Awaken ACE." gives "ACE". The save label, a null
// label and one without a blank give an empty name. Copying stops at the first full stop or when
// out is full, and out is ended with a zero in every case.
void DefaultSaveNameFromLabel(const char* label, char out[kSaveNameSize]) {
  out[0] = '\0';
  if (label == nullptr || std::strcmp(label, Text(kSaveThisCampaign)) == 0) return;
  const char* blank = std::strchr(label, ' ');
  if (blank == nullptr) return;
  size_t length = 0;
  for (const char* c = blank + 1; *c != '\0' && *c != '.' && length < kSaveNameSize - 1; ++c) {
    out[length++] = *c;
  }
  out[length] = '\0';
}

// Reads every slot again and rebuilds flags, names and labels from it. The shown label is cleared
// first, since the buffers behind the labels are about to be rewritten.
void GetBunkInfo() {
  ClearRoomMenuLabel();
  for (int slot = 0; slot < kBunkCount; ++slot) {
    static SaveGameRecord record;
    int occupied = LoadGame(slot, &record);
    std::memcpy(aszBunkSaveNames[slot], record.szName, kSaveNameSize);
    // The last byte is forced to zero, so a name that fills its field in the saved record still
    // ends.
    aszBunkSaveNames[slot][kSaveNameSize - 1] = '\0';
    // For a transfer, a pilot already at or past the target set counts as absent, so the bunk is
    // drawn empty and labelled as having no pilot.
    if (TransferMode() && record.stState.nDataSet >= TransferTarget()) occupied = 0;
    stBarracksAnimation.aBunks[slot].bOccupied = static_cast<int16_t>(occupied);
    SetBunkMenuLabel(slot, occupied != 0);
  }
}

// Random phases and periods keep the bunk lights from blinking in step. The first drop falls after
// the full pause: 20 twentieths, or one second.
void InitializeBarracksAnimation() {
  BarracksAnimation& a = stBarracksAnimation;
  for (BunkState& bunk : a.aBunks) {
    bunk.nPhase = static_cast<int16_t>(RandomInRange(0, 13));
    bunk.nPeriod = static_cast<int16_t>(RandomInRange(13, 25));
    bunk.nLastStep = 0;
  }
  a.nDripCountdown = kDripPause;
  a.nDropHeight = kNoDrop;
  a.nDropSpeed = 0;
  a.nSplashFrame = kNoSplash;
  a.nFlickerCountdown = 0;
  a.bLampOn = 1;
  a.nLastTwentieth = 0;
  a.pszLabelSeen = nullptr;
}

// Takes the running 60 Hz count. Lights and the falling drop move when their own divided count
// changes, however often this is called, while the splash and the lamp flicker advance once a
// call.
void AnimateBarracks(int32_t sixtieths) {
  BarracksAnimation& a = stBarracksAnimation;
  // Five light steps a second.
  const int32_t step = sixtieths / 12;
  for (int k = 1; k <= kBunkCount; ++k) {
    BunkState& bunk = a.aBunks[k - 1];
    int32_t frame = kBlinkDark;
    if (bunk.bOccupied) {
      if (step != bunk.nLastStep) {
        // The phase restarts when the step is a multiple of the bunk's period; the zero test
        // guards the division. With period 15 a blink repeats every three seconds.
        bunk.nPhase = bunk.nPeriod != 0 && step % bunk.nPeriod == 0
                          ? 0
                          : static_cast<int16_t>(bunk.nPhase + 1);
        bunk.nLastStep = step;
      }
      // Phases 0 to 12 run down from frame 24 to frame 12, and later phases hold frame 24 until
      // the restart.
      frame = bunk.nPhase <= 12 ? kBlinkBrightest - bunk.nPhase : kBlinkBrightest;
    }
    DrawOnScreen(frame, BunkX(k, 148, 162), BunkRow(k, 166));
  }
  // The value is only compared for a change, so narrowing it to 16 bits does no harm when it
  // wraps.
  const int16_t twentieth = static_cast<int16_t>(sixtieths / 3);
  if (twentieth != a.nLastTwentieth) {
    a.nLastTwentieth = twentieth;
    // The countdown runs on below zero while a drop falls, so no second drop starts until the
    // floor sets it again.
    --a.nDripCountdown;
    bool move = a.nDropHeight != kNoDrop;
    if (a.nDripCountdown == 0) {
      a.nDropHeight = kDripStart;
      a.nDropSpeed = 3;
      move = true;
    }
    if (move) {
      // The speed grows by one a move: from -5 the drop goes to -2, 2, 7, 13 and on to 112, and
      // the fourteenth move reaches 128, past the floor at 116. The height is then reset before
      // drawing, so the drop is not shown below the floor.
      a.nDropHeight += a.nDropSpeed;
      ++a.nDropSpeed;
      if (a.nDropHeight >= kDripFloor) {
        a.nDropHeight = kNoDrop;
        a.nSplashFrame = kFirstSplashFrame;
        a.nDripCountdown = kDripPause;
        PlaySfxWaveFileByNumber(kDripEffect, -1, 0);
      }
    }
  }
  if (a.nDropHeight != kNoDrop) {
    // The drop's frame changes every 40 rows: heights up to 39 use frame 27, 40 to 79 frame 28,
    // and those above frame 29.
    DrawOnScreen(kFirstDropFrame + a.nDropHeight / 40, 298, a.nDropHeight);
    DrawOnScreen(kDripSource, 305, 46);
  }
  if (a.nSplashFrame != kNoSplash) {
    DrawOnScreen(a.nSplashFrame, 298, 139);
    // One splash frame a call, until the count arrives at kNoSplash, which ends the splash.
    ++a.nSplashFrame;
  }
  // While the countdown runs the lamp toggles on each call. Its last call picks the resting state,
  // lit about nine times in ten. Otherwise each call has a small chance of starting a new flicker
  // of at least two calls.
  if (a.nFlickerCountdown > 0) {
    a.bLampOn = static_cast<int16_t>(!a.bLampOn);
    if (--a.nFlickerCountdown == 0) a.bLampOn = RandomInRange(0, 100) < 90 ? 1 : 0;
  } else if (RandomInRange(0, 70) == 0) {
    a.nFlickerCountdown = static_cast<int16_t>(2 + RandomInRange(0, 15));
  }
  DrawOnScreen(a.bLampOn ? kLampOn : kLampOff, 45, 0);
  // Labels are compared by pointer, not by text. The strip is drawn when another label is shown,
  // before AnimationStep refreshes the label on top of it.
  if (stCurrentRoomMenu.pszShownLabel != a.pszLabelSeen) {
    a.pszLabelSeen = stCurrentRoomMenu.pszShownLabel;
    DrawOnScreen(kLabelStripFrame, 319, 199);
  }
}

int ConfirmQuitZerovane() { return AskYesNo(Text("Quit Zerovane? (Y/N)")); }

// A slot that cannot be read is reported first, and the question is put all the same. The caller
// loads the slot only on a yes.
int ConfirmAwakenAfterBadData(int slot) {
  static SaveGameRecord record;
  if (!LoadGame(slot, &record)) ReportFailure("%s", SdlTranslateText("", "Error: data may be bad."));
  char question[kLabelBytes];
  std::snprintf(question, sizeof question, Format("Awaken %s? (Y/N)"), record.szName);
  return AskYesNo(question);
}

// Without an active campaign there is nothing to save, so the answer is 0 after a warning. A slot
// that cannot be read may still be replaced; the question then names it as faulty.
int ConfirmReplaceFaultyData(int slot) {
  if (!bCampaignActive) {
    WarnLoadGameFirst();
    return 0;
  }
  static SaveGameRecord record;
  const char* name = LoadGame(slot, &record) ? record.szName : "FAULTY DATA";
  char question[kLabelBytes];
  std::snprintf(question, sizeof question, Format("Replace %s? (Y/N)"), name);
  return AskYesNo(question);
}

void WarnLoadGameFirst() {
  if (!ShowModalTextPanel(0, "%s", Text("Load a game first."))) return;
  // The first flush keeps the click or key that led here from closing the panel at once; the
  // second keeps leftover input from acting on the room.
  FlushInputEvents();
  WaitForInputKey();
  FlushInputEvents();
  ReleaseModalTextPanel();
}

// Answers 1 when the slot was loaded and applied, and 0 otherwise. When the panel cannot be shown,
// the slot is not even read.
int LoadGameFromSlot(int slot) {
  LeaveAllocationScope();
  if (!ShowModalTextPanel(0, "%s", Text("Loading Game..."))) {
    EnterAllocationScope();
    return 0;
  }
  static SaveGameRecord record;
  const int usable = LoadGame(slot, &record);
  if (usable) {
    // The record is applied first, then its data set selects the campaign file. The campaign
    // counts as active only after both, and a failed load leaves all of this untouched.
    ApplySaveGameRecord(&record);
    nCampaignDataSet = record.stState.nDataSet;
    nQueuedCampaignIndex = record.stState.nDataSet;
    LoadCampaignFile(record.stState.nDataSet);
    bCampaignActive = 1;
  }
  // The loading panel goes before a failure report puts up its own.
  ReleaseModalTextPanel();
  if (usable) {
    if (nTarvexDevUnlock) {
      PilotEntry& player = aPilotEntriesList[kPlayerRosterEntry];
      std::memset(player.szCallSign, 0, sizeof player.szCallSign);
      std::strncpy(player.szCallSign, "CHEATER", sizeof player.szCallSign - 1);
    }
    // Passes 1 only when the autosave slot holds a record named exactly "autosave"; any other load
    // passes 0.
    SdlResumeAutosave(slot == kAutosaveSlot && std::strcmp(record.szName, "autosave") == 0 ? 1 : 0);
    SdlAutosaveCampaign();
  } else {
    // Mended: the message counted the slot from 0 while the bunks are numbered from 1.
    ReportFailure(SdlTranslateFormat("", "Error: Game %d not loaded."), slot + 1);
  }
  EnterAllocationScope();
  return usable;
}

// Answers 1 only when the slot was written. The autosave slot, a missing campaign, a cancelled
// prompt and a failed write all give 0.
int SaveGameWithNamePrompt(int slot) {
  if (slot == kReservedSlot) {
    ShowSlotReserved();
    return 0;
  }
  if (!bCampaignActive) {
    WarnLoadGameFirst();
    return 0;
  }
  char name[kSaveNameSize];
  // The awaken label supplies the suggested name, so an occupied bunk offers its present name and
  // an empty one a blank field.
  DefaultSaveNameFromLabel(apszBarracksMenuLabels[2 * slot], name);
  if (!PromptForTextInput(40, 24, SdlTranslateText("", "Game Name: "), name, kSaveNameLongest,
                          kTextInputUpperCase)) {
    return 0;
  }
  static SaveGameRecord record;
  BuildSaveGameRecord(&record, name);
  if (SaveGame(slot, &record)) return 1;
  ReportFailure(SdlTranslateFormat("", "Error: Game %s not saved."), name);
  return 0;
}

// Sets the room up, runs it until a result other than 0 is chosen, then takes it down and returns
// that result. An allocation scope stays entered during the loop; panels and views leave it and
// enter it again.
int16_t BarracksScreen() {
  const bool transfer = TransferMode();
  aBarracksMenuRegions[kBarracksPosterRegion].nKind =
      nLaunchCampaign == kSecondExpansion && !transfer ? 1 : -1;
  apszBarracksMenuLabels[kBarracksHangarRegion] = Text("Mission Hangar");
  apszBarracksMenuLabels[kBarracksBarRegion] = Text("Return to the Bar");
  apszBarracksMenuLabels[kBarracksQuitRegion] = Text("Quit Zerovane");
  apszBarracksMenuLabels[kBarracksMedalRegion] = Text("View your medals");
  apszBarracksMenuLabels[kBarracksPosterRegion] = Text("Check poster out");
  if (transfer) {
    // The four exit labels are kept aside and replaced for the transfer, then put back on the way
    // out.
    for (int r = 0; r < 4; ++r) {
      apszKeptLabels[r] = apszBarracksMenuLabels[kBarracksHangarRegion + r];
      apszBarracksMenuLabels[kBarracksHangarRegion + r] = Text("Back to title");
    }
  }
  spacetrack(kBarracksMusicTrack, 2, 1);
  // The viewports come first: the menu, the room's drawing and the pointer all use them.
  InitializeRoomViewports();
  pBarracksShape = LoadSceneShape(kBarracksFile, kBarracksSection);
  InitializeRoomMenu(aBarracksMenuRegions, apszBarracksMenuLabels, kBarracksLabelCount,
                     &stRoomScreenViewport, szDefaultTxtBuf, sizeof szDefaultTxtBuf,
                     kCentredAlignment);
  if (!transfer) {
    PromptInsertNumberedDisk(kSavedGameDiskFile);
    // Mended: a file of the wrong size was replaced by an empty one, losing every slot; it is
    // now repaired with the slots it still holds whole (a missing file is created).
    EnsureSaveGameFile();
  }
  InitializeBarracksAnimation();
  RefreshAndRedraw();
  stMouseCursorState.pViewport = &stRoomPointerScreenViewport;
  WarpMouseTo(160, 100);
  EnterAllocationScope();
  SetMultimediaTimerCallback(0);
  FlushInputEvents();
  nMenuPointerSpeed = 1;

  int16_t result = 0;
  while (result == 0) {
    // Animation is tied to the frame tick, while input is polled and the screen presented on every
    // pass.
    if (IsFrameTickElapsed()) {
      AnimationStep();
      SetMultimediaTimerCallback(kAnimationStep);
    }
    InputEventRecord record;
    const uint16_t type = PollInputEvent(&record, 255);
    int16_t region = -1;
    if (type == kInputKeyDown || type == kInputKeyInX) {
      ClearInputKeyStatePreservingModifiers();
      // The two kinds of key event carry the key code in different places: the payload for one,
      // the x field for the other.
      const int32_t code = type == kInputKeyDown ? GetInputEventPayload(&record) : record.x;
      if (code == kEscapeKey) {
        // Escape leaves the room during a transfer and does nothing otherwise.
        if (transfer) result = kBarracksBackToTitle;
      } else if (code == kEnterKey || code == kSpaceKey) {
        // Enter and Space act as a click at the pointer's position, so the keyboard can reach
        // every region.
        region = FindMenuRegionAtPoint(stMouseCursorState.x, stMouseCursorState.y,
                                       aBarracksMenuRegions);
      } else if (code == kJoystickKey) {
        CalibrateJoystickInteractive();
      } else {
        MoveMenuPointerFromKeyboard(&record);
      }
    } else if (type == kInputButtonDown || type == kInputButtonLike) {
      region = FindMenuRegionAtPoint(record.x, record.y, aBarracksMenuRegions);
    } else if (type == kInputPointerMoved) {
      UpdateRoomMenuCursor();
    }
    // A result already set by Escape is kept. Region -1, from a pass without a click, changes
    // nothing.
    if (result == 0) result = ClickRegion(region);
    ShowMemoryStatusDebug();
    Present();
    // Without any window nothing can be chosen: an active campaign goes on to the mission, as
    // from the hangar door, and otherwise the way leads back to the title.
    if (result == 0 && bMainWindowAlive == 0) {
      result = bCampaignActive && !transfer ? kBarracksToMission : kBarracksBackToTitle;
    }
  }

  LeaveAllocationScope();
  nMenuPointerSpeed = 2;
  ClearRoomMenuLabel();
  FreeSceneShape(&pBarracksShape);
  ReleaseTextFont(0);
  // The scene buffer's pixels are given back here, so a later visit must run
  // InitializeRoomViewports before drawing.
  free_viewport(&stSceneBuffer);
  StopMusic(0);
  if (transfer) {
    for (int r = 0; r < 4; ++r) apszBarracksMenuLabels[kBarracksHangarRegion + r] = apszKeptLabels[r];
  }
  return result;
}

// Puts the room's state back to its start. The name and label buffers keep their text, but no menu
// entry points to them until GetBunkInfo fills them again.
void ResetBarracks() {
  FreeSceneShape(&pBarracksShape);
  stBarracksAnimation = BarracksAnimation{};
  nMedalCaseClosedTick = 0;
  for (const char*& label : apszBarracksMenuLabels) label = nullptr;
}
