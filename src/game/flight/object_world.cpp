// The world's arrays and globals, and the program-start state they return to.
#include "game/flight/object_world.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

// Holds the state of the flight world as parallel arrays in which one slot number selects the same
// object everywhere. The first group has 64 entries for all objects, the second has ten for ship
// slots, so slots 0-9 have data in both and higher slots only in the first. ResetObjectWorld
// brings all of it back to the values it has at program start: zero bits for most, 255 or -1 where
// zero would name a real slot. An array added here therefore also needs its line in that function.
int32_t aeObjectClass[kSpaceObjectSlotCount];
int32_t aeObjectTypeList[kSpaceObjectSlotCount];
// Despite the Ship in their names, the position, velocity and frame arrays cover all 64 object
// slots. Positions are fixed point: 256 is one world unit.
FixedVector aShipPositionsArray[kSpaceObjectSlotCount];
FixedVector aShipVelocity[kSpaceObjectSlotCount];
// The three frame vectors are zero after a reset, which is no orientation, and rotating zero
// vectors yields zero again. init_ijk or copy_frame gives a slot a usable frame.
FixedVector aShipRightVector[kSpaceObjectSlotCount];
FixedVector aShipUpVector[kSpaceObjectSlotCount];
FixedVector aShipFwdVec[kSpaceObjectSlotCount];
int32_t anShipSpeed[kSpaceObjectSlotCount];
int16_t anObjPitchRot[kSpaceObjectSlotCount];
int16_t anObjectYawRotation[kSpaceObjectSlotCount];
int16_t anObjectRollRotationList[kSpaceObjectSlotCount];
int16_t asObjectCollisionRadius[kSpaceObjectSlotCount];
uint16_t awObjMassArray[kSpaceObjectSlotCount];
uint16_t asObjAfterburnerVelocities[kSpaceObjectSlotCount];
uint16_t awObjectScales[kSpaceObjectSlotCount];
void* apObjShapeArray[kSpaceObjectSlotCount];
int16_t asObjectCounterArray[kSpaceObjectSlotCount];
// Zero here means slot 0, the player; no owner is 255. A reset entry therefore carries no meaning
// until its slot is filled.
uint8_t acObjOwnersTable[kSpaceObjectSlotCount];
uint8_t acObjCollisionGraceTicks[kSpaceObjectSlotCount];
uint8_t acLastCollisionObjects[kSpaceObjectSlotCount];
int16_t asShipAccumulatedDmg[kSpaceObjectSlotCount];
int16_t asObjectViewFrames[kSpaceObjectSlotCount];
int16_t asObjectAnimIndexes[kSpaceObjectSlotCount];
int16_t asObjectAnimationDelay[kSpaceObjectSlotCount];
int16_t asObjectFlipArray[kSpaceObjectSlotCount];
int16_t asObjScreenScalesArray[kSpaceObjectSlotCount];
int16_t asObjScreenAngles[kSpaceObjectSlotCount];
// Zero is a real screen column, so OnScreen is true for a slot just reset; only kOffScreen marks
// an object as not drawn.
int16_t asObjectScreenXList[kSpaceObjectSlotCount];
int16_t asObjectScreenYArray[kSpaceObjectSlotCount];
int16_t asObjDistancesTable[kSpaceObjectSlotCount];
int16_t asPreviousObjectDistance[kSpaceObjectSlotCount];
FixedVector aObjectViewPositionsList[kSpaceObjectSlotCount];
// From here on the arrays have ten entries, so an object slot of 10 or more would index past their
// end; IsShipSlot tells whether a slot may be used.
int32_t aeShipSide[kShipSlotCount];
int32_t aeShipMissionType[kShipSlotCount];
int32_t aeShipObjectiveList[kShipSlotCount];
int32_t aeShipTacticArray[kShipSlotCount];
int32_t aeShipManeuversTable[kShipSlotCount];
int32_t aeSpecialManeuvers[kShipSlotCount];
int32_t aiPilotLevel[kShipSlotCount];
int32_t anShipFuelsTable[kShipSlotCount];
int16_t asShipMaximumSpeedArray[kShipSlotCount];
int16_t asShipAfterburnerTimer[kShipSlotCount];
int16_t anYawTarget[kShipSlotCount];
int16_t anPitchGoal[kShipSlotCount];
int16_t anRollGoal[kShipSlotCount];
uint8_t acShipPointingModeList[kShipSlotCount];
uint8_t acShipIonDriveDmg[kShipSlotCount];
uint8_t abShipExhaustHeatList[kShipSlotCount];
uint8_t acShipTargetTable[kShipSlotCount];
// Stored unsigned but read as a signed roster index: 255 becomes -1 when cast to int8_t.
uint8_t acShipRating[kShipSlotCount];
uint8_t acTurnIntervalArray[kShipSlotCount];
uint8_t acTurnRegulatorsArray[kShipSlotCount];
uint8_t acShipSpawnNavPt[kShipSlotCount];
int16_t nShipMissionIndices[kShipSlotCount];
int16_t anShipMissionShips[kShipSlotCount];
int16_t asShipWingLeaderArray[kShipSlotCount];
int16_t asCapitalShipViewFramesTable[kShipSlotCount];
ShipWeaponLoadout aShipWeaponsTable[kShipSlotCount];
int16_t asShipWpnEnergyList[kShipSlotCount];
int16_t aasShipArmor[kShipSlotCount][4];
int16_t aasShipShield[kShipSlotCount][2];
int16_t aasShipMaximumShieldTable[kShipSlotCount][2];
uint8_t acShipDmg[kShipSlotCount];
uint8_t acPilotHitPointsArray[kShipSlotCount];
uint8_t acPreviousAttackers[kShipSlotCount];
uint8_t acWingmanMessageStatesArray[kShipSlotCount];
uint8_t acShipSequence[kShipSlotCount];
int16_t asShipTotal[kShipSlotCount];
FixedVector aShipDestinationsArray[kShipSlotCount];
FixedVector aShipMissionSpotArray[kShipSlotCount];
uint8_t abShipNavPtIdx[kShipSlotCount];
uint8_t abShipTurnList[kShipSlotCount];
uint8_t acShipStressList[kShipSlotCount];
// All twenty values are written out because a shorter list would fill the rest with 0, which is
// the player's slot and not an empty entry. A change of kHazardObjectCount has to be matched here.
uint8_t abHazardObjects[kHazardObjectCount] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                               255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
int16_t nFreeShipSlot = -1;
int16_t nYourWingman = -1;
int16_t nNavPointerObject = -1;
int32_t bKelvraObjectsActive = 0;

