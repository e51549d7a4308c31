// The game's start-up: GAMEDAT as the current directory, drivers, the memory budget, palette,
// fonts, common shapes, the screen view and text contexts, and the view-direction frames.
#pragma once

#include <cstdint>

#include "game/flight/vector_types.h"
#include "game/render/text_fonts.h"

constexpr int32_t kVideoMode320x200x256 = 19;
constexpr int32_t kStartupFreeMemory = 4096000;
constexpr int kGraphicsTypeCount = 5;       // 0 VGA, 1 EGA, 3 Tandy; the others unused
constexpr int kDirectionViewFrameCount = 62;
constexpr int32_t kStartupDiskCheckFile = 56;
// The message of a run that cannot have the memory it needs.
constexpr const char* kNotEnoughMemoryText =
    "You do not have enough memory to play Zerovane.\nRefer to your reference guide for "
    "assistance.";

// The game's display mode: 19 (320x200, 256 colours) once the game's entry has set it.
extern int32_t nVideoMode;
// Memory the game's packets may take: the fixed free-memory figure less the graphics type's
// reservation (4,096,000 - 258,000 for the VGA type).
extern int32_t nAvailableGameMemory;
extern int32_t nStartupFreeMemory;         // the fixed free-memory figure, 4,096,000
// The graphics type: 0 VGA, 1 EGA, 3 Tandy (the game's switches set it).
extern int16_t bSlowSceneAnimation;
// Reservation by graphics type 0-2 and the display mode each graphics type 0-4 needs.
extern const int32_t anExpandedMemoryReservationByVideoMode[3];
extern const uint8_t acGraphicsModeByAnimationSpeed[kGraphicsTypeCount];
// The HUD's message text context on the space view buffer.
extern TextContext stHudMessageTextContext;
// The 62 view-direction frames: entry n of the three arrays is one frame (right, up, forward).
extern FixedVector aDirectionViewRightVector[kDirectionViewFrameCount];
extern FixedVector aDirectionViewUpVectorArray[kDirectionViewFrameCount];
extern FixedVector aDirectionViewForwardVector[kDirectionViewFrameCount];

// The game's start-up: 0. Ends the game through the exit routine when the display mode or the
// memory budget is not available or its data cannot be read.
int LoadTarvexFxDrivers();
// Makes the installation's "gamedat" folder the current directory (1), remembering where the
// run was; LeaveGameDataFolder goes back there (only when it was entered).
int EnterGameDataFolder();
void LeaveGameDataFolder();
// The screen view, the modal panels' source view and the default and HUD text contexts: 0.
int InitializeGameTextContexts();
// Copies the 256 palette entries into awPaletteRgbWordsList, and puts them back.
void SaveGamePalette();
void RestoreGamePalette();
// Builds the 62 view-direction frames: 0.
int initialize_direction_view_frames();
// Back to the program start (not in GAMEDAT, no budget, VGA).
void ResetGameStartup();
