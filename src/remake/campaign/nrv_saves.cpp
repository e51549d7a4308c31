// The remake's save store. The file is read once and checked record by record; from then on the
// memory copy is the truth and every save rewrites all eight slots through a temporary file that
// is flushed to disk before it replaces the old one. A file found invalid is never overwritten.
#include "remake/campaign/nrv_saves.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/campaign/campaign_state.h"
#include "game/campaign/saved_games.h"
#include "game/flight/mission_records.h"
#include "port/autosave.h"
#include "port/le_bytes.h"
#include "port/paths.h"
#include "port/preference_folder.h"
#include "port/whole_file.h"
#include "remake/data/nrv_chunk_file.h"
#include "remake/data/nrv_mission_data.h"

int16_t nNrvDrumlokDeath = 0;
int32_t nNrvContinueSlot = -1;

namespace {

constexpr char kMagic[] = "NRVSAVE1";
constexpr size_t kMagicSize = 8;
// In the file a slot is a little-endian 32-bit order number, a 16-bit Drumlok value and the
// 828-byte record, so slot 2 starts at 8 + 2 * 834 = 1676.
constexpr size_t kSlotStride = 4 + 2 + kSaveGameSlotSize;                  // 834
constexpr size_t kFileSize = kMagicSize + kNrvSaveSlots * kSlotStride;     // 6,680
constexpr size_t kRecord = kSaveGameSlotSize;
constexpr int kDataSets = 3;
constexpr int kSeries = kNrvCampaignSeries;

// The records are kept packed, byte for byte as in the file, so a save can copy the other slots
// straight back out.
uint8_t nrvSaves[kNrvSaveSlots][kRecord];
// A higher number means a later save. A used slot never has 0 here: loading refuses it and writing
// starts at 1.
uint32_t nrvSaveOrder[kNrvSaveSlots];
uint16_t nrvSaveDrumlok[kNrvSaveSlots];
// Must be filled before a record is checked. A count of 0 refuses every mission of that series,
// which is how the demo turns down data sets 1 and 2.
uint8_t nrvSaveMissions[kDataSets][kSeries];  // mission counts, for validation
std::string nrvSavePath;
// Becomes true only when there is no file yet or all eight slots passed their checks. Reading and
// writing slots both depend on it.
bool nrvSavesReady = false;

int16_t S16(const uint8_t* r, size_t at) { return static_cast<int16_t>(SdlReadLe16(r, kRecord, at)); }
bool Terminated(const uint8_t* p, size_t n) { return std::memchr(p, 0, n) != nullptr; }

// A record the remake may load: an empty one, or one whose every field the campaign can hold.
bool NrvCheckSavedGame(const uint8_t* r) {
  // The rest of an empty record is not looked at, so leftover bytes there do no harm.
  if (r[kSaveSlotInUseOffset] == 0) return true;
  if (r[kSaveSlotInUseOffset] != 1 || !Terminated(r, kSaveNameSize)) return false;
  const int16_t dataSet = S16(r, 426);
  // Read as a signed byte, so 128-255 turn negative and fail the lower bound.
  const int series = static_cast<int8_t>(r[382]);
  // This has to come before the mission test, which uses both values to index nrvSaveMissions.
  if (dataSet < 0 || dataSet > 2 || series < 1 || series > kSeries) return false;
  // Missions count from 0: with a count of 5, 0-4 pass and 5 is refused.
  if (r[381] >= 128 || r[381] >= nrvSaveMissions[dataSet][series - 1]) return false;
  const int history = r[383];
  const int16_t ship = S16(r, 362);
  // The history length is bounded here because the loop below uses it to step through the record.
  if (history > kSeriesHistorySize || !((ship >= 0 && ship <= 3) || ship == 10)) return false;
  const int16_t day = S16(r, 412);
  if (day < 1 || day > 365 || S16(r, 414) < 0 || S16(r, 418) < 0) return false;
  // Only the entries the length covers are checked; the bytes after them may hold anything.
  for (int h = 0; h < history; ++h) {
    if (r[384 + h] < 1 || r[384 + h] > kSeries) return false;
  }
  // The entries are 16-bit values from offset 392, so entry 2 is at 396, and each has the same
  // 0-55 range as the Drumlok value.
  for (int w = 0; w < kWingmanCount; ++w) {
    const int16_t killed = S16(r, 392 + 2 * static_cast<size_t>(w));
    if (killed < 0 || killed > kNrvLastDrumlokDeath) return false;
  }
  for (int m = 0; m < kMedalCount; ++m) {
    // The first three medals may hold 0-3, the others only 0 or 1.
    if (r[364 + m] > (m < 3 ? 3 : 1)) return false;
  }
  for (int p = 0; p < kRosterSize; ++p) {
    // Each pilot entry starts with two names back to back; the five 16-bit values follow from byte
    // 28 of the entry.
    const size_t at = kSaveSlotPilotsOffset + kPilotEntrySize * static_cast<size_t>(p);
    if (!Terminated(r + at, kPilotNameSize) || !Terminated(r + at + kPilotNameSize, kPilotNameSize)) return false;
    const int16_t first = S16(r, at + 28), rank = S16(r, at + 30), sorties = S16(r, at + 32);
    const int16_t kills = S16(r, at + 34), last = S16(r, at + 36);
    if (first < 0 || first > 4 || rank < 0 || rank >= kRankCount || sorties < 0 || kills < 0 || last < 0 || last > 4) {
      return false;
    }
  }
  return true;
}

// The used slot saved last (the lower one on a tie), or -1.
int32_t ContinueSlot() {
  int32_t best = -1;
  for (int s = 0; s < kNrvSaveSlots; ++s) {
    if (nrvSaves[s][kSaveSlotInUseOffset] == 0 || nrvSaveOrder[s] == 0) continue;
    // Strictly greater, so an equal order number later in the array does not take over: with
    // orders 3, 7, 7 in slots 0-2, slot 1 wins.
    if (best < 0 || nrvSaveOrder[s] > nrvSaveOrder[best]) best = s;
  }
  return best;
}

// Turns the store off and returns SDL_SetError's -1, so callers can return it directly. A format
// without %d simply ignores the slot argument.
int Unavailable(const char* format, int slot = 0) {
  nrvSavesReady = false;
  nNrvContinueSlot = -1;
  return SDL_SetError(format, slot);
}

// The mission counts of each data set's series, from the campaign tables.
int ReadMissionCounts(const char* dataPath, int full) {
  NrvCMFile file{};
  if (NrvCMOpen(dataPath, &file) != 0) return -1;
  int result = 0;
  // The demo reads only CMP0, which must still be present and long enough although its counts are
  // replaced below.
  for (int set = 0; set < (full ? kDataSets : 1) && result == 0; ++set) {
    char type[16];
    std::snprintf(type, sizeof type, "CMP%d", set);
    NrvCMChunk chunk{};
    if (NrvCMGetChunk(&file, type, 2, &chunk) != 0) {
      result = -1;
    } else if (chunk.nSize < kNrvCampaignChunkBytes) {
      result = SDL_SetError("Truncated NRV campaign table");
    } else {
      // Each series takes 128 bytes with its mission count in byte 7, so series 3 (j = 2) is read
      // at 263.
      for (int j = 0; j < kSeries; ++j) nrvSaveMissions[set][j] = chunk.pBytes[128 * j + 7];
    }
    // Also reached after a failed lookup, where NrvCMGetChunk has left the pointer null and the
    // free does nothing.
    SDL_free(chunk.pBytes);
  }
  NrvCMClose(&file);
  if (result == 0 && !full) {
    // The demo plays one mission of one series.
    std::memset(nrvSaveMissions, 0, sizeof nrvSaveMissions);
    nrvSaveMissions[0][0] = 1;
  }
  return result;
}

}  // namespace

