// The object-type table: one byte-packed 151-byte record per type, and the ships' weapon loadouts.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t kObjectTypeCount = 83;
constexpr size_t kObjectTypeRecordSize = 151;
constexpr int32_t kWeaponMountCount = 10;
constexpr size_t kWeaponMountSize = 7;
constexpr size_t kShipWeaponLoadoutSize = 71;  // count byte + 10 mounts of 7 bytes

// Byte offsets of the record's native pointers.
constexpr size_t kObjectTypeNameOffset = 0;
constexpr size_t kObjectTypeAnimTableOffset = 32;
constexpr size_t kObjectTypeWeaponsOffset = 52;
constexpr size_t kObjectTypeShapeOffset = 135;
constexpr size_t kObjectTypeTargetPictureOffset = 143;

// Object types the flight code names.
constexpr int32_t kTypeCarrier = 8;    // the player's carrier, "Ardent Gale"
constexpr int32_t kTypeFirstGun = 24;  // 24-27 guns
constexpr int32_t kTypeFlakShell = 27;
constexpr int32_t kTypeMine = 33;
constexpr int32_t kTypeAsteroid = 34;  // 34-39 asteroids
constexpr int32_t kTypeAsteroidShard = 40;
constexpr int32_t kTypeLaserSpark = 51;
constexpr int32_t kTypeExhaustFlame = 55;
constexpr int32_t kTypeEjectedPilot = 56;
constexpr int32_t kTypeJumpFlash = 57;
constexpr int32_t kTypeDustParticle = 59;  // the star field's dust: no record of its own
constexpr int32_t kTypeBreakUpDust = 60;
constexpr int32_t kShipTypeCount = 22;  // ship classes 0-21

// One byte-packed record; other code swaps whole records or their first 135 bytes as images,
// so the layout is the data, read and written only through the accessors below.
struct ObjectTypeRecord {
  uint8_t abBytes[kObjectTypeRecordSize];
};
static_assert(sizeof(ObjectTypeRecord) == kObjectTypeRecordSize,
              "object-type records are 151 bytes");

// The integer fields of a record (the pointers have their own accessors). Indexed fields:
// kOtShield 0 front, 1 rear; kOtArmour 0 front, 1 rear, 2 right, 3 left; the mount fields 0-9.
enum ObjectTypeField : int {
  kOtClass,           // int32 at 8: object class given to the slot; 0 = empty record
  kOtRadius,          // int16 at 12: collision radius in world units
  kOtMass,            // uint16 at 14
  kOtScale,           // uint16 at 16: 1024 = the shape's own size
  kOtRecharge,        // int16 at 18: ships frames per shield point; guns energy per shot
  kOtFuel,            // int32 at 20: ships fuel; guns, missiles, mine lifetime in frames
  kOtDamagePoints,    // int16 at 24: -1 cannot be destroyed by damage
  kOtShockWave,       // int16 at 26
  kOtMaxSpeed,        // int16 at 28: whole units per frame
  kOtCruiseSpeed,     // int16 at 30
  kOtAcceleration,    // int32 at 40: speed change per frame x 256
  kOtYawRate,         // int16 at 44: degrees per frame
  kOtPitchRate,       // int16 at 46: degrees, or animation delay / fixed view frame below class 11
  kOtRollRate,        // int16 at 48
  kOtSpinResistance,  // int16 at 50
  kOtMountCount,      // byte at 52: mounts in use 0-10
  kOtMountType,       // int32 at 53 + 7 n: weapon object type
  kOtMountHardpoint,  // int16 at 57 + 7 n: child-offset entry
  kOtMountState,      // byte at 59 + 7 n: 0 selected or firing, 1 not
  kOtShield,          // 2 x int16 at 123
  kOtArmour,          // 4 x int16 at 127
  kObjectTypeFieldCount
};

// One weapon mount of a ship's own loadout.
struct WeaponMount {
  int32_t eWeaponType;  // guns 24-27, missiles 28-32, the mine 33
  int16_t sHardpoint;   // entry of the child-offset table where the weapon leaves the ship
  uint8_t cState;       // 0 selected or firing, 1 not
};

// A ship's own copy of its type's loadout, held unpacked; mounts 0 to cCount - 1 are in use,
// those behind them are stale.
struct ShipWeaponLoadout {
  uint8_t cCount;
  WeaponMount aMounts[kWeaponMountCount];
};

// The table, indexed by object type 0-82; starts as the built-in values.
extern ObjectTypeRecord aObjectTypeData[kObjectTypeCount];

// Puts the whole table back to the built-in values (attached shapes, pictures and exhaust
// tables are forgotten).
void ResetObjectTypes();

// A type outside 0-82 reads as an empty record and ignores writes.
int32_t GetObjectTypeField(int32_t type, ObjectTypeField field);
int32_t GetObjectTypeFieldAt(int32_t type, ObjectTypeField field, int index);
void SetObjectTypeField(int32_t type, ObjectTypeField field, int32_t value);
void SetObjectTypeFieldAt(int32_t type, ObjectTypeField field, int index, int32_t value);

const char* GetObjectTypeName(int32_t type);  // null for an empty record
const int32_t* GetObjectTypeAnimTable(int32_t type);
void* GetObjectTypeShape(int32_t type);
void* GetObjectTypeTargetPicture(int32_t type);
void SetObjectTypeName(int32_t type, const char* name);
void SetObjectTypeAnimTable(int32_t type, const int32_t* table);
void SetObjectTypeShape(int32_t type, void* shape);
void SetObjectTypeTargetPicture(int32_t type, void* picture);

// Decodes the record's 71-byte loadout.
void GetObjectTypeWeapons(int32_t type, ShipWeaponLoadout* out);
// Mounts in use, never more than 10 whatever count byte a swapped record brought.
int LoadoutMountCount(const ShipWeaponLoadout& loadout);
