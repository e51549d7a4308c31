// The 64-slot object world: per-slot parallel arrays, ship arrays, slot allocation and children.
#pragma once

#include <cstdint>

#include "game/flight/object_types.h"
#include "game/flight/vector_types.h"

// Slot layout. Slot numbers are int16 with -1 for none; byte-wide slot fields use 255.
constexpr int kSpaceObjectSlotCount = 64;
constexpr int kShipSlotCount = 10;  // 0 the player, 1-9 ships and missiles (with AI)
constexpr int16_t kPlayerSlot = 0;
constexpr int16_t kFirstShipSlot = 1;
constexpr int16_t kLastShipSlot = 9;
constexpr int16_t kFirstObjectSlot = 10;  // 10-60 shots, mines, debris, effects, backdrop, stars
constexpr int16_t kLastObjectSlot = 60;   // the last slot simulated and drawn
constexpr int16_t kFirstDustSlot = 34;    // 34-41 the star field's dust
constexpr int16_t kLastDustSlot = 41;
constexpr int16_t kEyeSlot = 61;
constexpr int16_t kPlayerFrameCopySlot = 62;
constexpr int16_t kScratchFrameSlot = 63;
constexpr int16_t kNoSlot = -1;
constexpr uint8_t kNoSlotByte = 255;
constexpr int16_t kOffScreen = -32767;  // asObjectScreenXList of an object not on screen
constexpr int kHazardObjectCount = 20;
constexpr int kChildOffsetCount = 63;

// Object classes (aeObjectClass). The world tests them as ranges: above 3 animated and moved,
// above 7 collides and turns, above 10 steers toward goals with thrust, above 11 shields and fuel.
constexpr int32_t kClassFree = 0;
constexpr int32_t kClassDormantShip = 1;
constexpr int32_t kClassFarStar = 2;
constexpr int32_t kClassBackdrop = 3;
constexpr int32_t kClassDust = 4;
constexpr int32_t kClassExplosion = 5;
constexpr int32_t kClassDebris = 6;
constexpr int32_t kClassExhaust = 7;
constexpr int32_t kClassGunShot = 8;
constexpr int32_t kClassAsteroid = 9;
constexpr int32_t kClassMine = 10;
constexpr int32_t kClassMissile = 11;
constexpr int32_t kClassFighter = 12;
constexpr int32_t kClassCapitalShip = 13;

// Sides (aeShipSide).
constexpr int32_t kSidePlayer = 0;
constexpr int32_t kSideEnemy = 1;
constexpr int32_t kSideNone = 2;

// Special states (aeSpecialManeuvers); a state of 7 or more is replaced only by a higher one.
constexpr int32_t kSpecialNone = -1;
constexpr int32_t kSpecialAfterburner = 1;
constexpr int32_t kSpecialBrake = 3;
constexpr int32_t kSpecialCoasting = 5;
constexpr int32_t kSpecialStopping = 6;
constexpr int32_t kSpecialOutOfControl = 8;
constexpr int32_t kSpecialBreakingUp = 9;

inline bool IsObjectSlot(int slot) { return slot >= 0 && slot < kSpaceObjectSlotCount; }
inline bool IsShipSlot(int slot) { return slot >= 0 && slot < kShipSlotCount; }