// The running campaign's nNrvDrumlokDeath is not part of the store and keeps its value.
void NrvResetSaves() {
  std::memset(nrvSaves, 0, sizeof nrvSaves);
  std::memset(nrvSaveOrder, 0, sizeof nrvSaveOrder);
  std::memset(nrvSaveDrumlok, 0, sizeof nrvSaveDrumlok);
  std::memset(nrvSaveMissions, 0, sizeof nrvSaveMissions);
  nrvSavePath.clear();
  nrvSavesReady = false;
  nNrvContinueSlot = -1;
}

int SdlNrvSavesReady() { return nrvSavesReady ? 1 : 0; }

// Starts from the reset state, so each early return leaves saving disallowed. Only the two
// successful ends set nrvSavesReady.
int SdlLoadNrvSaves(const char* dataPath, int full) {
  NrvResetSaves();
  char folder[kSdlPathSize];
  if (!SdlGetPreferenceFolder(folder, sizeof folder)) return -1;
  const std::string path = std::string(folder) + (full ? "nrv-saves.dat" : "nrv-demo-saves.dat");
  if (path.size() >= kSdlPathSize) return Unavailable("NRV save path is too long");
  nrvSavePath = path;
  SdlRemoveStaleTemporaries(path.c_str());
  // The counts come first because NrvCheckSavedGame needs them; without them every used slot would
  // look invalid.
  if (ReadMissionCounts(dataPath, full) != 0) {
    nNrvContinueSlot = -1;
    return -1;
  }
  std::vector<uint8_t> bytes;
  // The lower and upper limits are equal, so a file that is not exactly 6,680 bytes is refused.
  switch (SdlReadBoundedFile(path.c_str(), kFileSize, kFileSize, &bytes)) {
    case SdlBoundedRead::kRead:
      break;
    case SdlBoundedRead::kCannotOpen:
      // No file yet is the normal first start: the store is empty but ready. Any other open error
      // leaves saving off, since a save would replace data that could not be read.
      if (errno == ENOENT) {
        SDL_ClearError();
        nrvSavesReady = true;
        return 0;
      }
      SDL_SetError("Cannot read NRV save file %s: %s; existing data has been preserved", path.c_str(),
                   std::strerror(errno));
      nNrvContinueSlot = -1;
      return -1;
    case SdlBoundedRead::kWrongSize:
    case SdlBoundedRead::kFailed:
      return Unavailable("Invalid NRV save file; existing data has been preserved");
  }
  if (std::memcmp(bytes.data(), kMagic, kMagicSize) != 0) {
    return Unavailable("Invalid NRV save file; existing data has been preserved");
  }
  for (int s = 0; s < kNrvSaveSlots; ++s) {
    const size_t at = kMagicSize + kSlotStride * static_cast<size_t>(s);
    const uint32_t sequence = SdlReadLe32(bytes.data(), bytes.size(), at);
    const uint16_t drumlok = SdlReadLe16(bytes.data(), bytes.size(), at + 4);
    const uint8_t* record = bytes.data() + at + 6;
    // An empty slot may have order 0, but a used one may not. The Drumlok value is checked even
    // for an empty slot.
    if (!NrvCheckSavedGame(record) || drumlok > kNrvLastDrumlokDeath ||
        (record[kSaveSlotInUseOffset] != 0 && sequence == 0)) {
      // Earlier passes have already copied their slots, so one bad slot has to clear them all. The
      // error is set after the reset, with the slot counted from 1.
      NrvResetSaves();
      return Unavailable("Invalid NRV save slot %d; existing data has been preserved", s + 1);
    }
    nrvSaveOrder[s] = sequence;
    nrvSaveDrumlok[s] = drumlok;
    std::memcpy(nrvSaves[s], record, kRecord);
  }
  nNrvContinueSlot = ContinueSlot();
  nrvSavesReady = true;
  return 0;
}

