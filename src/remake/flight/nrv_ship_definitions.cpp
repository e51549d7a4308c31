// The remake's object definitions: its ship rows, weapons, effects and their animation
// tables, the fuel, loadouts and starting ammunition of its ship types.
#include "remake/flight/nrv_ship_definitions.h"

#include <cstdint>
#include <cstring>

#include "game/flight/animation_tables.h"
#include "remake/flight/nrv_flight.h"

// Holds the remake's ship, weapon and effect numbers as constant rows and turns them into
// object-type records. The first install encodes the rows into the live table aObjectTypeData,
// copies the result to nrvObjectDefinitions and derives the starting ammunition. Each install then
// copies those records over the live table and adds the ship types' fuel and mounts. The live
// table is work space as well as destination, so its earlier content is lost unless the caller
// saved it. Fuel, counts, loadouts and ship rows are matched by position alone: row n is ship type
// n in all four.
ObjectTypeRecord nrvObjectDefinitions[kObjectTypeCount];

// clang-format off
const int32_t nrvShipFuel[kNrvShipTypes] = {
    200000, 250000, 280000, 300000, 200000, 200000, 200000, 200000, 200000, 200000, 280000,
    200000, 200000, 200000, 280000, 200000, 200000, 200000, 200000, 200000, 200000, 200000};

// Type 14's own entry was 8 with six mounts filled, so two empty mounts (weapon type 0 at
// hardpoint 0) would have been armed; it counts the six it has, as every other row does.
const uint8_t nrvWeaponCounts[kNrvShipTypes] = {5, 9, 7, 10, 2, 1, 1, 5, 8, 3, 7,
                                                6, 1, 8, 6, 4, 4, 7, 8, 8, 8, 8};

// Types 18, 19 and 20 share these eight mounts, so a change here alters all three, and their
// entries in nrvWeaponCounts must stay 8.
#define NRV_HEAVY_MOUNTS {{31, 47, 0}, {31, 47, 0}, {27, 48, 0}, {27, 49, 0}, {27, 50, 0}, {27, 51, 0}, {27, 52, 0}, {27, 53, 0}}
// Each triple is weapon type, hardpoint and state. Row n must fill exactly nrvWeaponCounts[n]
// mounts from the front: row 0 has five triples and a count of 5, row 3 has ten and a count of 10.
// Mounts left out are zero. Several mounts may name one hardpoint, as mounts 2-4 of type 10 do
// with 32.
const WeaponMount nrvWeaponLoadouts[kNrvShipTypes][kWeaponMountCount] = {
    {{24, 0, 0}, {24, 1, 0}, {28, 2, 0}, {28, 3, 1}, {29, 4, 1}},
    {{24, 14, 1}, {24, 18, 1}, {25, 12, 0}, {25, 20, 0}, {31, 16, 1}, {30, 15, 0}, {30, 17, 1}, {28, 13, 1}, {28, 19, 1}},
    {{26, 6, 0}, {26, 11, 0}, {28, 5, 0}, {28, 10, 1}, {29, 7, 1}, {29, 8, 1}, {29, 9, 1}},
    {{25, 23, 0}, {25, 28, 0}, {26, 21, 1}, {26, 30, 1}, {29, 22, 0}, {29, 29, 1}, {31, 24, 1}, {31, 27, 1}, {30, 26, 1}, {33, 25, 1}},
    {{27, 51, 0}, {27, 50, 0}},
    {{27, 54, 0}},
    {{27, 54, 0}},
    {{31, 47, 0}, {27, 48, 0}, {27, 49, 0}, {27, 50, 0}, {27, 51, 0}},
    {{27, 56, 0}, {27, 57, 0}, {27, 58, 0}, {27, 59, 0}, {27, 60, 0}, {27, 61, 0}, {27, 62, 0}, {27, 40, 0}},
    {{24, 0, 0}, {24, 1, 0}, {28, 31, 1}},
    {{24, 0, 0}, {24, 1, 0}, {33, 32, 0}, {33, 32, 1}, {33, 32, 1}, {29, 31, 0}, {29, 31, 1}},
    {{24, 0, 0}, {24, 1, 0}, {30, 31, 1}, {29, 31, 0}, {29, 31, 1}, {29, 31, 1}},
    {{24, 0, 0}},
    {{25, 41, 0}, {25, 44, 0}, {24, 42, 0}, {24, 43, 0}, {24, 45, 0}, {24, 46, 0}, {30, 31, 1}, {29, 31, 0}},
    {{25, 41, 0}, {25, 44, 0}, {26, 42, 0}, {26, 43, 0}, {31, 31, 1}, {29, 31, 0}},
    {{27, 54, 0}, {33, 55, 1}, {33, 55, 1}, {33, 55, 1}},
    {{27, 54, 0}, {33, 55, 1}, {33, 55, 1}, {33, 55, 1}},
    {{31, 47, 0}, {27, 48, 0}, {27, 49, 0}, {27, 50, 0}, {27, 51, 0}, {27, 52, 0}, {27, 53, 0}},
    NRV_HEAVY_MOUNTS,
    NRV_HEAVY_MOUNTS,
    NRV_HEAVY_MOUNTS,
    {{27, 56, 0}, {27, 59, 0}, {27, 60, 0}, {27, 40, 0}, {30, 56, 0}, {30, 59, 0}, {30, 60, 0}, {30, 40, 0}},
};
#undef NRV_HEAVY_MOUNTS
// clang-format on