// Per-slot arrays, indexed by object slot 0..63.
extern int32_t aeObjectClass[kSpaceObjectSlotCount];                // class, 0 = free
extern int32_t aeObjectTypeList[kSpaceObjectSlotCount];             // object type 0..82
extern FixedVector aShipPositionsArray[kSpaceObjectSlotCount];      // world units x 256
extern FixedVector aShipVelocity[kSpaceObjectSlotCount];            // world units x 256 per frame
extern FixedVector aShipRightVector[kSpaceObjectSlotCount];         // frame i, length 256
extern FixedVector aShipUpVector[kSpaceObjectSlotCount];            // frame j, length 256
extern FixedVector aShipFwdVec[kSpaceObjectSlotCount];              // frame k, length 256
extern int32_t anShipSpeed[kSpaceObjectSlotCount];                  // set speed x 256
extern int16_t anObjPitchRot[kSpaceObjectSlotCount];                // degrees per frame
extern int16_t anObjectYawRotation[kSpaceObjectSlotCount];          // degrees per frame
extern int16_t anObjectRollRotationList[kSpaceObjectSlotCount];     // degrees per frame
extern int16_t asObjectCollisionRadius[kSpaceObjectSlotCount];      // world units
extern uint16_t awObjMassArray[kSpaceObjectSlotCount];              // mass for collisions
extern uint16_t asObjAfterburnerVelocities[kSpaceObjectSlotCount];  // spin resistance
extern uint16_t awObjectScales[kSpaceObjectSlotCount];              // 1024 = the shape's size
extern void* apObjShapeArray[kSpaceObjectSlotCount];                // shape packet, null = none
extern int16_t asObjectCounterArray[kSpaceObjectSlotCount];         // lifetime/countdown, -1 none
extern uint8_t acObjOwnersTable[kSpaceObjectSlotCount];             // owner slot, 255 none
extern uint8_t acObjCollisionGraceTicks[kSpaceObjectSlotCount];     // frames ignoring collisions
extern uint8_t acLastCollisionObjects[kSpaceObjectSlotCount];       // last partner, 255 none
extern int16_t asShipAccumulatedDmg[kSpaceObjectSlotCount];         // damage taken (shot: carried)
extern int16_t asObjectViewFrames[kSpaceObjectSlotCount];           // shape frame this frame
extern int16_t asObjectAnimIndexes[kSpaceObjectSlotCount];          // animation table position
extern int16_t asObjectAnimationDelay[kSpaceObjectSlotCount];       // frames to the next step
extern int16_t asObjectFlipArray[kSpaceObjectSlotCount];            // sprite mirror bits
extern int16_t asObjScreenScalesArray[kSpaceObjectSlotCount];       // sprite scale this frame
extern int16_t asObjScreenAngles[kSpaceObjectSlotCount];            // on-screen roll this frame
extern int16_t asObjectScreenXList[kSpaceObjectSlotCount];          // kOffScreen = not on screen
extern int16_t asObjectScreenYArray[kSpaceObjectSlotCount];
extern int16_t asObjDistancesTable[kSpaceObjectSlotCount];  // distance from the eye
extern int16_t asPreviousObjectDistance[kSpaceObjectSlotCount];
extern FixedVector aObjectViewPositionsList[kSpaceObjectSlotCount];  // position in the eye frame

// The object was projected onto the screen in the last drawn frame.
inline bool OnScreen(int16_t slot) { return asObjectScreenXList[slot] != kOffScreen; }

