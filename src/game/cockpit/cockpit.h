// The cockpit: loading it for a mission, its shapes, screens and text contexts, the screen
// layouts of the views, the per-frame update and the pilot's hand.
#pragma once

#include <cstdint>

#include "game/render/text_fonts.h"
#include "game/render/viewport.h"

struct PacketResourceDescriptor;

constexpr int kCockpitArtViews = 4;       // front, left, right and rear art
constexpr int32_t kSimulatorCockpit = 4;  // the training simulator's
constexpr int32_t kDw2OwnShipCockpit = 10;
constexpr int kWingmanPortraitCount = 8;
constexpr int32_t kCockpitFont = 2;
constexpr uint8_t kNoScreenViewMode = 255;

// The cockpit number: the player's ship type 0-3, 10 the second expansion's ship, 4 the
// training simulator; it picks the row of every layout table.
extern uint8_t cCurrentCockpitView;
// The cockpit's data file: logical file 17 + cockpit number, 81 for cockpit 10.
extern uint8_t cCockpitLogicalFile;
// 1 while a cockpit is loaded.
extern int32_t bCockpitResourcesActive;

// The cockpit file's sections: full-screen art of the front, left, right and rear views (0-3),
// the damage holes (4, frames 0-3), the view geometry packet (6: int16 offsets, entry mode + 1
// that of the mode's screen view geometry; null while no cockpit is loaded), the lights and
// bar gauges (7) and the weapon and damage display art (9).
extern void* apCockpitShapesList[kCockpitArtViews];
extern void* pCockpitPilotShape;
extern void* pCurrentScreenViewportPkt;
extern void* pCockpitDamageShape;
extern void* pCockpitWeaponShapePtr;
// Shapes the game's start-up loads once (aCockpitResourceDescriptors): the HUD marks (frame 0
// cross-hair, 1 lock marker, 2 nav marker), the pilot's hand (frames 0-16, 17 the stick top),
// the video-transmission backgrounds and static, the cockpit hit explosion (frames 0-7), the
// target display's shield indicators, the backdrops of screen view modes 4 and 7 and the
// wingmen's portraits.
extern void* pTgtLockShapePtr;
extern void* pCurrentPilotHandShapePtr;
extern void* pVelmontCommBackground;
extern void* pCommStaticShape;
extern void* pMazrukaiCommBackground;
extern void* pCockpitExplosionShape;
extern void* pCockpitIndicatorShape;
extern void* pCinematicViewBackdropPtr;
extern void* pLogicRearViewBackdropPtr;
extern void* apCommunicationPortraitShapesTable[kWingmanPortraitCount];
// Ended by a null target; -1 as the file means the cockpit's file.
extern PacketResourceDescriptor aCockpitResourceDescriptors[];
extern PacketResourceDescriptor aCockpitPrimaryResources[];
extern PacketResourceDescriptor aCockpitSecondaryResources[];

// Copies of the screen with their own clip rectangle: the VDU screens, the gauges' clip window
// and the hand area; the two off-screen views of the hand area's size.
extern Viewport stLeftVdu;
extern Viewport stRightVduViewport;
extern Viewport stCockpitBar;
extern Viewport stPilotHandView;
extern Viewport stPilotHandComposite;
extern Viewport stPilotHandBackdropView;
// Font 2 in cPrimaryTextColour on black: the VDUs' (sharing szDefaultTxtBuf) and the panel
// readouts' on the screen.
extern TextContext stLeftVduTextContext;
extern TextContext stRightVduTxtContext;
extern TextContext stCurrentCockpitReadoutTextCtx;

// Tagged blocks that hold the screen under a sprite while it shows: the HUD nav marker, the
// released weapon, the cockpit explosion and the damage report's marker; null when not needed.
extern void* pRadarMarkerBackground;
extern void* pReleaseWeaponDisplayBackground;
extern void* pCockpitExplosionBackground;
extern void* pDamageDisplayBackground;
// The bytes each of them holds.
extern uint32_t nRadarMarkerBackgroundSize;
extern uint32_t nReleaseWeaponBackgroundSize;
extern uint32_t nCockpitExplosionBackgroundSize;
extern uint32_t nDamageDisplayBackgroundSize;

extern uint8_t bCommVideoEnabled;            // 1: video transmissions show portraits
// The title's: 0 while its opening holds the intro's scene resources, else 1.
extern int32_t bIntroSceneResourcesActive;

// Loads cockpit number for a mission (nothing when it is the one loaded): 0.
int InitializeCockpitResources(int32_t cockpit);
// Releases the loaded cockpit when the flight ends.
void free_cockpit();
// Redraws the screen for screen view mode (0-3 cockpit views, 4-7 outside layouts) and sets
// up the space view buffer: 0.
int initialize_cockpit(int32_t mode);
// Palette entries 185-190 to black and the space background to (0, 0, 32).
void ResetCockpitPaletteEntries();
// Clears the lights' goals and shown states; without a release-weapon background the release
// animation is idle.
void reset_cockpit();
// The per-frame cockpit update, after each drawn space frame.
void update_cockpit();
// Ends the flight as stranded when the carrier is destroyed and no enemy is near.
void check_stranded();
// The game's video mode number, 19 when none is set.
int32_t GetTargetColourIndex();
// The data file of cockpit number: 17 + cockpit, 81 for cockpit 10.
uint8_t CockpitLogicalFile(int32_t cockpit);

// The pilot's hand: the frame for this frame's rotation input, redrawn when it changed.
void animate_pilot();
// Forgets the drawn frame, captures the screen's hand area as the new backdrop and draws.
void ResetPilotHandAnimation();
// Makes the next animate_pilot redraw even when the frame did not change.
void ForcePilotHandRedraw();
// The hand frame 0-16 of a rotation input: yaw wins over pitch.
int32_t PilotHandFrame(int32_t pitch, int32_t yaw);

// Frees a loaded cockpit and puts every cockpit global back to the program-start state.
void ResetCockpit();