uint8_t aNrvWeaponAmmo[kNrvAmmoShipSlots][kNrvAmmoMounts];
uint8_t aNrvInitialWeaponAmmo[kNrvAmmoShipTypes][kNrvAmmoMounts];

namespace {

// Frame codes of the animation tables (animate_shape): a frame number, 0x80 mirrored top to
// bottom, then the loop or end code.
constexpr int32_t kLoop = kAnimJumpToStart;
constexpr int32_t kEnd = kAnimEnd;
// Joined to a frame number by a bitwise or, so the number must stay below 0x80: frame 18 mirrored
// is 18 + 128 = 146.
constexpr int32_t kMirrored = kAnimMirrorTopBottom;
// Must leave room for the closing code. The longest table, kExplosionLarge, takes 23 entries:
// frames 0-21 and the end code.
constexpr int kLongestTable = 32;

// The struct lets the constexpr builders return an array by value. No length is stored and unused
// entries are 0, the same as frame 0, so the closing code alone marks where a table stops.
struct AnimTable {
  int32_t anCodes[kLongestTable];
};

// first..last (or last..first when first > last), then the closing code.
constexpr AnimTable Run(int first, int last, int32_t closing) {
  AnimTable t{};
  int n = 0;
  const int step = first <= last ? 1 : -1;
  // The test for last follows the store, so last is included and first == last still gives one
  // frame. Run(11, 0, kLoop) stores 11, 10 and so on down to 0, then the loop code at index 12.
  for (int f = first;; f += step) {
    t.anCodes[n++] = f;
    if (f == last) break;
  }
  t.anCodes[n] = closing;
  return t;
}

// Frames 12-19 forward, 18 down to 12 mirrored, then 20: 8 + 7 + 1 = 16 frames, with the loop code
// at index 16. The way back starts at 18, so frame 19 appears once.
constexpr AnimTable Glass() {
  AnimTable t{};
  int n = 0;
  for (int f = 12; f <= 19; ++f) t.anCodes[n++] = f;
  for (int f = 18; f >= 12; --f) t.anCodes[n++] = f | kMirrored;
  t.anCodes[n++] = 20;
  t.anCodes[n] = kLoop;
  return t;
}

// Stores frames 0-9 twice each (0, 0, 1, 1 up to 9, 9) and the end code at index 20. Type 57 has
// one step per entry, so the doubling holds each frame for two steps.
constexpr AnimTable JumpFlash() {
  AnimTable t{};
  int n = 0;
  for (int f = 0; f <= 9; ++f) {
    t.anCodes[n++] = f;
    t.anCodes[n++] = f;
  }
  t.anCodes[n] = kEnd;
  return t;
}

// The effect rows point at these tables and EncodeEffect passes on the address of their codes, so
// they need static storage that outlives the build.
constexpr AnimTable kLaser = Run(0, 3, kLoop);
constexpr AnimTable kNeutron = Run(0, 5, kLoop);
constexpr AnimTable kMassDriver = Run(0, 2, kLoop);
constexpr AnimTable kMine = Run(0, 13, kLoop);
constexpr AnimTable kTwelveForward = Run(0, 11, kLoop);
constexpr AnimTable kTwelveBack = Run(11, 0, kLoop);
constexpr AnimTable kGirder = Run(0, 5, kLoop);
constexpr AnimTable kTubing = Run(6, 11, kLoop);
constexpr AnimTable kSheet = Run(0, 12, kLoop);
constexpr AnimTable kWing = Run(13, 28, kLoop);
constexpr AnimTable kGlass = Glass();
constexpr AnimTable kORing = Run(21, 26, kLoop);
constexpr AnimTable kPipe = Run(27, 32, kLoop);
// The explosions and sparks close with kEnd where the tables above loop, so their frames run
// through once.
constexpr AnimTable kExplosionSmall = Run(0, 14, kEnd);
constexpr AnimTable kExplosionGlare = Run(0, 19, kEnd);
constexpr AnimTable kExplosionLarge = Run(0, 21, kEnd);
constexpr AnimTable kSpark = Run(0, 5, kEnd);
constexpr AnimTable kShortSpark = Run(0, 3, kEnd);
constexpr AnimTable kPilot = Run(0, 12, kLoop);
constexpr AnimTable kJumpFlash = JumpFlash();

// A row carries no type number, fuel or mounts. Its position is its type, so a row inserted in the
// middle would shift the later ships away from their fuel and loadouts. The signed 16-bit fields
// end at 32767; the largest shock wave used is 32000.
struct ShipRow {
  const char* pszName;
  int32_t eClass;
  int16_t sRadius;
  uint16_t wMass;
  uint16_t wScale;
  int16_t sRecharge;
  int16_t sDamagePoints;
  int16_t sShockWave;
  int16_t sMaxSpeed;
  int16_t sCruiseSpeed;
  int32_t nAcceleration;
  int16_t asRates[3];  // yaw, pitch, roll
  int16_t sAfterburner;
  int16_t asShield[2];
  int16_t asArmour[4];
};

// clang-format off
constexpr ShipRow kShips[kNrvShipTypes] = {
    {"Skarel", 12, 100, 125, 768, 5, 5, 4000, 42, 30, 819, {8, 9, 8}, 900, {40, 40}, {45, 40, 30, 30}},
    {"Ulvarn", 12, 120, 135, 1024, 3, 6, 6000, 45, 25, 1075, {10, 10, 10}, 1000, {80, 75}, {60, 55, 50, 50}},
    {"Quillond", 12, 140, 160, 1152, 6, 7, 6000, 36, 15, 716, {8, 8, 9}, 1200, {60, 50}, {85, 80, 65, 65}},
    {"Strevo", 12, 180, 200, 1152, 3, 8, 8000, 40, 25, 588, {8, 7, 8}, 2000, {70, 70}, {100, 90, 80, 80}},
    {"Aldessa", 13, 240, 400, 1024, 5, 70, 20000, 25, 10, 256, {3, 3, 3}, 4000, {150, 150}, {110, 100, 100, 110}},
    {"Morrovant", 13, 240, 400, 1024, 4, 60, 20000, 15, 10, 128, {2, 2, 2}, 10000, {120, 120}, {80, 80, 60, 60}},
    {"Bruskel", 13, 240, 400, 1024, 4, 60, 10000, 15, 10, 128, {2, 2, 2}, 20000, {120, 120}, {80, 80, 60, 60}},
    {"Corlan", 13, 500, 5000, 2048, 2, 200, 30000, 20, 15, 256, {2, 2, 2}, 20000, {240, 240}, {220, 200, 200, 200}},
    {"Ardent Gale", 13, 700, 10000, 3328, 1, 560, 30000, 0, 0, 256, {1, 1, 1}, 20000, {300, 300}, {240, 200, 250, 250}},
    {"Kesvri", 12, 120, 120, 896, 10, 5, 4000, 48, 30, 972, {14, 12, 22}, 1000, {35, 35}, {30, 20, 15, 15}},
    {"Mozhrin", 12, 160, 140, 896, 6, 7, 6000, 40, 23, 768, {10, 14, 10}, 1200, {60, 50}, {75, 70, 55, 55}},
    {"Threx", 12, 140, 126, 1024, 5, 6, 6000, 36, 20, 716, {7, 10, 7}, 1200, {80, 80}, {90, 100, 80, 80}},
    {"Vokuun", 12, 140, 126, 1024, 4, 7, 7000, 32, 20, 614, {6, 6, 14}, 1400, {100, 95}, {140, 120, 100, 100}},
    {"Zhetra", 12, 160, 180, 1024, 7, 7, 8000, 28, 20, 512, {7, 7, 7}, 1600, {160, 160}, {200, 100, 170, 170}},
    {"Tthova", 12, 160, 180, 1024, 3, 7, 8000, 38, 30, 844, {12, 10, 15}, 1400, {150, 180}, {180, 140, 170, 170}},
    {"Ruvaan", 13, 260, 400, 2048, 5, 35, 24000, 15, 10, 204, {2, 2, 2}, 5000, {170, 100}, {90, 60, 90, 90}},
    {"Kethavi", 13, 260, 400, 2048, 5, 35, 16000, 15, 10, 204, {2, 2, 2}, 5000, {70, 70}, {80, 80, 60, 60}},
    {"Tavoro", 13, 425, 3000, 3072, 3, 120, 20000, 15, 10, 256, {2, 2, 2}, 18000, {200, 120}, {200, 90, 180, 180}},
    {"Gharvon", 13, 550, 10000, 4096, 2, 110, 30000, 15, 10, 256, {2, 2, 2}, 10000, {270, 170}, {280, 140, 260, 260}},
    {"Pelkhar", 13, 600, 15000, 4096, 1, 320, 30000, 15, 10, 204, {1, 1, 1}, 15000, {370, 370}, {280, 240, 360, 360}},
    {"Yrsha", 13, 500, 12000, 4096, 1, 200, 32000, 20, 15, 179, {1, 1, 1}, 15000, {270, 170}, {280, 140, 260, 260}},
    {"Star post", 13, 500, 20000, 2048, 4, 120, 32000, 0, 0, 0, {0, 0, 0}, 10000, {200, 200}, {180, 180, 180, 180}},
};
// clang-format on

// Weapons (24-33) and effects (34-82): every field not given is 0.
struct EffectRow {
  // The record this row is written to, so gaps are allowed: types 22, 23 and 58-60 have no row in
  // any of the tables and keep all-zero records.
  int32_t nType;
  const char* pszName;
  int32_t eClass;
  int16_t sRadius;
  uint16_t wMass;
  uint16_t wScale;
  int16_t sRecharge;  // a gun's energy per shot, a missile's or mine's rate
  int32_t nLifetime;  // the fuel field: a shot's lifetime in steps
  int16_t sDamagePoints;
  int16_t sShockWave;
  int16_t sMaxSpeed;
  int32_t nAcceleration;
  int16_t asRates[3];  // yaw, pitch (an animation's steps per entry), roll
  // Null for types 27-32 and 55. The record's animation slot can also refer to a type's exhaust
  // chunk, a reference NrvFreeFlightImages clears before it frees the chunk.
  const AnimTable* pAnim;
};

// clang-format off
constexpr EffectRow kEffects[] = {
    {24, "Laser cannon", 8, 10, 0, 512, 7, 30, 25, 0, 160, 0, {0, 2, 0}, &kLaser},
    {25, "Neutron gun", 8, 10, 1, 832, 14, 20, 40, 0, 140, 0, {0, 2, 0}, &kNeutron},
    {26, "Mass driver", 8, 10, 0, 512, 9, 25, 30, 0, 120, 0, {0, 2, 0}, &kMassDriver},
    {27, "", 8, 15, 0, 832, 15, 40, 50, 4000, 150, 0, {0, 0, 0}, nullptr},
    {28, "Plix DF", 11, 20, 5, 768, 500, 120, 4, 14500, 130, 1433, {15, 15, 15}, nullptr},
    {29, "Stravik HS", 11, 20, 5, 768, 400, 140, 4, 13500, 110, 1689, {11, 11, 11}, nullptr},
    {30, "Karso FF", 11, 20, 5, 768, 400, 160, 4, 10500, 90, 1689, {11, 11, 11}, nullptr},
    {31, "Veltrisk IR", 11, 20, 5, 768, 400, 110, 4, 11500, 110, 1689, {11, 11, 11}, nullptr},
    {32, "", 11, 25, 10, 768, 400, 200, 4, 30000, 50, 1280, {10, 10, 10}, nullptr},
    {33, "Brastovel", 10, 40, 5, 512, 110, 120, 30, 18000, 20, 0, {0, 2, 2}, &kMine},
    {34, "", 9, 100, 300, 640, 0, 0, 255, 0, 0, 0, {0, 1, 13}, &kTwelveForward},
    {35, "", 9, 100, 300, 640, 0, 0, 255, 0, 0, 0, {0, 1, 12}, &kTwelveForward},
    {36, "", 9, 100, 300, 640, 0, 0, 255, 0, 0, 0, {0, 1, 13}, &kTwelveBack},
    {37, "", 9, 100, 300, 640, 0, 0, 255, 0, 0, 0, {0, 1, 12}, &kTwelveBack},
    {38, "", 9, 100, 300, 640, 0, 0, 255, 0, 0, 0, {0, 2, 13}, &kTwelveForward},
    {39, "", 9, 100, 300, 640, 0, 0, 255, 0, 0, 0, {0, 2, 12}, &kTwelveForward},
    {40, "", 6, 10, 4, 192, 0, 0, 255, 0, 0, 0, {0, 2, 13}, &kTwelveForward},
    {41, "", 6, 10, 1, 2048, 0, 0, 0, 0, 0, 0, {0, 2, 5}, &kGirder},
    {42, "", 6, 10, 1, 2048, 0, 0, 0, 0, 0, 0, {0, 2, 5}, &kTubing},
    {43, "", 6, 20, 2, 1280, 0, 0, 0, 0, 0, 0, {0, 1, 11}, &kSheet},
    {44, "", 6, 20, 2, 1280, 0, 0, 0, 0, 0, 0, {0, 1, 15}, &kWing},
    {45, "", 6, 20, 2, 768, 0, 0, 0, 0, 0, 0, {0, 1, 15}, &kGlass},
    {46, "", 6, 2, 1, 1792, 0, 0, 0, 0, 0, 0, {0, 1, 5}, &kORing},
    {47, "", 6, 6, 1, 1536, 0, 0, 0, 0, 0, 0, {0, 1, 5}, &kPipe},
    {48, "", 5, 0, 0, 768, 0, 0, 255, 6000, 0, 0, {0, 1, 0}, &kExplosionSmall},
    {49, "", 5, 0, 0, 512, 0, 0, 255, 6000, 0, 0, {0, 1, 0}, &kExplosionGlare},
    {50, "", 5, 0, 0, 1024, 0, 0, 255, 6000, 0, 0, {0, 1, 0}, &kExplosionLarge},
    {51, "", 5, 0, 0, 256, 0, 0, 0, 0, 0, 0, {0, 1, 0}, &kSpark},
    {52, "", 5, 0, 0, 256, 0, 0, 0, 0, 0, 0, {0, 2, 3}, &kShortSpark},
    {53, "", 5, 0, 0, 256, 0, 0, 0, 0, 0, 0, {0, 2, 3}, &kShortSpark},
    {54, "", 5, 1, 1, 256, 0, 0, 0, 0, 0, 0, {0, 2, 3}, &kShortSpark},
    {55, "", 7, 0, 0, 256, 0, 0, 0, 0, 0, 0, {0, 0, 0}, nullptr},
    {56, "", 6, 6, 1, 512, 0, 0, 0, 0, 0, 0, {0, 1, 12}, &kPilot},
    {57, "", 5, 0, 0, 2048, 0, 0, 0, 0, 0, 0, {0, 1, 0}, &kJumpFlash},
    {61, "", 8, 150, 100, 2048, 0, 160, 10, 20000, 0, 0, {0, 1, 12}, &kTwelveForward},
    {63, "", 8, 150, 100, 1152, 0, 160, 10, 20000, 0, 0, {0, 1, 15}, &kTwelveForward},
    {67, "", 8, 150, 100, 1792, 0, 160, 10, 20000, 0, 0, {0, 1, 12}, &kTwelveForward},
    {70, "", 8, 150, 100, 1024, 0, 160, 10, 10000, 0, 0, {0, 1, 12}, &kTwelveForward},
    {71, "", 8, 150, 100, 1024, 0, 160, 10, 10000, 0, 0, {0, 1, 12}, &kTwelveForward},
};
// clang-format on

// The wreck pieces 62, 64-66, 68, 69 and 72-82 share one row.
constexpr int32_t kWreckTypes[] = {62, 64, 65, 66, 68, 69, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82};
// EncodeEffect takes its target from its argument and does not read nType, so the 0 here does not
// touch ship type 0.
constexpr EffectRow kWreck = {0, "", 6, 10, 1, 2048, 0, 0, 0, 0, 0, 0, {0, 1, 12}, &kTwelveForward};

// Writes a row into nrvObjectDefinitions through the shared accessors, which address
// aObjectTypeData: the table is encoded in place and copied out.
void EncodeShip(int32_t type, const ShipRow& r) {
  // Fuel, mounts and the animation table are not written here and keep the zeros from
  // BuildDefinitions; the install adds the fuel and mounts.
  SetObjectTypeName(type, r.pszName);
  SetObjectTypeField(type, kOtClass, r.eClass);
  SetObjectTypeField(type, kOtRadius, r.sRadius);
  SetObjectTypeField(type, kOtMass, r.wMass);
  SetObjectTypeField(type, kOtScale, r.wScale);
  SetObjectTypeField(type, kOtRecharge, r.sRecharge);
  SetObjectTypeField(type, kOtDamagePoints, r.sDamagePoints);
  SetObjectTypeField(type, kOtShockWave, r.sShockWave);
  SetObjectTypeField(type, kOtMaxSpeed, r.sMaxSpeed);
  SetObjectTypeField(type, kOtCruiseSpeed, r.sCruiseSpeed);
  SetObjectTypeField(type, kOtAcceleration, r.nAcceleration);
  SetObjectTypeField(type, kOtYawRate, r.asRates[0]);
  SetObjectTypeField(type, kOtPitchRate, r.asRates[1]);
  SetObjectTypeField(type, kOtRollRate, r.asRates[2]);
  // For a ship, the afterburner value travels in the record's spin resistance field.
  SetObjectTypeField(type, kOtSpinResistance, r.sAfterburner);
  for (int side = 0; side < 2; ++side) SetObjectTypeFieldAt(type, kOtShield, side, r.asShield[side]);
  for (int side = 0; side < 4; ++side) SetObjectTypeFieldAt(type, kOtArmour, side, r.asArmour[side]);
}

// Effect rows have no cruise speed, spin resistance, shields, armour or mounts, so those fields
// rely on the table having been cleared first.
void EncodeEffect(int32_t type, const EffectRow& r) {
  SetObjectTypeName(type, r.pszName);
  SetObjectTypeField(type, kOtClass, r.eClass);
  SetObjectTypeField(type, kOtRadius, r.sRadius);
  SetObjectTypeField(type, kOtMass, r.wMass);
  SetObjectTypeField(type, kOtScale, r.wScale);
  SetObjectTypeField(type, kOtRecharge, r.sRecharge);
  SetObjectTypeField(type, kOtFuel, r.nLifetime);
  SetObjectTypeField(type, kOtDamagePoints, r.sDamagePoints);
  SetObjectTypeField(type, kOtShockWave, r.sShockWave);
  SetObjectTypeField(type, kOtMaxSpeed, r.sMaxSpeed);
  SetObjectTypeField(type, kOtAcceleration, r.nAcceleration);
  SetObjectTypeField(type, kOtYawRate, r.asRates[0]);
  SetObjectTypeField(type, kOtPitchRate, r.asRates[1]);
  SetObjectTypeField(type, kOtRollRate, r.asRates[2]);
  SetObjectTypeAnimTable(type, r.pAnim == nullptr ? nullptr : r.pAnim->anCodes);
}

// Matches the rows of class 10 and 11. The guns, 24-27, fall outside the range, and so does weapon
// type 0 of an unused mount.
bool IsReleaseWeapon(int32_t type) { return type >= 28 && type <= 33; }

// One round on each missile or mine mount: a launch empties the mount, as it did before the
// remake counted rounds, and the in-flight computer lists the round it holds.
void FillInitialAmmunition() {
  for (int type = 0; type < kNrvShipTypes; ++type) {
    for (int mount = 0; mount < kNrvAmmoMounts; ++mount) {
      // The count is tested first, so the loadout is read just for mounts in use. Of type 0's five
      // mounts, the two with weapon 24 get 0 and the three with 28, 28 and 29 get 1; later mounts
      // get 0.
      const bool filled = mount < nrvWeaponCounts[type] && IsReleaseWeapon(nrvWeaponLoadouts[type][mount].eWeaponType);
      aNrvInitialWeaponAmmo[type][mount] = filled ? 1 : 0;
    }
  }
}

bool bDefinitionsBuilt = false;

void BuildDefinitions() {
  // The clear has to come first: rows set only some fields and a few types have no row, so
  // leftovers of the previous definitions would end up in nrvObjectDefinitions.
  std::memset(aObjectTypeData, 0, sizeof aObjectTypeData);
  for (int32_t type = 0; type < kNrvShipTypes; ++type) EncodeShip(type, kShips[type]);
  for (const EffectRow& row : kEffects) EncodeEffect(row.nType, row);
  for (int32_t type : kWreckTypes) EncodeEffect(type, kWreck);
  // This copy and the one in NrvInstallObjectDefinitions each use the size of their destination,
  // so the two tables must stay equal in size or one copy would read past its source.
  std::memcpy(nrvObjectDefinitions, aObjectTypeData, sizeof nrvObjectDefinitions);
  FillInitialAmmunition();
  bDefinitionsBuilt = true;
}

}  // namespace

void NrvInstallObjectDefinitions() {
  if (!bDefinitionsBuilt) BuildDefinitions();
  // Resets every record, dropping whatever was written to the live table since the last install.
  // It must precede the loop, because the stored ship records have zero fuel and mounts and would
  // wipe what the loop writes.
  std::memcpy(aObjectTypeData, nrvObjectDefinitions, sizeof aObjectTypeData);
  for (int32_t type = 0; type < kNrvShipTypes; ++type) {
    SetObjectTypeField(type, kOtFuel, nrvShipFuel[type]);
    SetObjectTypeField(type, kOtMountCount, nrvWeaponCounts[type]);
    // Writes the unused mounts too, as zeros. Type 5 gets fuel 200000, a count of 1, and weapon 27
    // at hardpoint 54 in mount 0.
    for (int mount = 0; mount < kWeaponMountCount; ++mount) {
      const WeaponMount& m = nrvWeaponLoadouts[type][mount];
      SetObjectTypeFieldAt(type, kOtMountType, mount, m.eWeaponType);
      SetObjectTypeFieldAt(type, kOtMountHardpoint, mount, m.sHardpoint);
      SetObjectTypeFieldAt(type, kOtMountState, mount, m.cState);
    }
  }
}