int SdlReadNrvSaveGame(int slot, uint8_t* buffer) {
  if (slot < 0 || slot >= kNrvSaveSlots || !nrvSavesReady || nrvSaves[slot][kSaveSlotInUseOffset] == 0) return 0;
  std::memcpy(buffer, nrvSaves[slot], kRecord);
  return 1;
}

int SdlWriteNrvSaveGame(int slot, const uint8_t* buffer) {
  if (slot < 0 || slot >= kNrvSaveSlots || !nrvSavesReady) {
    SDL_SetError("NRV saves are unavailable");
    return 0;
  }
  // The same check as on loading, so a save cannot produce a file that the next start refuses. The
  // range test also lets the value be stored unsigned.
  if (!NrvCheckSavedGame(buffer) || nNrvDrumlokDeath < 0 || nNrvDrumlokDeath > kNrvLastDrumlokDeath) {
    SDL_SetError("Invalid NRV campaign state");
    return 0;
  }
  // Taken over all slots, so the new save becomes the latest: orders 3, 0 and 7 give the next one
  // 8.
  uint32_t highest = 0;
  for (uint32_t order : nrvSaveOrder) highest = order > highest ? order : highest;
  // One more than UINT32_MAX would wrap to 0, which loading refuses for a used slot.
  if (highest == UINT32_MAX || nrvSavePath.size() + 4 >= kSdlPathSize) {
    SDL_SetError("Cannot prepare NRV save file");
    return 0;
  }
  std::vector<uint8_t> image(kFileSize, 0);
  std::memcpy(image.data(), kMagic, kMagicSize);
  for (int s = 0; s < kNrvSaveSlots; ++s) {
    const size_t at = kMagicSize + kSlotStride * static_cast<size_t>(s);
    // The chosen slot comes from the caller and the other seven from memory, which is why the
    // store must have been loaded first.
    const bool written = s == slot;
    SdlWriteLe32(image.data(), kFileSize, at, written ? highest + 1 : nrvSaveOrder[s]);
    SdlWriteLe16(image.data(), kFileSize, at + 4,
                 written ? static_cast<uint16_t>(nNrvDrumlokDeath) : nrvSaveDrumlok[s]);
    std::memcpy(image.data() + at + 6, written ? buffer : nrvSaves[s], kRecord);
  }
  // Through the file's links, keeping its mode, and flushed to disk before the rename, so that a
  // power cut after it cannot leave an empty file.
  switch (SdlReplaceWholeFile(nrvSavePath.c_str(), image.data(), image.size())) {
    case SdlWholeFileWrite::kReplaced:
      break;
    case SdlWholeFileWrite::kNoTemporary:
      SDL_SetError("Cannot create a temporary NRV save file beside %s: %s; the previous saves are unchanged",
                   nrvSavePath.c_str(), std::strerror(errno));
      return 0;
    case SdlWholeFileWrite::kFailed:
      SDL_SetError("Cannot replace NRV save file; the previous saves are unchanged");
      return 0;
  }
  // Memory changes only once the file has been replaced. After a failed write it still matches the
  // old file.
  std::memcpy(nrvSaves[slot], buffer, kRecord);
  nrvSaveOrder[slot] = highest + 1;
  nrvSaveDrumlok[slot] = static_cast<uint16_t>(nNrvDrumlokDeath);
  nNrvContinueSlot = ContinueSlot();
  return 1;
}

