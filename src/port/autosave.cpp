// Checkpoints and the retry of a lost mission, and the autosave into slot 8 of the saved-game
// file (or of the remake's store while the remake flies).
#include "port/autosave.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "game/campaign/campaign_step.h"
#include "game/campaign/saved_games.h"
#include "game/flight/space_flight.h"
#include "game/input/input_queue.h"
#include "game/input/key_wait.h"
#include "game/input/mouse_cursor.h"
#include "game/music/music_scripts.h"
#include "game/render/modal_panel.h"
#include "game/rooms/training_simulator.h"
#include "game/runtime/data_file.h"
#include "game/runtime/debug_console.h"
#include "game/runtime/disk_prompt.h"
#include "port/editions/translations.h"
#include "port/editions/voices.h"
#include "port/expansion_rules.h"
#include "port/input/event_pump.h"
#include "port/input/joystick_devices.h"
#include "port/message_box.h"
#include "port/paths.h"
#include "port/program_entry.h"
#include "remake/campaign/nrv_saves.h"
#include "remake/flight/nrv_flight.h"

// Snapshots the campaign state and pilot roster so that a lost mission can be flown again, and
// saves the running campaign into slot 8. Capture fills the checkpoint; a retry prompts the player
// and copies it back only when the checkpoint is valid. Autosaving depends on a separate switch
// and on a permission shared by both save paths: 0 means the slot's owner is not settled yet, 1
// that this game may overwrite it, -1 that autosave is off. A refusal or a failure sets -1, which
// holds until the settings are configured or reset again.
int32_t autosaveEnabled = 0;
int32_t autosavePermission = 0;
int32_t missionCheckpointValid = 0;
CampaignState missionCheckpoint;
PilotEntry missionPilots[kRosterSize];

namespace {

constexpr const char* kRetryPrompt = "Enter/A/1: Retry  Esc/B/2: Continue story";
constexpr const char* kOverwritePrompt = "Overwrite autosave? (Y/N)";
constexpr const char* kAutosaveName = "autosave";
constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;
constexpr size_t kAutosaveSlotOffset = kAutosaveSlot * kSaveGameSlotSize;  // byte 5,796

// What the retry prompt changes and puts back.
struct PromptState {
  int32_t showCount;
  EventManagerPump pump;
};

// The show count and the pump are copied before anything below overwrites them. Each successful or
// failed prompt must hand the result to LeaveRetryPrompt, or the mouse grab stays suspended and
// the event pump null.
PromptState EnterRetryPrompt() {
  PromptState saved = {nMouseCursorShowCount, pCurrentEventManagerPump};
  SdlStopVoice();
  SdlSuspendMouseGrab();
  pCurrentEventManagerPump = nullptr;
  SdlSetJoystickRetryMode(1);
  nMouseCursorShowCount = 0;
  return saved;
}

void LeaveRetryPrompt(const PromptState& saved) {
  dwDebugOverlayKey = 0;
  SdlSetJoystickRetryMode(0);
  pCurrentEventManagerPump = saved.pump;
  nMouseCursorShowCount = saved.showCount;
  SdlResumeMouseGrab();
}

void ReportAutosaveFailure(const char* name) {
  // With -1 set, SdlAutosaveCampaign returns at its first check, so the same failure is not
  // reported again after each mission.
  autosavePermission = -1;
  std::fprintf(stderr, "Cannot autosave to slot 8 in %s.\n", name);
  char text[256];
  std::snprintf(text, sizeof text,
                "Could not read or write %s.\nAutosave is off for this game. Check the file and "
                "its permissions.\nYou can still use manual save slots 1-7.",
                name);
  SdlShowMessageBox(SDL_MESSAGEBOX_ERROR, "Autosave failed", text, hMainWindow);
}

// Asks before replacing another game's autosave: true for Y.
bool ConfirmOverwrite() {
  const int32_t showCount = nMouseCursorShowCount;
  nMouseCursorShowCount = 0;
  SdlSuspendMouseGrab();
  bool yes = false;
  // A panel that cannot be shown leaves the answer at no, so the existing save is kept.
  if (ShowModalTextPanel(-1, "%s", SdlTranslateText("font0", kOverwritePrompt))) {
    // Drops keys typed before the question appeared, which would otherwise answer it.
    FlushInputEvents();
    const int key = WaitForStreamInputKey();
    ReleaseModalTextPanel();
    yes = key == 'Y' || key == 'y';
  }
  SdlResumeMouseGrab();
  nMouseCursorShowCount = showCount;
  return yes;
}

// The remake's store takes the autosave while the remake flies.
void AutosaveIntoRemakeStore() {
  uint8_t slot[kSaveGameSlotSize];
  // The question comes up only while ownership is unsettled and the slot can be read; a failed
  // read goes straight on to saving.
  if (autosavePermission == 0 && SdlReadNrvSaveGame(kAutosaveSlot, slot)) {
    // Return and Escape both select the keep button, so replacing needs a deliberate choice.
    const SdlBoxButton buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0,
         "Keep saved game"},
        {0, 1, "Replace autosave"},
    };
    // Starts as keep; a box that fails to open counts as a refusal too.
    int chosen = 0;
    if (SdlShowMessageBox(SDL_MESSAGEBOX_INFORMATION, "NRV autosave",
                          "Replace the previous campaign's autosave?", SDL_GetKeyboardFocus(),
                          buttons, &chosen) != 0 ||
        chosen != 1) {
      autosavePermission = -1;
      return;
    }
  }
  if (SdlSaveNrvGame(kAutosaveSlot) != 0) {
    autosavePermission = -1;
    SdlShowMessageBox(SDL_MESSAGEBOX_ERROR, "NRV autosave failed", SDL_GetError(), hMainWindow);
    return;
  }
  autosavePermission = 1;
}

