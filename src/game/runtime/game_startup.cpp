// The game's start-up in its order, the GAMEDAT folder, the screen's text contexts, the palette
// save and the view-direction frames.
#include "game/runtime/game_startup.h"

#include <unistd.h>

#include <string>

#include "game/campaign/campaign_state.h"
#include "game/cockpit/cockpit.h"
#include "game/cockpit/comm_menu.h"
#include "game/flight/object_types.h"
#include "game/flight/orientation.h"
#include "game/flight/player_controls.h"
#include "game/flight/ship_shapes.h"
#include "game/flight/space_flight.h"
#include "game/input/joystick_input.h"
#include "game/render/frame_layer.h"
#include "game/render/modal_panel.h"
#include "game/render/palette_colours.h"
#include "game/render/viewport.h"
#include "game/runtime/disk_prompt.h"
#include "game/runtime/event_manager.h"
#include "game/runtime/frame_timer.h"
#include "game/runtime/game_exit.h"
#include "game/runtime/install_table.h"
#include "game/runtime/packet_load.h"
#include "port/input/joystick_flight.h"
#include "port/paths.h"

// Brings the game from a bare process to a loaded campaign in one fixed sequence.
// LoadTarvexFxDrivers enters the data folder first, then sets up file names, input, events, the
// memory budget, shapes, palette, text contexts and view directions, each step using what earlier
// ones left in globals. A failed requirement ends the run through the exit routine, whose shutdown
// steps call LeaveGameDataFolder to return to the folder remembered in sInstallationFolder.
int32_t nVideoMode = kVideoMode320x200x256;
int32_t nAvailableGameMemory = kStartupFreeMemory - 258000;
int32_t nStartupFreeMemory = 0;
int16_t bSlowSceneAnimation = 0;
const int32_t anExpandedMemoryReservationByVideoMode[3] = {258000, 238000, 258000};
// Type 0 needs mode 19, the value nVideoMode starts with; type 1 needs 13, so it fails the
// start-up check while nVideoMode is 19.
const uint8_t acGraphicsModeByAnimationSpeed[kGraphicsTypeCount] = {19, 13, 4, 9, 7};
TextContext stHudMessageTextContext = {};
FixedVector aDirectionViewRightVector[kDirectionViewFrameCount];
FixedVector aDirectionViewUpVectorArray[kDirectionViewFrameCount];
FixedVector aDirectionViewForwardVector[kDirectionViewFrameCount];

namespace {

constexpr int32_t kStartupTimerSixtieths = 120;
constexpr int32_t kCalibratedRange = 9;
constexpr int16_t kEventManagerValue = 20;
constexpr uint32_t kCommonShapeFlags = kLoadFlagQuiet;
constexpr int kCommPortraitSlots[] = {8, 9, 10, 11, 13};

std::string sInstallationFolder;  // where the run was before GAMEDAT, empty when not entered

int32_t MemoryReservation(int32_t graphicsType) {
  // Types above 2 have no entry; they fail the display-mode check that follows anyway.
  if (graphicsType < 0 || graphicsType > 2) graphicsType = 2;
  return anExpandedMemoryReservationByVideoMode[graphicsType];
}

void ShareFirstShape(int32_t to, int32_t from) { SetObjectTypeShape(to, GetObjectTypeShape(from)); }

void LoadPreloadedShapes() {
  // Shapes are optional here: without expanded memory, or when the first set fails, nothing more
  // is loaded and start-up goes on.
  if (!bCurrentExpandedMemoryAvail || !LoadShapeSet(aCommonKelvraResources, kCommonShapeFlags, -1)) return;
  LoadShapeSet(aMissionResourceDescriptors, kCommonShapeFlags, -1);
  // Type 44 gets the shape type 43 has at this moment, so the sharing has to follow the loads
  // above.
  ShareFirstShape(44, 43);
  for (int32_t type : {41, 42, 45, 46}) ShareFirstShape(type, 47);
  LoadShapeSet(aCockpitResourceDescriptors, kCommonShapeFlags, -1);
  for (int slot : kCommPortraitSlots) apCommunicationPortraitShapesTable[slot] = nullptr;
}

// Starts from the unit axes (256 is 1.0 in 24.8). The elevation turn receives the forward vector
// already turned by the heading, so swapping the two calls would give different frames.
void BuildDirectionFrame(int index, int32_t heading, int32_t elevation) {
  FixedVector right = {256, 0, 0};
  FixedVector up = {0, 256, 0};
  FixedVector forward = {0, 0, 256};
  rotate_about_j(heading, &right, &forward);
  rotate_about_i(elevation, &up, &forward);
  aDirectionViewRightVector[index] = right;
  aDirectionViewUpVectorArray[index] = up;
  aDirectionViewForwardVector[index] = forward;
}

}  // namespace

int EnterGameDataFolder() {
  char here[kSdlPathSize];
  if (getcwd(here, sizeof here) == nullptr) return 0;
  if (SdlChangeDirectory("gamedat") != 0) return 0;
  // Stored only after the change succeeded, so an empty name reliably means there is nothing to go
  // back from.
  sInstallationFolder = here;
  return 1;
}

void LeaveGameDataFolder() {
  // Makes a repeated call harmless. If chdir fails, the name is kept and a later call can try
  // again.
  if (sInstallationFolder.empty()) return;
  // The installation folder by its name rather than "..": GAMEDAT may be a link elsewhere.
  if (chdir(sInstallationFolder.c_str()) == 0) sInstallationFolder.clear();
}