int SdlSaveNrvGame(int slot) {
  static SaveGameRecord record;
  // The record is static, so the previous save's contents are cleared before it is filled again.
  std::memset(static_cast<void*>(&record), 0, sizeof record);
  record.bInUse = 1;
  char system[kMissionAuxDataSize + 1];
  SdlNrvAuxText(abSeriesAuxData, system, sizeof system);
  char name[32];
  // Missions are shown from 1, so cMission 4 gives "... 5". Twelve characters, a space and three
  // digits make the 16 at most.
  std::snprintf(name, sizeof name, "%.12s %d", system, stCampaignState.cMission + 1);
  SDL_strlcpy(record.szName, name, sizeof record.szName);  // at most 16 characters
  record.stState = stCampaignState;
  // An address from this run would mean nothing in a later one; SdlLoadNrvGame calls
  // CorrectPointers after restoring the state.
  record.stState.pPlayer = nullptr;
  std::memcpy(static_cast<void*>(record.aPilots), aPilotEntriesList, sizeof record.aPilots);
  uint8_t bytes[kSaveGameSlotSize];
  PackSaveGameSlot(&record, bytes);
  // SaveGame hands the packed record to the remake's store while the remake runs; packed here the
  // same way, it never reaches the game's own saved-game file.
  return SdlWriteNrvSaveGame(slot, bytes) ? 0 : -1;
}

int SdlLoadNrvGame(int slot) {
  uint8_t bytes[kSaveGameSlotSize];
  static SaveGameRecord record;
  std::memset(static_cast<void*>(&record), 0, sizeof record);
  if (!SdlReadNrvSaveGame(slot, bytes)) return SDL_SetError("Cannot load NRV save slot %d", slot + 1);
  UnpackSaveGameSlot(bytes, &record);
  const int16_t dataSet = record.stState.nDataSet;
  if (dataSet < 0 || dataSet > 2 || record.bInUse == 0) return SDL_SetError("Cannot load NRV save slot %d", slot + 1);
  // Every failing return is above this line, so a slot that cannot be loaded leaves the running
  // campaign as it was.
  stCampaignState = record.stState;
  std::memcpy(static_cast<void*>(aPilotEntriesList), record.aPilots, sizeof aPilotEntriesList);
  // Runs after both the state and the roster have been copied, since pPlayer was saved as null.
  CorrectPointers();
  nCampaignDataSet = dataSet;
  // This value is not in the 828-byte record, so it comes from the array kept beside the slots.
  nNrvDrumlokDeath = static_cast<int16_t>(nrvSaveDrumlok[slot]);
  bCampaignActive = 1;
  SdlResumeAutosave(slot == kAutosaveSlot ? 1 : 0);
  return 0;
}