// Reads slot 8 of the file, creating the file only when it does not exist: true when the file
// is whole and the slot was read.
bool ReadAutosaveSlot(const char* name, uint8_t* slot) {
  int descriptor = OpenDataFileOrDie(name);
  // Other open errors, such as denied access, must not lead to creating an empty file over
  // existing saves.
  if (descriptor < 0 && nPacketError == ENOENT) {
    CreateEmptySaveGameFile();
    descriptor = OpenDataFileOrDie(name);
  }
  if (descriptor < 0) return false;
  // The length is compared first, so a truncated or oversized file is refused without reading the
  // slot.
  const bool ok = SdlFileLength(descriptor) == static_cast<int64_t>(kSaveGameFileSize) &&
                  ReadDataFileAtOffset(descriptor, kAutosaveSlotOffset, kSaveGameSlotSize, slot);
  CloseDataFile(descriptor);
  return ok;
}

}  // namespace

void SdlConfigureAutosave(int32_t enabled) {
  autosaveEnabled = enabled ? 1 : 0;
  autosavePermission = 0;
}

void SdlResetAutosave() {
  autosavePermission = 0;
  missionCheckpointValid = 0;
}

void SdlResumeAutosave(int32_t ownsSlot) {
  // A refusal or failure outlasts a resume; only 0 and 1 are replaced here.
  if (autosavePermission == -1) return;
  autosavePermission = ownsSlot ? 1 : 0;
}

void SdlCaptureMissionCheckpoint() {
  // The copies below are made even when the checkpoint is marked invalid, so the flag must be
  // tested before using them.
  missionCheckpointValid = stCampaignState.cSeries > 0 && nTrainSimActive == 0 ? 1 : 0;
  missionCheckpoint = stCampaignState;
  std::memcpy(missionPilots, aPilotEntriesList, sizeof missionPilots);
}

void SdlRestoreMissionCheckpoint() {
  if (!missionCheckpointValid) return;
  stCampaignState = missionCheckpoint;
  std::memcpy(aPilotEntriesList, missionPilots, sizeof aPilotEntriesList);
  CorrectPointers();
  // These globals lie outside the two copied blocks, so the values left by the lost mission are
  // cleared one by one; for the indices, -1 stands for none.
  bPlayerEjectedThisMission = 0;
  bPromotionPending = 0;
  bOfficeVisitPending = 0;
  bPlayerShipTypeChanged = 0;
  nPendingMedalIndex = -1;
  nPostSeriesSequence = -1;
  nPlayerCollisionObject = -1;
  nArcadeState = 0;
  bEscapePressedFlag = 0;
}

// Returns 1 once the checkpoint is restored and the mission can start again, and 0 without a
// checkpoint, without a panel or on Escape, leaving the campaign as it was.
int SdlRetryMission() {
  if (!missionCheckpointValid) return 0;
  const PromptState saved = EnterRetryPrompt();
  if (!ShowModalTextPanel(-1, "%s", SdlTranslateText("font0", kRetryPrompt))) {
    LeaveRetryPrompt(saved);
    return 0;
  }
  FlushInputEvents();
  // Keys other than Enter and Escape are ignored, so the loop ends only on a clear choice.
  int key = 0;
  while (key != kKeyEnter && key != kKeyEscape) key = WaitForStreamInputKey();
  ReleaseModalTextPanel();
  // Clears what was typed during the prompt before the normal event pump returns.
  FlushInputEvents();
  LeaveRetryPrompt(saved);
  if (key == kKeyEscape) return 0;
  SdlRestoreMissionCheckpoint();
  StopMusicUnlessSuppressed();
  ClearStreamerTrigger();
  return 1;
}

void SdlAutosaveCampaign() {
  if (!autosaveEnabled || autosavePermission == -1 || !bCampaignActive || nTrainSimActive != 0 ||
      stCampaignState.cSeries <= 0) {
    return;
  }
  if (SdlNrvFlightActive()) {
    AutosaveIntoRemakeStore();
    return;
  }
  PromptInsertNumberedDisk(kSavedGameDiskFile);
  const char* name = SdlSaveGameFileName();
  uint8_t slot[kSaveGameSlotSize];
  // The slot is read before any question, since its in-use byte decides whether one is needed.
  if (!ReadAutosaveSlot(name, slot)) {
    ReportAutosaveFailure(name);
    return;
  }
  // An empty slot is taken without asking, and so is one this game already owns.
  if (autosavePermission == 0 && slot[kSaveSlotInUseOffset] != 0 && !ConfirmOverwrite()) {
    autosavePermission = -1;
    return;
  }
  static SaveGameRecord record;
  BuildSaveGameRecord(&record, kAutosaveName);
  if (!SaveGame(kAutosaveSlot, &record)) {
    ReportAutosaveFailure(name);
    return;
  }
  // Ownership is recorded only after a successful write; later autosaves of this game then
  // overwrite the slot silently.
  autosavePermission = 1;
}

// Unlike SdlResetAutosave, this also switches autosave off and wipes the checkpoint's contents.
void SdlResetAutosaveState() {
  autosaveEnabled = 0;
  autosavePermission = 0;
  missionCheckpointValid = 0;
  missionCheckpoint = {};
  std::memset(missionPilots, 0, sizeof missionPilots);
}
