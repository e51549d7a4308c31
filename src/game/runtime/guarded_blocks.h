// A look into the guarded allocator's live blocks: the room behind a pointer, and the check and
// report of damaged guard zones.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t kGuardZoneBytes = 1024;  // each of the two zones around a block
constexpr uint8_t kGuardZoneByte = 0xAB;
constexpr int32_t kGuardZoneWords = 256;    // 32-bit words compared per zone

// Bytes from pointer to the end of the caller's area of the live guarded block that holds it;
// -1 when it lies in none.
int64_t GuardedBytesAvailable(const void* pointer);

// The state of a block's guard zones. The lower zone is checked first; the upper one only
// when the lower one is clean.
struct GuardZoneDamage {
  int32_t bUpperZone;     // 1 when the damage lies above the caller's bytes
  int32_t nDamagedWords;  // words that are not 0xABABABAB, 0 when both zones are clean
};
GuardZoneDamage CheckGuardZones(const uint8_t* callerBytes, uint32_t size);

// The text of the "NOTICE" box for a damaged block: "Memory at %p %swritten. Corruption :
// (%i/%i) %s" with "under" or "over" and the severity NAUGHTY, BAD (65 words), SEVERE (129) or
// EXTREME (193).
void FormatGuardZoneNotice(char* text, size_t size, const void* callerBytes,
                           GuardZoneDamage damage);
