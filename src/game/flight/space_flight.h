// The space-flight loop: a mission's flight from its start to its result, one world update,
// the drawing of a frame, the nav-point house-keeping and the damage flash.
#pragma once

#include <cstdint>

#include "game/render/frame_layer.h"

// Flight results (nArcadeState).
constexpr int32_t kFlightRunning = 0;
constexpr int32_t kFlightLanded = 1;  // in the simulator: all waves done
constexpr int32_t kFlightEjected = 2;
constexpr int32_t kFlightStranded = 3;
constexpr int32_t kFlightKilled = 4;
constexpr int32_t kFlightAborted = 5;
constexpr int kShieldHitLightCount = 6;
constexpr int32_t kFirstShieldHitEntry = 185;  // palette entries 185-190
constexpr int16_t kDamageFlashRed = 48;
constexpr int16_t kShieldHitRed = 56;

extern int32_t nArcadeState;             // the flight result, 0 while flying
extern int16_t nCurrentSpaceFrameValue;  // simulated frames since the world started
extern int16_t nRenderedSpaceFrame;      // drawn frames
extern int16_t nPlayerCollisionObject;   // the object the player touched last, -1 none
extern int16_t nFrameSkip;               // one frame in nFrameSkip is drawn, 1-5
extern int16_t nFrameSkipCounter;        // frames to the next drawn one
extern int32_t bCockpitlessView;         // 1: the view fills the screen without cockpit art
// The view background's flash when the player is hit: red, green, blue (red 48, fading by 4).
extern int16_t asDamageFlashColour[3];
// The shield-hit lights, palette entries 185-190 (behind, ahead, above, left, below, right).
extern PaletteRgbWords aPaletteFadeEntries[kShieldHitLightCount];

// Called at the start of every flight frame, before the controls are read; null for none.
// Scripted flights (the tests, benchmarks) feed their input through it.
using SpaceFlightFrameHook = void (*)();
extern SpaceFlightFrameHook pSpaceFlightFrameHook;

// Back to the program-start state.
void ResetSpaceFlight();

// Flies the mission from nav point (-1: the player's ship's) and returns the result 1-5.
int32_t RunSpaceFlight(int32_t navPoint);
// One world update.
void Update_Kelvra();
void house_keep();
// Draws the frame: 1, or 0 when frame skipping left it out.
int RenderSpaceViewFrame();
int Draw_Kelvra_Frame();
// A world update and a drawing pass without input or cockpit, for scripted scenes.
void RefreshCockpitStatus();
void dump_buffer_to_screen();
void TriggerPlayerHitPaletteFlash();
void UpdateSpacePaletteFade();
// The first nav point of kind 1 (0-15) whose radius contains slot, else the active one.
int16_t FindNearestNavPoint(int16_t slot);
// The nav-point test of the house-keeping on its own.
void ReleaseStaleNavTarget();
// The player's damage in four grades 0-3.
int16_t calculate_damage_level();
// Drops the player's and the wingman's targets when a sphere changes.
void clean_up_cockpit();
// Records the death of a named pilot (roster index) other than the player.
void personality_killed(int32_t roster);
