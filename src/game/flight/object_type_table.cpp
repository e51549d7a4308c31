// The built-in object-type table: ship classes, weapons and effects, encoded into the packed
// records.
#include <cstdint>

#include "game/flight/animation_tables.h"
#include "game/flight/object_types.h"

// Holds the packed record of every object type and fills it from two readable tables, one for
// ships and one for weapons and effects. A loader object calls ResetObjectTypes during static
// initialisation; that clears the whole array and passes the rows one by one to EncodeType, which
// writes them through the field setters. A row's place in its table decides its type number, and
// the ships' mounts refer to weapons by that number, so the order of rows is part of the data.
// Later calls to ResetObjectTypes bring the built-in values back.
ObjectTypeRecord aObjectTypeData[kObjectTypeCount];

namespace {

// One weapon on a ship: its type number, the hardpoint it hangs from and its selection state.
struct MountSource {
  int32_t eWeaponType;
  int16_t sHardpoint;
  // State 0 means selected, as SelectPlayerWeapons reads it, and is what a row gets when it leaves
  // the third number out. In the first ship row {28, 2} starts selected and {28, 3, 1} does not.
  uint8_t cState = 0;
};

// One row of the built-in table, field by field as the record holds them. Effects and weapons
// have no cruise speed, shields, armour or mounts; types 22, 23 and 58-82 are empty records.
struct TypeSource {
  const char* pszName;
  // The class steers set_objects_data: anything below the missile class gets an animation or a
  // fixed view frame and no ship data, while the classes above it have shields, armour, fuel and
  // weapons filled in.
  int32_t eObjectClass;
  // Becomes the slot's collision radius when an object of the type is created.
  int16_t sRadius;
  uint16_t wMass;
  uint16_t wScale;
  int16_t sRecharge;
  // Needs 32 bits, since the ships carry 200000 to 300000, far beyond a 16-bit field.
  int32_t nFuel;
  // Signed because types 34 to 40 and 48 to 50 hold -1, which differs from the 0 of the remaining
  // effects.
  int16_t sDamagePoints;
  // The largest value here is 32000, close to the 16-bit limit of 32767. A constant that does not
  // fit is rejected by the compiler, because brace initialisation allows no narrowing.
  int16_t sShockWave;
  int16_t sMaxSpeed;
  int16_t sCruiseSpeed;
  int32_t nAcceleration;
  int16_t sYawRate;
  // For a type below the missile class without an animation table, set_objects_data uses this
  // number as the view frame; the guns hold 0 and so show frame 0.
  int16_t sPitchRate;
  int16_t sRollRate;
  // set_objects_data copies this into asObjAfterburnerVelocities, so a change here shows up under
  // that name in flight.
  int16_t sSpinResistance;
  // Front, then rear. FillShip takes these both as the starting strength and as the maximum, so a
  // new ship begins with full shields.
  int16_t asShield[2];
  // Front, rear, right, left. FillShip copies the four in this order and, unlike the shields,
  // keeps no separate maximum.
  int16_t asArmour[4];
  // When set, a type below the missile class starts at step 0 of this table with a delay of 1, and
  // animate_shape is called at once. Ships, guns and missiles leave it null.
  const int32_t* pAnimTable;
  // Written by hand and must agree with the mounts listed in the row. Entries past the count are
  // zero, which would otherwise read as a selected mount of type 0 on hardpoint 0, so the count
  // alone tells real mounts from unused ones.
  uint8_t cMountCount;
  // Types 3 and 12 use all ten places; a longer list in a row would not compile.
  MountSource aMounts[kWeaponMountCount];
};

// Columns: name, class, radius, mass, scale, recharge, fuel, damage points, shock wave, top
// speed, cruise speed, acceleration, yaw, pitch, roll, spin resistance, shields front/rear,
// armour front/rear/right/left, animation table, mount count, mounts {type, hardpoint, state}.
// clang-format off
constexpr TypeSource kShipTypes[kShipTypeCount] = {
    {"Skarel", 12, 100, 125, 1024, 5, 200000, 5, 4000, 42, 30, 819, 8, 9, 8, 900, {40, 40}, {45, 40, 30, 30}, nullptr, 5, {{24, 0}, {24, 1}, {28, 2}, {28, 3, 1}, {29, 4, 1}}},  // 0
    {"Ulvarn", 12, 120, 135, 1024, 3, 250000, 6, 6000, 45, 25, 1075, 10, 10, 10, 1000, {80, 75}, {60, 55, 50, 50}, nullptr, 9, {{24, 14, 1}, {24, 18, 1}, {25, 12}, {25, 20}, {31, 16, 1}, {30, 15}, {30, 17, 1}, {28, 13, 1}, {28, 19, 1}}},  // 1
    {"Quillond", 12, 165, 160, 1152, 6, 280000, 7, 6000, 36, 15, 614, 6, 6, 7, 1300, {60, 50}, {85, 80, 65, 65}, nullptr, 7, {{26, 6}, {26, 11}, {28, 5}, {28, 10, 1}, {29, 7, 1}, {29, 8, 1}, {29, 9, 1}}},  // 2
    {"Strevo", 12, 180, 200, 1152, 3, 300000, 8, 8000, 40, 25, 588, 6, 5, 6, 2000, {70, 70}, {100, 90, 80, 80}, nullptr, 10, {{25, 23}, {25, 28}, {26, 21, 1}, {26, 30, 1}, {29, 22}, {29, 29, 1}, {31, 24, 1}, {31, 27, 1}, {30, 26, 1}, {33, 25, 1}}},  // 3
    {"Aldessa", 13, 240, 400, 1024, 5, 200000, 70, 20000, 25, 10, 256, 3, 3, 3, 4000, {150, 150}, {110, 100, 100, 110}, nullptr, 2, {{27, 51}, {27, 50}}},  // 4
    {"Morrovant", 13, 240, 400, 1024, 4, 200000, 60, 20000, 15, 10, 128, 2, 2, 2, 10000, {120, 120}, {80, 80, 60, 60}, nullptr, 1, {{27, 54}}},  // 5
    {"Bruskel", 13, 240, 400, 1024, 4, 200000, 60, 10000, 15, 10, 128, 2, 2, 2, 20000, {120, 120}, {80, 80, 60, 60}, nullptr, 1, {{27, 54}}},  // 6
    {"Corlan", 13, 500, 5000, 2048, 2, 200000, 200, 30000, 20, 15, 256, 2, 2, 2, 20000, {240, 240}, {220, 200, 200, 200}, nullptr, 5, {{31, 47}, {27, 48}, {27, 49}, {27, 50}, {27, 51}}},  // 7
    {"Ardent Gale", 13, 700, 10000, 4096, 1, 200000, 560, 30000, 0, 0, 256, 1, 1, 1, 20000, {300, 300}, {240, 200, 250, 250}, nullptr, 8, {{27, 33}, {27, 34}, {27, 35}, {27, 36}, {27, 37}, {27, 38}, {27, 39}, {27, 40}}},  // 8
    {"Kesvri", 12, 120, 120, 1024, 10, 200000, 5, 4000, 48, 30, 972, 14, 12, 22, 1000, {35, 35}, {30, 20, 15, 15}, nullptr, 3, {{24, 0}, {24, 1}, {28, 31, 1}}},  // 9
    {"Mozhrin", 12, 160, 140, 1024, 6, 200000, 7, 6000, 40, 23, 768, 10, 14, 10, 1200, {50, 50}, {45, 35, 30, 30}, nullptr, 7, {{24, 0}, {24, 1}, {33, 32}, {33, 32, 1}, {33, 32, 1}, {29, 31}, {29, 31, 1}}},  // 10
    {"Threx", 12, 140, 126, 1024, 5, 200000, 6, 6000, 36, 20, 716, 7, 10, 7, 1200, {80, 80}, {90, 100, 80, 80}, nullptr, 6, {{24, 0}, {24, 1}, {30, 31, 1}, {29, 31}, {29, 31, 1}, {29, 31, 1}}},  // 11
    {"Vokuun", 12, 140, 126, 1024, 4, 200000, 7, 7000, 32, 20, 614, 6, 6, 14, 1400, {100, 95}, {140, 120, 100, 100}, nullptr, 10, {{24, 0}, {24, 1}, {26, 21}, {26, 30}, {31, 31, 1}, {29, 31}, {29, 31, 1}, {33, 32, 1}, {33, 32, 1}, {33, 32, 1}}},  // 12
    {"Zhetra", 12, 160, 180, 1024, 7, 200000, 7, 8000, 28, 20, 512, 5, 5, 5, 1600, {160, 160}, {200, 100, 170, 170}, nullptr, 8, {{25, 41}, {25, 44}, {24, 42}, {24, 43}, {24, 45}, {24, 46}, {30, 31, 1}, {29, 31}}},  // 13
    {"Nhakvar", 13, 200, 200, 1536, 4, 200000, 45, 12000, 15, 10, 460, 4, 4, 4, 4000, {70, 70}, {80, 80, 60, 60}, nullptr, 0, {}},  // 14
    {"Ruvaan", 13, 260, 400, 2048, 5, 200000, 35, 24000, 15, 10, 204, 2, 2, 2, 5000, {170, 100}, {90, 60, 90, 90}, nullptr, 4, {{27, 54}, {33, 55, 1}, {33, 55, 1}, {33, 55, 1}}},  // 15
    {"Kethavi", 13, 260, 400, 2048, 5, 200000, 35, 16000, 15, 10, 204, 2, 2, 2, 5000, {70, 70}, {80, 80, 60, 60}, nullptr, 4, {{27, 54}, {33, 55, 1}, {33, 55, 1}, {33, 55, 1}}},  // 16
    {"Tavoro", 13, 325, 3000, 4096, 3, 200000, 90, 20000, 15, 10, 256, 2, 2, 2, 18000, {200, 120}, {200, 90, 180, 180}, nullptr, 7, {{31, 47}, {27, 48}, {27, 49}, {27, 50}, {27, 51}, {27, 52}, {27, 53}}},  // 17
    {"Gharvon", 13, 450, 10000, 4096, 2, 200000, 110, 30000, 15, 10, 256, 2, 2, 2, 10000, {270, 170}, {280, 140, 260, 260}, nullptr, 8, {{31, 47}, {31, 47}, {27, 48}, {27, 49}, {27, 50}, {27, 51}, {27, 52}, {27, 53}}},  // 18
    {"Pelkhar", 13, 600, 10000, 2048, 1, 200000, 320, 30000, 15, 10, 204, 1, 1, 1, 10000, {70, 70}, {80, 80, 60, 60}, nullptr, 0, {}},  // 19
    {"Yrsha", 13, 400, 12000, 4096, 1, 200000, 200, 32000, 20, 15, 179, 1, 1, 1, 15000, {270, 170}, {280, 140, 260, 260}, nullptr, 8, {{31, 47}, {31, 47}, {27, 48}, {27, 49}, {27, 50}, {27, 51}, {27, 52}, {27, 53}}},  // 20
    {"Star post", 13, 400, 20000, 2048, 4, 200000, 120, 32000, 0, 0, 0, 0, 0, 0, 10000, {200, 200}, {180, 180, 180, 180}, nullptr, 8, {{27, 33}, {27, 36}, {27, 37}, {27, 40}, {30, 33}, {30, 36}, {30, 37}, {30, 40}}},  // 21
};

// Types 24-57: the offset-18 column is the guns' energy per shot and the missiles' and mine's
// recharge figure, the fuel column their lifetime in frames.
constexpr int32_t kFirstEffectType = 24;
// Row n is type 24 + n, so the mine at row 9 is type 33. A row inserted or removed in the middle
// renumbers those after it, and ship mounts and the type numbers used in code would then point at
// other entries.
constexpr TypeSource kWeaponAndEffectTypes[] = {
    {"Laser cannon", 8, 10, 0, 512, 7, 30, 25, 0, 160, 0, 0, 0, 0, 0, 0, {0, 0}, {0, 0, 0, 0}, nullptr, 0, {}},  // 24
    {"Neutron gun", 8, 10, 1, 832, 14, 20, 40, 0, 140, 0, 0, 0, 0, 0, 0, {0, 0}, {0, 0, 0, 0}, nullptr, 0, {}},  // 25
    {"Mass driver", 8, 10, 0, 512, 9, 25, 30, 0, 120, 0, 0, 0, 0, 0, 0, {0, 0}, {0, 0, 0, 0}, nullptr, 0, {}},  // 26
    {"", 8, 15, 0, 832, 15, 40, 50, 1000, 150, 0, 0, 0, 0, 0, 0, {0, 0}, {0, 0, 0, 0}, nullptr, 0, {}},  // 27
    {"Plix DF", 11, 20, 5, 768, 500, 120, 4, 14500, 130, 0, 1433, 15, 15, 15, 100, {0, 0}, {0, 0, 0, 0}, nullptr, 0, {}},  // 28
    {"Stravik HS", 11, 20, 5, 768, 400, 140, 4, 13500, 110, 0, 1689, 11, 11, 11, 100, {0, 0}, {0, 0, 0, 0}, nullptr, 0, {}},  // 29
    {"Karso FF", 11, 20, 5, 768, 400, 160, 4, 10500, 90, 0, 1689, 11, 11, 11, 100, {0, 0}, {0, 0, 0, 0}, nullptr, 0, {}},  // 30
    {"Veltrisk IR", 11, 20, 5, 768, 400, 110, 4, 11500, 110, 0, 1689, 11, 11, 11, 100, {0, 0}, {0, 0, 0, 0}, nullptr, 0, {}},  // 31
    {"", 11, 25, 10, 768, 400, 200, 4, 30000, 50, 0, 1280, 10, 10, 10, 100, {0, 0}, {0, 0, 0, 0}, nullptr, 0, {}},  // 32
    {"Brastovel", 10, 20, 5, 768, 110, 120, 4, 10000, 20, 0, 0, 0, 2, 2, 0, {0, 0}, {0, 0, 0, 0}, anAnimMine, 0, {}},  // 33
    {"", 9, 100, 300, 640, 0, 0, -1, 0, 0, 0, 0, 0, 1, 13, 0, {0, 0}, {0, 0, 0, 0}, anAnimAsteroidForward, 0, {}},  // 34
    {"", 9, 100, 300, 640, 0, 0, -1, 0, 0, 0, 0, 0, 1, 12, 0, {0, 0}, {0, 0, 0, 0}, anAnimAsteroidShortForward, 0, {}},  // 35
    {"", 9, 100, 300, 640, 0, 0, -1, 0, 0, 0, 0, 0, 1, 13, 0, {0, 0}, {0, 0, 0, 0}, anAnimAsteroidReverse, 0, {}},  // 36
    {"", 9, 100, 300, 640, 0, 0, -1, 0, 0, 0, 0, 0, 1, 12, 0, {0, 0}, {0, 0, 0, 0}, anAnimAsteroidShortReverse, 0, {}},  // 37
    {"", 9, 100, 300, 640, 0, 0, -1, 0, 0, 0, 0, 0, 2, 13, 0, {0, 0}, {0, 0, 0, 0}, anAnimAsteroidForward, 0, {}},  // 38
    {"", 9, 100, 300, 640, 0, 0, -1, 0, 0, 0, 0, 0, 2, 12, 0, {0, 0}, {0, 0, 0, 0}, anAnimAsteroidShortForward, 0, {}},  // 39
    {"", 6, 10, 4, 192, 0, 0, -1, 0, 0, 0, 0, 0, 2, 13, 0, {0, 0}, {0, 0, 0, 0}, anAnimAsteroidForward, 0, {}},  // 40
    {"", 6, 10, 1, 2048, 0, 0, 0, 0, 0, 0, 0, 0, 2, 5, 0, {0, 0}, {0, 0, 0, 0}, anAnimGirder, 0, {}},  // 41
    {"", 6, 10, 1, 2048, 0, 0, 0, 0, 0, 0, 0, 0, 2, 5, 0, {0, 0}, {0, 0, 0, 0}, anAnimTubing, 0, {}},  // 42
    {"", 6, 20, 2, 1280, 0, 0, 0, 0, 0, 0, 0, 0, 1, 11, 0, {0, 0}, {0, 0, 0, 0}, anAnimMetalSheet, 0, {}},  // 43
    {"", 6, 20, 2, 1280, 0, 0, 0, 0, 0, 0, 0, 0, 1, 15, 0, {0, 0}, {0, 0, 0, 0}, anAnimWing, 0, {}},  // 44
    {"", 6, 20, 2, 768, 0, 0, 0, 0, 0, 0, 0, 0, 1, 15, 0, {0, 0}, {0, 0, 0, 0}, anAnimGlass, 0, {}},  // 45
    {"", 6, 2, 1, 1792, 0, 0, 0, 0, 0, 0, 0, 0, 1, 5, 0, {0, 0}, {0, 0, 0, 0}, anAnimORing, 0, {}},  // 46
    {"", 6, 6, 1, 1536, 0, 0, 0, 0, 0, 0, 0, 0, 1, 5, 0, {0, 0}, {0, 0, 0, 0}, anAnimPipe, 0, {}},  // 47
    {"", 5, 0, 0, 768, 0, 0, -1, 6000, 0, 0, 0, 0, 1, 0, 0, {0, 0}, {0, 0, 0, 0}, anAnimExplosion0, 0, {}},  // 48
    {"", 5, 0, 0, 256, 0, 0, -1, 6000, 0, 0, 0, 0, 1, 0, 0, {0, 0}, {0, 0, 0, 0}, anAnimExplosion1, 0, {}},  // 49
    {"", 5, 0, 0, 256, 0, 0, -1, 6000, 0, 0, 0, 0, 1, 0, 0, {0, 0}, {0, 0, 0, 0}, anAnimExplosion2, 0, {}},  // 50
    {"", 5, 0, 0, 256, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, {0, 0}, {0, 0, 0, 0}, anAnimLaserSpark, 0, {}},  // 51
    {"", 5, 0, 0, 256, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 0, {0, 0}, {0, 0, 0, 0}, anAnimRedSpark, 0, {}},  // 52
    {"", 5, 0, 0, 256, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 0, {0, 0}, {0, 0, 0, 0}, anAnimBlueSpark, 0, {}},  // 53
    {"", 5, 1, 1, 256, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 0, {0, 0}, {0, 0, 0, 0}, anAnimSparkTrail, 0, {}},  // 54
    {"", 7, 0, 0, 256, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {0, 0}, {0, 0, 0, 0}, nullptr, 0, {}},  // 55
    {"", 6, 6, 1, 512, 0, 0, 0, 0, 0, 0, 0, 0, 1, 12, 0, {0, 0}, {0, 0, 0, 0}, anAnimEjectedPilot, 0, {}},  // 56
    {"", 5, 0, 0, 1024, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, {0, 0}, {0, 0, 0, 0}, anAnimHyperspaceJumpFlash, 0, {}},  // 57
};
// clang-format on

constexpr int32_t kEffectTypeCount =
    static_cast<int32_t>(sizeof kWeaponAndEffectTypes / sizeof kWeaponAndEffectTypes[0]);
// 24 plus 34 rows gives 58. This catches a row added or lost, but not two rows that have changed
// places.
static_assert(kFirstEffectType + kEffectTypeCount == 58, "the weapons and effects end at type 57");

// Packs one row into its record. The setters know where each field lies in the bytes, so the row
// layout above can differ from the record's without harm, as long as every field is passed on
// here.
void EncodeType(int32_t type, const TypeSource& source) {
  SetObjectTypeName(type, source.pszName);
  SetObjectTypeField(type, kOtClass, source.eObjectClass);
  SetObjectTypeField(type, kOtRadius, source.sRadius);
  SetObjectTypeField(type, kOtMass, source.wMass);
  SetObjectTypeField(type, kOtScale, source.wScale);
  SetObjectTypeField(type, kOtRecharge, source.sRecharge);
  SetObjectTypeField(type, kOtFuel, source.nFuel);
  SetObjectTypeField(type, kOtDamagePoints, source.sDamagePoints);
  SetObjectTypeField(type, kOtShockWave, source.sShockWave);
  SetObjectTypeField(type, kOtMaxSpeed, source.sMaxSpeed);
  SetObjectTypeField(type, kOtCruiseSpeed, source.sCruiseSpeed);
  // The table's address has a setter of its own because it is a pointer and not a number like the
  // other fields.
  SetObjectTypeAnimTable(type, source.pAnimTable);
  SetObjectTypeField(type, kOtAcceleration, source.nAcceleration);
  SetObjectTypeField(type, kOtYawRate, source.sYawRate);
  SetObjectTypeField(type, kOtPitchRate, source.sPitchRate);
  SetObjectTypeField(type, kOtRollRate, source.sRollRate);
  SetObjectTypeField(type, kOtSpinResistance, source.sSpinResistance);
  SetObjectTypeField(type, kOtMountCount, source.cMountCount);
  // Writes every mount place, not just those within the count, so unused places receive the row's
  // zeros and nothing of an earlier type stays behind in them.
  for (int mount = 0; mount < kWeaponMountCount; ++mount) {
    SetObjectTypeFieldAt(type, kOtMountType, mount, source.aMounts[mount].eWeaponType);
    SetObjectTypeFieldAt(type, kOtMountHardpoint, mount, source.aMounts[mount].sHardpoint);
    SetObjectTypeFieldAt(type, kOtMountState, mount, source.aMounts[mount].cState);
  }
  // The index is the side, so the order must stay as in the row: 0 front and 1 rear for shields,
  // then 0 to 3 for front, rear, right and left armour.
  for (int side = 0; side < 2; ++side)
    SetObjectTypeFieldAt(type, kOtShield, side, source.asShield[side]);
  for (int side = 0; side < 4; ++side)
    SetObjectTypeFieldAt(type, kOtArmour, side, source.asArmour[side]);
}

// The program starts with the built-in table, before any code can look at it.
struct BuiltInTableLoader {
  // Both source tables are constexpr, so they are ready whenever this constructor runs, whatever
  // the order of other static objects.
  BuiltInTableLoader() { ResetObjectTypes(); }
} builtInTableLoader;

}  // namespace

// Can be called again at any time to drop changed type data. Objects already in flight keep the
// radius, mass, scale and loadout that set_objects_data copied into their slots; they take the
// restored values only when filled anew.
void ResetObjectTypes() {
  // Clearing comes first because the loops below skip types 22, 23 and 58 upward; without it those
  // records would keep whatever had been written to them.
  for (ObjectTypeRecord& record : aObjectTypeData) {
    for (uint8_t& byte : record.abBytes) byte = 0;
  }
  // Ship rows map straight to type numbers, starting at 0.
  for (int32_t type = 0; type < kShipTypeCount; ++type) EncodeType(type, kShipTypes[type]);
  for (int32_t n = 0; n < kEffectTypeCount; ++n) {
    // The offset leaves the gap between the last ship, type 21, and the first weapon, type 24.
    EncodeType(kFirstEffectType + n, kWeaponAndEffectTypes[n]);
  }
}
