// Tests of the object-type records: the packed layout byte by byte, and spot values of the
// built-in table and its animation tables.
#include "game/flight/object_types.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "game/flight/animation_tables.h"

namespace {

// The type table is global and these tests write into it, so it is restored on both sides. The
// reset before a test protects it from other suites, the one after it keeps scratch records and
// test pointers from reaching them.
class ObjectTypes : public ::testing::Test {
 protected:
  void SetUp() override { ResetObjectTypes(); }
  void TearDown() override { ResetObjectTypes(); }
};

// Reads a little-endian number by going from its highest byte down. The scale 1024 is stored as 00
// 04: the loop takes 04 first, shifts it up and adds 00, which gives 0x0400. Going byte by byte
// avoids unaligned reads. The result is not sign-extended, so a negative field would come out as a
// large positive number.
uint32_t BytesAt(int32_t type, size_t offset, size_t width) {
  uint32_t value = 0;
  for (size_t b = width; b-- > 0;) value = (value << 8) | aObjectTypeData[type].abBytes[offset + b];
  return value;
}

TEST_F(ObjectTypes, EveryFieldSitsAtItsOffset) {
  struct Case {
    ObjectTypeField field;
    int index;
    size_t offset;
    size_t width;
  };
  // A mount takes 7 bytes: type 4, hardpoint 2, state 1. Mount 9 therefore starts at 53 + 9 x 7 =
  // 116, with its hardpoint at 120 and its state at 122. Shield and armour entries are 2 bytes
  // each, which puts armour 3 at 127 + 6 = 133.
  const Case cases[] = {
      {kOtClass, 0, 8, 4},         {kOtRadius, 0, 12, 2},       {kOtMass, 0, 14, 2},
      {kOtScale, 0, 16, 2},        {kOtRecharge, 0, 18, 2},     {kOtFuel, 0, 20, 4},
      {kOtDamagePoints, 0, 24, 2}, {kOtShockWave, 0, 26, 2},    {kOtMaxSpeed, 0, 28, 2},
      {kOtCruiseSpeed, 0, 30, 2},  {kOtAcceleration, 0, 40, 4}, {kOtYawRate, 0, 44, 2},
      {kOtPitchRate, 0, 46, 2},    {kOtRollRate, 0, 48, 2},     {kOtSpinResistance, 0, 50, 2},
      {kOtMountCount, 0, 52, 1},   {kOtMountType, 0, 53, 4},    {kOtMountHardpoint, 0, 57, 2},
      {kOtMountState, 0, 59, 1},   {kOtMountType, 9, 116, 4},   {kOtMountHardpoint, 9, 120, 2},
      {kOtMountState, 9, 122, 1},  {kOtShield, 0, 123, 2},      {kOtShield, 1, 125, 2},
      {kOtArmour, 0, 127, 2},      {kOtArmour, 3, 133, 2},
  };
  constexpr int32_t kScratch = 82;  // an empty record
  for (const Case& c : cases) {
    // The record is cleared for every case, so any byte that is not zero outside the field is a
    // stray write by the setter.
    std::memset(aObjectTypeData[kScratch].abBytes, 0, kObjectTypeRecordSize);
    // The bytes of a pattern all differ, so swapped bytes are noticed, and the top bit is set, so
    // a value that is negative in its width must still be stored bit for bit. The four-byte
    // pattern should appear in memory as 67 45 23 81.
    const uint32_t pattern = c.width == 4 ? 0x81234567u : c.width == 2 ? 0x8123u : 0x81u;
    SetObjectTypeFieldAt(kScratch, c.field, c.index, static_cast<int32_t>(pattern));
    for (size_t at = 0; at < kObjectTypeRecordSize; ++at) {
      const bool inside = at >= c.offset && at < c.offset + c.width;
      // The shift is worked out only inside the field. Before it, the difference of the unsigned
      // offsets would wrap round and the shift count would be meaningless.
      const uint8_t expected =
          inside ? static_cast<uint8_t>(pattern >> (8 * (at - c.offset))) : uint8_t{0};
      // The assertion ends the test at the first wrong byte, because a field at the wrong offset
      // would otherwise report a failure for each byte it touches.
      ASSERT_EQ(aObjectTypeData[kScratch].abBytes[at], expected)
          << "field " << c.field << "[" << c.index << "], byte " << at;
    }
  }
  // Pointers are native and unaligned at 0, 32, 135 and 143.
  static int marker;
  // The stored pointer is fetched with memcpy because offset 135 is odd, and reading it through a
  // void** would be an unaligned access. The two pointers are 8 bytes apart, so the layout expects
  // 8-byte pointers.
  std::memset(aObjectTypeData[kScratch].abBytes, 0, kObjectTypeRecordSize);
  SetObjectTypeShape(kScratch, &marker);
  void* stored = nullptr;
  std::memcpy(&stored, aObjectTypeData[kScratch].abBytes + 135, sizeof stored);
  EXPECT_EQ(stored, &marker);
  EXPECT_EQ(GetObjectTypeShape(kScratch), &marker);
  SetObjectTypeTargetPicture(kScratch, &marker);
  std::memcpy(&stored, aObjectTypeData[kScratch].abBytes + 143, sizeof stored);
  EXPECT_EQ(stored, &marker);
}

TEST_F(ObjectTypes, TheBuiltInUlvarnRecordByteByByte) {
  struct Case {
    size_t offset;
    size_t width;
    uint32_t value;
  };
  // The values are raw bytes read without the getters, so a mistake shared by a getter and its
  // setter cannot hide here. Mount 8, the last of the nine, starts at 53 + 8 x 7 = 109.
  const Case cases[] = {
      {8, 4, 12},   {12, 2, 120},  {14, 2, 135},  {16, 2, 1024}, {18, 2, 3},    {20, 4, 250000},
      {24, 2, 6},   {26, 2, 6000}, {28, 2, 45},   {30, 2, 25},   {40, 4, 1075}, {44, 2, 10},
      {46, 2, 10},  {48, 2, 10},   {50, 2, 1000}, {52, 1, 9},    {53, 4, 24},   {57, 2, 14},
      {59, 1, 1},   {60, 4, 24},   {64, 2, 18},   {66, 1, 1},    {67, 4, 25},   {71, 2, 12},
      {73, 1, 0},   {109, 4, 28},  {113, 2, 19},  {115, 1, 1},   {123, 2, 80},  {125, 2, 75},
      {127, 2, 60}, {129, 2, 55},  {131, 2, 50},  {133, 2, 50},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BytesAt(1, c.offset, c.width), c.value) << "offset " << c.offset;
  EXPECT_STREQ(GetObjectTypeName(1), "Ulvarn");
  for (size_t at = 135; at < kObjectTypeRecordSize; ++at) {
    EXPECT_EQ(aObjectTypeData[1].abBytes[at], 0) << "no shape or picture attached, byte " << at;
  }
}

TEST_F(ObjectTypes, SpotValuesOfTheBuiltInTable) {
  struct Case {
    int32_t type;
    ObjectTypeField field;
    int index;
    int32_t value;
  };
  // The -1 of type 34 checks that two-byte fields are sign-extended when read: FF FF must not come
  // out as 65535. Type 3 uses all ten mounts, so index 9 covers the end of the mount list. Types
  // 22, 23, 58 and 82 are empty records.
  const Case cases[] = {
      {0, kOtAcceleration, 0, 819}, {0, kOtArmour, 0, 45},          {3, kOtMountCount, 0, 10},
      {3, kOtMountType, 9, 33},     {3, kOtMountHardpoint, 9, 25},  {3, kOtMountState, 9, 1},
      {8, kOtRadius, 0, 700},       {8, kOtMass, 0, 10000},         {8, kOtMaxSpeed, 0, 0},
      {9, kOtRollRate, 0, 22},      {12, kOtShield, 1, 95},         {13, kOtArmour, 1, 100},
      {14, kOtMountCount, 0, 0},    {20, kOtAcceleration, 0, 179},  {21, kOtAcceleration, 0, 0},
      {21, kOtMass, 0, 20000},      {24, kOtFuel, 0, 30},           {24, kOtDamagePoints, 0, 25},
      {24, kOtMaxSpeed, 0, 160},    {24, kOtRecharge, 0, 7},        {27, kOtShockWave, 0, 1000},
      {28, kOtRecharge, 0, 500},    {29, kOtAcceleration, 0, 1689}, {32, kOtMaxSpeed, 0, 50},
      {33, kOtClass, 0, 10},        {33, kOtPitchRate, 0, 2},       {34, kOtDamagePoints, 0, -1},
      {40, kOtScale, 0, 192},       {40, kOtClass, 0, 6},           {44, kOtRollRate, 0, 15},
      {48, kOtShockWave, 0, 6000},  {55, kOtClass, 0, 7},           {57, kOtScale, 0, 1024},
      {22, kOtClass, 0, 0},         {23, kOtScale, 0, 0},           {58, kOtClass, 0, 0},
      {82, kOtClass, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetObjectTypeFieldAt(c.type, c.field, c.index), c.value)
        << "type " << c.type << " field " << c.field << "[" << c.index << "]";
  }
  EXPECT_STREQ(GetObjectTypeName(0), "Skarel");
  EXPECT_STREQ(GetObjectTypeName(8), "Ardent Gale");
  EXPECT_STREQ(GetObjectTypeName(21), "Star post");
  EXPECT_STREQ(GetObjectTypeName(31), "Veltrisk IR");
  EXPECT_STREQ(GetObjectTypeName(33), "Brastovel");
  // An empty string and a null pointer mean different things: a type that exists without a name
  // gives "", while an empty record gives null. Callers have to test for null before they use the
  // text.
  EXPECT_STREQ(GetObjectTypeName(27), "") << "effects have an empty name";
  EXPECT_STREQ(GetObjectTypeName(50), "");
  EXPECT_EQ(GetObjectTypeName(22), nullptr) << "empty records are all zero";
  // The addresses are compared, not the steps: a record points to a shared table, as types 38 and
  // 40 do with the same one.
  EXPECT_EQ(GetObjectTypeAnimTable(33), anAnimMine);
  EXPECT_EQ(GetObjectTypeAnimTable(38), anAnimAsteroidForward);
  EXPECT_EQ(GetObjectTypeAnimTable(40), anAnimAsteroidForward);
  EXPECT_EQ(GetObjectTypeAnimTable(57), anAnimHyperspaceJumpFlash);
  EXPECT_EQ(GetObjectTypeAnimTable(24), nullptr);
  EXPECT_EQ(GetObjectTypeAnimTable(0), nullptr) << "a ship's exhaust table comes with its shape";

  ShipWeaponLoadout loadout;
  // The loadout is written to the caller's structure. Mounts 2 and 3 have different states, which
  // shows that the state is read for each mount separately.
  GetObjectTypeWeapons(10, &loadout);
  EXPECT_EQ(loadout.cCount, 7);
  EXPECT_EQ(loadout.aMounts[2].eWeaponType, 33);
  EXPECT_EQ(loadout.aMounts[2].sHardpoint, 32);
  EXPECT_EQ(loadout.aMounts[2].cState, 0);
  EXPECT_EQ(loadout.aMounts[3].cState, 1);
}

TEST_F(ObjectTypes, TypesOutsideTheTableAndTheReset) {
  EXPECT_EQ(GetObjectTypeField(83, kOtClass), 0);
  EXPECT_EQ(GetObjectTypeField(-1, kOtRadius), 0);
  EXPECT_EQ(GetObjectTypeName(200), nullptr);
  SetObjectTypeField(83, kOtClass, 5);  // ignored, and nothing beside the table is written
  // Shield 2 would lie at 123 + 2 x 2 = 127, where armour 0 of this type holds 60. Reading 0
  // instead of 60 proves that the index is checked against the field's own length.
  EXPECT_EQ(GetObjectTypeFieldAt(1, kOtShield, 2), 0) << "an index past the field reads 0";

  SetObjectTypeField(0, kOtMaxSpeed, 99);
  // The table's own address merely serves as a pointer that is not null. The reset has to restore
  // the numbers and also drop attached shapes.
  SetObjectTypeShape(0, aObjectTypeData);
  ResetObjectTypes();
  EXPECT_EQ(GetObjectTypeField(0, kOtMaxSpeed), 42);
  EXPECT_EQ(GetObjectTypeShape(0), nullptr);
}

// A step is one number: the low bits hold a frame or an amount and the higher bits say what to do
// with it. 0x40 and 0x80 mirror the frame, 0x400 grows and 0x800 shrinks. So 0x406 is 0x400 + 6, a
// growth of 6, and 0x820 is 0x800 + 0x20, a shrink of 32.
TEST(AnimationTables, StepCodesOfTheTables) {
  EXPECT_EQ(anAnimMine[3], 1 | 0x40) << "frame 1 mirrored left-right";
  EXPECT_EQ(anAnimMine[4], 0x9000) << "jump to 0";
  EXPECT_EQ(anAnimAsteroidReverse[0], 13);
  EXPECT_EQ(anAnimAsteroidReverse[13], 0);
  EXPECT_EQ(anAnimGlass[8], 18 | 0x80) << "mirrored top-bottom on the way back";
  EXPECT_EQ(anAnimGlass[15], 20);
  EXPECT_EQ(anAnimWing[0], 13);
  EXPECT_EQ(anAnimWing[15], 28);
  EXPECT_EQ(anAnimExplosion1[1], 0x406) << "grow 6";
  EXPECT_EQ(anAnimExplosion1[14], 5);
  EXPECT_EQ(anAnimExplosion1[20], 0xA000);
  EXPECT_EQ(anAnimExplosion2[11], 6);
  EXPECT_EQ(anAnimHyperspaceJumpFlash[10], 0x410);
  EXPECT_EQ(anAnimHyperspaceJumpFlash[11], 0x820) << "shrink 32";
  EXPECT_EQ(anAnimHyperspaceJumpFlash[16], 1);
  EXPECT_EQ(anAnimHyperspaceJumpFlash[21], 0xA000);
  int grows = 0;
  int shrinks = 0;
  for (int32_t code : anAnimHyperspaceJumpFlash) {
    // Codes with a bit in 0xF000, such as the jump 0x9000, are control steps and are left out
    // first. The two bits in 0xC00 then tell growing from shrinking, and a plain frame has
    // neither.
    if ((code & 0xF000) == 0 && (code & 0xC00) == 0x400) ++grows;
    if ((code & 0xF000) == 0 && (code & 0xC00) == 0x800) ++shrinks;
  }
  EXPECT_EQ(grows, 10);
  EXPECT_EQ(shrinks, 9);
}

}  // namespace