// Ship arrays, indexed by ship slot 0..9.
extern int32_t aeShipSide[kShipSlotCount];               // 0 player's side, 1 enemy, 2 removed
extern int32_t aeShipMissionType[kShipSlotCount];        // AI mission type, -1 the leader's
extern int32_t aeShipObjectiveList[kShipSlotCount];      // AI objective, -1 to be chosen
extern int32_t aeShipTacticArray[kShipSlotCount];        // tactic; missile: 1 just launched
extern int32_t aeShipManeuversTable[kShipSlotCount];     // maneuver 0..46, -1 none
extern int32_t aeSpecialManeuvers[kShipSlotCount];       // special state, -1 none
extern int32_t aiPilotLevel[kShipSlotCount];             // pilot number 0..17
extern int32_t anShipFuelsTable[kShipSlotCount];         // fuel
extern int16_t asShipMaximumSpeedArray[kShipSlotCount];  // current top speed, whole units
extern int16_t asShipAfterburnerTimer[kShipSlotCount];   // frames left of a burst or brake
extern int16_t anYawTarget[kShipSlotCount];              // degrees still to turn
extern int16_t anPitchGoal[kShipSlotCount];
extern int16_t anRollGoal[kShipSlotCount];
extern uint8_t acShipPointingModeList[kShipSlotCount];  // 0 at start, 1 after mission set-up
extern uint8_t acShipIonDriveDmg[kShipSlotCount];       // drive damage 0..4 quarters
extern uint8_t abShipExhaustHeatList[kShipSlotCount];   // 0 none, 2 thrust, 3 afterburner
extern uint8_t acShipTargetTable[kShipSlotCount];       // target slot, 255 none
extern uint8_t acShipRating[kShipSlotCount];            // roster index (signed), 255 anonymous
extern uint8_t acTurnIntervalArray[kShipSlotCount];     // AI decision interval in frames
extern uint8_t acTurnRegulatorsArray[kShipSlotCount];   // frames to the next decision
extern uint8_t acShipSpawnNavPt[kShipSlotCount];        // nav point, 255 with the player
extern int16_t nShipMissionIndices[kShipSlotCount];     // index of its mission-ship record
extern int16_t anShipMissionShips[kShipSlotCount];      // mission ship its mission refers to
extern int16_t asShipWingLeaderArray[kShipSlotCount];   // wing leader slot, -1 none
extern int16_t asCapitalShipViewFramesTable[kShipSlotCount];  // view-frame set, -1 none
extern ShipWeaponLoadout aShipWeaponsTable[kShipSlotCount];   // own copy of the loadout
extern int16_t asShipWpnEnergyList[kShipSlotCount];           // gun energy, 100 full
extern int16_t aasShipArmor[kShipSlotCount][4];               // armour front, rear, right, left
extern int16_t aasShipShield[kShipSlotCount][2];              // shields front, rear
extern int16_t aasShipMaximumShieldTable[kShipSlotCount][2];
extern uint8_t acShipDmg[kShipSlotCount];                    // internal damage
extern uint8_t acPilotHitPointsArray[kShipSlotCount];        // pilot hit points, 4 at creation
extern uint8_t acPreviousAttackers[kShipSlotCount];          // owner of the last hit, 255 none
extern uint8_t acWingmanMessageStatesArray[kShipSlotCount];  // pending radio message, 255 none
extern uint8_t acShipSequence[kShipSlotCount];               // step within objective or maneuver
extern int16_t asShipTotal[kShipSlotCount];                 // turn counter of objective or maneuver
extern FixedVector aShipDestinationsArray[kShipSlotCount];  // point the ship travels to
extern FixedVector aShipMissionSpotArray[kShipSlotCount];   // point its mission refers to
extern uint8_t abShipNavPtIdx[kShipSlotCount];              // route position in abFlightPathList
extern uint8_t abShipTurnList[kShipSlotCount];              // decision turns; low 3 bits the phase
extern uint8_t acShipStressList[kShipSlotCount];            // pilot stress

// World globals.
extern int16_t nFreeShipSlot;                        // slot last returned by get_ship_slot
extern int16_t nYourWingman;                         // the player's wingman slot, -1 none
extern int16_t nNavPointerObject;                    // nav-pointer marker slot, -1 none
extern uint8_t abHazardObjects[kHazardObjectCount];  // active hazard slots, 255 empty
extern int32_t bKelvraObjectsActive;                 // 1 while the world is set up

// Points on a ship in whole world units (right, up, forward): hardpoints, turrets, exhausts.
extern const int16_t aChildOffsets[kChildOffsetCount][3];
// The same table while the remake flies; it differs in entries 33-39 and 56-62.
extern const int16_t aNrvChildOffsets[kChildOffsetCount][3];

// Puts every array and global of the world back to its program-start state.
void ResetObjectWorld();

// Lowest free slot 1-9 (also kept in nFreeShipSlot), or -1.
int16_t get_ship_slot();
// Lowest free slot 10-60, marked off screen, or -1; the caller fills it.
int16_t find_vacant_3d_object();
// Frees one slot; -1 is ignored.
void remove_object(int16_t slot);
// World position of child-offset entry on parent.
void position_child(int16_t parent, int16_t entry, FixedVector* out);
// Places slot at entry on parent and makes parent its owner.
void child_object(int16_t entry, int16_t slot, int16_t parent);
// From slot up its owners to an object without owner or owned by itself (slot itself when it
// has none), or -1 for a slot outside the world.
int16_t RootOwner(int16_t slot);
// Start and end of the world around a flight.
void init_Kelvra_objects(int16_t constellation);
void free_Kelvra();
