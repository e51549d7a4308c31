// MT-32 and CM-32L ROM discovery: the chosen ROM folder and model, and the matching pair of a
// control ROM and a PCM ROM found in the folder.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kSdlMt32FolderSize = 4096;   // 4,095 characters
constexpr size_t kSdlMt32MachineSize = 32;    // 31 characters
constexpr int kSdlMt32RomTableSize = 64;
constexpr int kSdlMt32FolderEntryLimit = 512;
constexpr uint32_t kSdlMt32RomMinBytes = 32768;
constexpr uint32_t kSdlMt32RomMaxBytes = 1048576;

extern char g_szSdlMt32RomDirectory[kSdlMt32FolderSize];  // the ROM folder, empty = none set
extern char g_szSdlMt32Machine[kSdlMt32MachineSize];      // requested machine, empty = any

struct SdlMt32RomEntry {
  char path[4096];
  char id[40];           // the library's ROM id; "_a"/"_b" and "_l"/"_h" mark halves
  char description[80];  // the library's description, or the id
};

struct SdlMt32RomSet {
  char machine[kSdlMt32MachineSize];
  const SdlMt32RomEntry* control;
  const SdlMt32RomEntry* controlSecond;  // the "_b" half when the control ROM is split
  const SdlMt32RomEntry* pcm;
  const SdlMt32RomEntry* pcmSecond;      // the "_h" half when the PCM ROM is split
};

// Keeps copies of the folder and the machine id (null counts as empty).
void SdlSetMt32Roms(const char* folder, const char* machine);
const char* SdlGetMt32RomDirectory();
const char* SdlGetMt32Machine();
// Scans folder into table (kSdlMt32RomTableSize entries) and picks the set for machine (any
// machine, in the preferred order, when empty): 1, else 0 with the reason in message.
int SdlFindMt32RomSet(const char* folder, const char* machine, SdlMt32RomEntry* table,
                      SdlMt32RomSet* set, char* message, size_t size);
// 1 when the first count entries of table hold a complete set for machine.
int SdlMatchMt32Machine(const char* machine, const SdlMt32RomEntry* table, int count,
                        SdlMt32RomSet* set);
// 1 with a one-line description of the folder's set, else 0 with the reason.
int SdlDescribeMt32Roms(const char* folder, const char* machine, char* text, size_t size);
// The whole file (SDL's allocator) when it holds 32,768 to 1,048,576 bytes, else null.
uint8_t* SdlReadMt32File(const char* path, size_t* size);