int LoadTarvexFxDrivers() {
  if (!EnterGameDataFolder()) FatalErrorAndExit("Cannot enter the GAMEDAT folder of the installation.");

  bGraphicsActive = 0;
  PromptInsertNumberedDisk(kStartupDiskCheckFile);
  // Works on the loaded install table and changes nothing while that is empty; the graphics type
  // must also be set by now, as it picks the extension letter.
  RewriteDiskFileGraphicsExtensions(bSlowSceneAnimation);
  const int32_t deadZone = SdlGetJoystickDeadZoneSteps();
  LoadJoystickCalibrationFile(kCalibratedRange, kCalibratedRange, deadZone, deadZone);
  nInputDoubleClickInterval = 2;
  PromptInsertNumberedDisk(0);

  InitializeEventManager(kEventManagerValue, InitializeEventManagerResources, nullptr);
  SetEventManagerPump(get_player_input);
  nMenuInputRepeatDelay = 6;

  nStartupFreeMemory = kStartupFreeMemory;
  // A one-shot of 120 * 1000 / 60 = 2000 ms; start-up carries on without waiting for it here.
  SetMultimediaTimerCallback(kStartupTimerSixtieths);
  // For type 0 this is 4,096,000 - 258,000 = 3,838,000 bytes.
  nAvailableGameMemory = kStartupFreeMemory - MemoryReservation(bSlowSceneAnimation);
  if (nAvailableGameMemory < 0) {
    exit_squadron(kNotEnoughMemoryText);
  }
  nMemoryConfig = 2;

  LoadPreloadedShapes();
  SetEventManagerPump(PollJoystickButtonEvents);
  PromptInsertNumberedDisk(0);

  const int32_t graphicsType = bSlowSceneAnimation;
  // A type outside 0 to 4 becomes -1, which matches no display mode and so ends the run below.
  const int32_t wanted = graphicsType >= 0 && graphicsType < kGraphicsTypeCount
                             ? acGraphicsModeByAnimationSpeed[graphicsType]
                             : -1;
  const int32_t videoMode = nVideoMode != 0 ? nVideoMode : kVideoMode320x200x256;
  if (wanted != videoMode) exit_squadron("Requested graphics display mode not available.");
  PromptInsertNumberedDisk(0);

  if (nVideoMode == kVideoMode320x200x256) {
    if (!LoadPaletteTripletsFile("game.pal")) FatalErrorAndExit("Cannot read the palette file game.pal.");
    ResetCockpitPaletteEntries();
    // Saved after the cockpit entries are reset, so RestoreGamePalette brings back that state and
    // not the raw file.
    SaveGamePalette();
  }
  InitializeGameTextContexts();
  InitializeDiskPromptTextContext();
  nFrameSkip = 1;
  initialize_direction_view_frames();

  LoadCampaignFile(0);
  return 0;
}

int InitializeGameTextContexts() {
  InitializeDIBScreenViewport(&stScreenView, 0);
  // A copy by value, so it must follow the initialisation and does not track later changes to
  // stScreenView.
  stModalSrcViewport = stScreenView;

  stHudMessageTextContext.pViewport = &stSpaceBufferViewport;
  // Both contexts write into the same szDefaultTxtBuf, so text prepared through one overwrites
  // what the other left there.
  stHudMessageTextContext.pTextBuffer = szDefaultTxtBuf;
  stHudMessageTextContext.pTextWrite = szDefaultTxtBuf;
  stHudMessageTextContext.nTextBufferSize = sizeof szDefaultTxtBuf;
  stHudMessageTextContext.cAlignment = kCentredAlignment;
  InitializeTextContextFromFont(&stHudMessageTextContext, 1, cRedColour, kTransparentBackground);

  stDefaultTxtContext.pViewport = &stScreenView;
  stDefaultTxtContext.pTextBuffer = szDefaultTxtBuf;
  stDefaultTxtContext.pTextWrite = szDefaultTxtBuf;
  stDefaultTxtContext.nTextBufferSize = sizeof szDefaultTxtBuf;
  InitializeTextContextFromFont(&stDefaultTxtContext, 1, cPrimaryTextColour, cBlackColour);
  return 0;
}

void SaveGamePalette() {
  for (int32_t i = 0; i < kPaletteEntries; ++i) GetPaletteEntry(i, &awPaletteRgbWordsList[i]);
}

void RestoreGamePalette() {
  // Waiting for the blank keeps the colours from changing halfway down a visible picture.
  DIBwaitForVerticalBlank();
  DIBwholePaletteFromWords(awPaletteRgbWordsList);
}

int initialize_direction_view_frames() {
  constexpr int kRows = 5;
  constexpr int kHeadings = 12;
  constexpr int32_t kElevations[kRows] = {60, 30, 0, -30, -60};
  BuildDirectionFrame(0, 0, 90);
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kHeadings; ++column) {
      // Entries 1 to 60 hold the grid, between the single frames for elevations 90 and -90 at
      // either end. Row 2, column 3 lands in 1 + 24 + 3 = 28, with heading 90 and elevation 0.
      BuildDirectionFrame(1 + kHeadings * row + column, 30 * column, kElevations[row]);
    }
  }
  BuildDirectionFrame(kDirectionViewFrameCount - 1, 0, -90);
  return 0;
}

void ResetGameStartup() {
  // Only forgets the name; the current directory stays as it is, so LeaveGameDataFolder has to run
  // earlier if the process should move back.
  sInstallationFolder.clear();
  nVideoMode = kVideoMode320x200x256;
  nAvailableGameMemory = kStartupFreeMemory - 258000;
  nStartupFreeMemory = 0;
  bSlowSceneAnimation = 0;
  stHudMessageTextContext = {};
}