namespace {

// Every element of the world's arrays starts as zero bits (null for the shape pointers).
template <typename T, size_t N>
void ZeroArray(T (&array)[N]) {
  // Clearing bytes is valid only for types without construction or copy logic of their own; an
  // element type that gains some stops the build here.
  static_assert(std::is_trivially_copyable_v<T>, "world arrays hold plain values");
  // The parameter is a reference to an array, so sizeof covers all N elements, padding included;
  // with a plain pointer it would be the pointer's size.
  std::memset(static_cast<void*>(array), 0, sizeof array);
}

}  // namespace

// The clears do not depend on each other, so their order is free. The object-type table is
// separate and has its own ResetObjectTypes.
void ResetObjectWorld() {
  ZeroArray(aeObjectClass);
  ZeroArray(aeObjectTypeList);
  ZeroArray(aShipPositionsArray);
  ZeroArray(aShipVelocity);
  ZeroArray(aShipRightVector);
  ZeroArray(aShipUpVector);
  ZeroArray(aShipFwdVec);
  ZeroArray(anShipSpeed);
  ZeroArray(anObjPitchRot);
  ZeroArray(anObjectYawRotation);
  ZeroArray(anObjectRollRotationList);
  ZeroArray(asObjectCollisionRadius);
  ZeroArray(awObjMassArray);
  ZeroArray(asObjAfterburnerVelocities);
  ZeroArray(awObjectScales);
  // This only forgets the shape pointers; nothing they point to is released here.
  ZeroArray(apObjShapeArray);
  ZeroArray(asObjectCounterArray);
  ZeroArray(acObjOwnersTable);
  ZeroArray(acObjCollisionGraceTicks);
  ZeroArray(acLastCollisionObjects);
  ZeroArray(asShipAccumulatedDmg);
  ZeroArray(asObjectViewFrames);
  ZeroArray(asObjectAnimIndexes);
  ZeroArray(asObjectAnimationDelay);
  ZeroArray(asObjectFlipArray);
  ZeroArray(asObjScreenScalesArray);
  ZeroArray(asObjScreenAngles);
  ZeroArray(asObjectScreenXList);
  ZeroArray(asObjectScreenYArray);
  ZeroArray(asObjDistancesTable);
  ZeroArray(asPreviousObjectDistance);
  ZeroArray(aObjectViewPositionsList);
  ZeroArray(aeShipSide);
  ZeroArray(aeShipMissionType);
  ZeroArray(aeShipObjectiveList);
  ZeroArray(aeShipTacticArray);
  ZeroArray(aeShipManeuversTable);
  ZeroArray(aeSpecialManeuvers);
  ZeroArray(aiPilotLevel);
  ZeroArray(anShipFuelsTable);
  ZeroArray(asShipMaximumSpeedArray);
  ZeroArray(asShipAfterburnerTimer);
  ZeroArray(anYawTarget);
  ZeroArray(anPitchGoal);
  ZeroArray(anRollGoal);
  ZeroArray(acShipPointingModeList);
  ZeroArray(acShipIonDriveDmg);
  ZeroArray(abShipExhaustHeatList);
  ZeroArray(acShipTargetTable);
  ZeroArray(acShipRating);
  ZeroArray(acTurnIntervalArray);
  ZeroArray(acTurnRegulatorsArray);
  ZeroArray(acShipSpawnNavPt);
  ZeroArray(nShipMissionIndices);
  ZeroArray(anShipMissionShips);
  ZeroArray(asShipWingLeaderArray);
  ZeroArray(asCapitalShipViewFramesTable);
  // A cleared loadout has cCount 0, so LoadoutMountCount reports no mounts in use.
  ZeroArray(aShipWeaponsTable);
  ZeroArray(asShipWpnEnergyList);
  ZeroArray(aasShipArmor);
  ZeroArray(aasShipShield);
  ZeroArray(aasShipMaximumShieldTable);
  ZeroArray(acShipDmg);
  ZeroArray(acPilotHitPointsArray);
  ZeroArray(acPreviousAttackers);
  ZeroArray(acWingmanMessageStatesArray);
  ZeroArray(acShipSequence);
  ZeroArray(asShipTotal);
  ZeroArray(aShipDestinationsArray);
  ZeroArray(aShipMissionSpotArray);
  ZeroArray(abShipNavPtIdx);
  ZeroArray(abShipTurnList);
  ZeroArray(acShipStressList);
  // These three hold slot numbers, where 0 would mean the player, so they return to -1 as in their
  // definitions.
  nFreeShipSlot = -1;
  nYourWingman = -1;
  nNavPointerObject = -1;
  bKelvraObjectsActive = 0;
  // memset can write 255 directly because each entry is a single byte, which makes all twenty
  // entries empty again.
  std::memset(abHazardObjects, kNoSlotByte, sizeof abHazardObjects);
}
