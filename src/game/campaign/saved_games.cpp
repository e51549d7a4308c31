// The saved-game file: slot packing, loading, saving, the empty file and its repair. Every write
// replaces the whole file through a temporary file, after keeping the old one as "<name>.bak";
// only where the folder takes no new file is a slot written into the file in place.
#include "game/campaign/saved_games.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/runtime/data_file.h"
#include "game/runtime/disk_prompt.h"
#include "port/editions/towns.h"
#include "port/expansion_rules.h"
#include "port/le_bytes.h"
#include "port/paths.h"
#include "port/whole_file.h"
#include "remake/campaign/nrv_saves.h"
#include "remake/flight/nrv_flight.h"

namespace {

// A file larger than this is surely no saved-game file; it is never read whole, so it is never
// rewritten either (its backup could not be made).
constexpr size_t kLargestKeptFile = 16u << 20;
// A new file is created for its owner to read and write, as the game created it.
constexpr unsigned kNewFileMode = 0600;

// The packed campaign state, by offset within the slot.
constexpr size_t kStShipType = 362;
constexpr size_t kStMedals = 364;
constexpr size_t kStRibbons = 369;
constexpr size_t kStMission = 381;
constexpr size_t kStSeries = 382;
constexpr size_t kStHistoryCount = 383;
constexpr size_t kStHistory = 384;
constexpr size_t kStWingmanDeaths = 392;
constexpr size_t kStAceStatus = 408;
constexpr size_t kStDate = 412;
constexpr size_t kStClock = 416;
constexpr size_t kStEjections = 418;
constexpr size_t kStPromotionPoints = 420;
constexpr size_t kStMissionScore = 422;
constexpr size_t kStSeriesScore = 424;
constexpr size_t kStDataSet = 426;

// Within a packed objective.
constexpr size_t kPoNavMapX = 0;
constexpr size_t kPoNavMapY = 2;
constexpr size_t kPoSpare = 4;
constexpr size_t kPoKind = 5;
constexpr size_t kPoTarget = 7;
constexpr size_t kPoFlags = 8;
constexpr size_t kPoPosition = 13;

// Slot byte writers and readers; every offset is a constant inside the 828 bytes.
void Put16(uint8_t* slot, size_t offset, int32_t value) {
  SdlWriteLe16(slot, kSaveGameSlotSize, offset, static_cast<uint16_t>(value));
}
void Put32(uint8_t* slot, size_t offset, int32_t value) {
  SdlWriteLe32(slot, kSaveGameSlotSize, offset, static_cast<uint32_t>(value));
}
int16_t Get16(const uint8_t* slot, size_t offset) {
  return static_cast<int16_t>(SdlReadLe16(slot, kSaveGameSlotSize, offset));
}
int32_t Get32(const uint8_t* slot, size_t offset) {
  return static_cast<int32_t>(SdlReadLe32(slot, kSaveGameSlotSize, offset));
}

void PackPilot(const PilotEntry& pilot, uint8_t* slot, size_t at) {
  std::memcpy(slot + at, pilot.szName, kPilotNameSize);
  std::memcpy(slot + at + 14, pilot.szCallSign, kPilotNameSize);
  Put16(slot, at + 28, pilot.nCarried28);
  Put16(slot, at + 30, pilot.nRank);
  Put16(slot, at + 32, pilot.nSorties);
  Put16(slot, at + 34, pilot.nKills);
  Put16(slot, at + 36, pilot.nCarried36);
}

void UnpackPilot(const uint8_t* slot, size_t at, PilotEntry* pilot) {
  std::memcpy(pilot->szName, slot + at, kPilotNameSize);
  std::memcpy(pilot->szCallSign, slot + at + 14, kPilotNameSize);
  pilot->nCarried28 = Get16(slot, at + 28);
  pilot->nRank = Get16(slot, at + 30);
  pilot->nSorties = Get16(slot, at + 32);
  pilot->nKills = Get16(slot, at + 34);
  pilot->nCarried36 = Get16(slot, at + 36);
}

void PackState(const CampaignState& state, uint8_t* slot) {
  Put16(slot, kSaveSlotStateOffset, 0);  // the player reference carries no meaning on disk
  Put16(slot, kStShipType, state.nShipType);
  std::memcpy(slot + kStMedals, state.acMedals, kMedalCount);
  std::memcpy(slot + kStRibbons, state.acRibbons, kRibbonCount);
  slot[kStMission] = static_cast<uint8_t>(state.cMission);
  slot[kStSeries] = static_cast<uint8_t>(state.cSeries);
  slot[kStHistoryCount] = static_cast<uint8_t>(state.cHistoryCount);
  std::memcpy(slot + kStHistory, state.acHistory, kSeriesHistorySize);
  for (int i = 0; i < kWingmanCount; ++i) Put16(slot, kStWingmanDeaths + 2 * i, state.anWingmanDeaths[i]);
  std::memcpy(slot + kStAceStatus, state.acAceStatus, kEnemyAceCount);
  Put16(slot, kStDate, state.asDate[0]);
  Put16(slot, kStDate + 2, state.asDate[1]);
  slot[kStClock] = state.acClock[0];
  slot[kStClock + 1] = state.acClock[1];
  Put16(slot, kStEjections, state.nEjections);
  Put16(slot, kStPromotionPoints, state.nPromotionPoints);
  Put16(slot, kStMissionScore, state.nMissionScore);
  Put16(slot, kStSeriesScore, state.nSeriesScore);
  Put16(slot, kStDataSet, state.nDataSet);
}

void UnpackState(const uint8_t* slot, CampaignState* state) {
  *state = {};
  state->nShipType = Get16(slot, kStShipType);
  std::memcpy(state->acMedals, slot + kStMedals, kMedalCount);
  std::memcpy(state->acRibbons, slot + kStRibbons, kRibbonCount);
  state->cMission = static_cast<int8_t>(slot[kStMission]);
  state->cSeries = static_cast<int8_t>(slot[kStSeries]);
  state->cHistoryCount = static_cast<int8_t>(slot[kStHistoryCount]);
  std::memcpy(state->acHistory, slot + kStHistory, kSeriesHistorySize);
  for (int i = 0; i < kWingmanCount; ++i) state->anWingmanDeaths[i] = Get16(slot, kStWingmanDeaths + 2 * i);
  std::memcpy(state->acAceStatus, slot + kStAceStatus, kEnemyAceCount);
  state->asDate[0] = Get16(slot, kStDate);
  state->asDate[1] = Get16(slot, kStDate + 2);
  state->acClock[0] = slot[kStClock];
  state->acClock[1] = slot[kStClock + 1];
  state->nEjections = Get16(slot, kStEjections);
  state->nPromotionPoints = Get16(slot, kStPromotionPoints);
  state->nMissionScore = Get16(slot, kStMissionScore);
  state->nSeriesScore = Get16(slot, kStSeriesScore);
  state->nDataSet = Get16(slot, kStDataSet);
}

void PackObjective(const ObjectiveRecord& objective, uint8_t* slot, size_t at) {
  Put16(slot, at + kPoNavMapX, GetObjectiveField(&objective, kObNavMapX));
  Put16(slot, at + kPoNavMapY, GetObjectiveField(&objective, kObNavMapY));
  slot[at + kPoSpare] = static_cast<uint8_t>(GetObjectiveField(&objective, kObUnset));
  Put16(slot, at + kPoKind, GetObjectiveField(&objective, kObKind));
  slot[at + kPoTarget] = static_cast<uint8_t>(GetObjectiveField(&objective, kObTarget));
  slot[at + kPoFlags] = static_cast<uint8_t>(GetObjectiveField(&objective, kObFlags));
  Put16(slot, at + 9, 0);  // the two text references mean nothing on disk
  Put16(slot, at + 11, 0);
  for (int axis = 0; axis < 3; ++axis) {
    Put32(slot, at + kPoPosition + 4 * axis, GetObjectiveField(&objective, kObPosition, axis));
  }
}

void UnpackObjective(const uint8_t* slot, size_t at, ObjectiveRecord* objective) {
  *objective = {};
  SetObjectiveField(objective, kObNavMapX, 0, Get16(slot, at + kPoNavMapX));
  SetObjectiveField(objective, kObNavMapY, 0, Get16(slot, at + kPoNavMapY));
  SetObjectiveField(objective, kObUnset, 0, slot[at + kPoSpare]);
  SetObjectiveField(objective, kObKind, 0, Get16(slot, at + kPoKind));
  SetObjectiveField(objective, kObTarget, 0, slot[at + kPoTarget]);
  SetObjectiveField(objective, kObFlags, 0, slot[at + kPoFlags]);
  SetObjectiveName(objective, nullptr);
  SetObjectiveNote(objective, nullptr);
  for (int axis = 0; axis < 3; ++axis) {
    SetObjectiveField(objective, kObPosition, axis, Get32(slot, at + kPoPosition + 4 * axis));
  }
}

// The file's path in the current folder (GAMEDAT), matched without regard to case.
std::string SaveFilePath() {
  char path[kSdlPathSize];
  if (!SdlResolvePath(SdlTownsFilename(SdlSaveGameFileName()), path, sizeof path)) return {};
  return path;
}

bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The file image to build on: the old file's bytes (empty when there is none). False when an
// existing file cannot be read whole, or may not be written.
bool ReadOldFile(const std::string& path, std::string* old) {
  old->clear();
  if (!FileExists(path)) return true;
  // A file the user made read-only stays as it is, as a write into it would fail.
  if (access(path.c_str(), W_OK) != 0) return false;
  return SdlReadWholeFile(path.c_str(), kLargestKeptFile, old);
}

// Replaces the file with image, keeping the old bytes as "<name>.bak" beside it first; nothing
// is replaced when the backup cannot be written. Where the folder takes no new file (a save the
// user may write in a folder they may not), no backup can be kept, and only the changed bytes,
// from offset on, are written into the file in place, as the game itself did.
bool ReplaceSaveFile(const std::string& path, bool hadOld, const std::string& old,
                     const uint8_t* image, size_t offset, size_t count) {
  // The backup lies beside the file that a link names, where the new file goes too.
  std::string target;
  if (!SdlResolveFileLinks(path.c_str(), &target)) return false;
  struct stat status {};
  const unsigned fileMode =
      stat(target.c_str(), &status) == 0 ? status.st_mode & 0777 : kNewFileMode;
  if (hadOld) {
    // A new backup takes the file's mode under the umask, as a copy of it does.
    const std::string backup = target + ".bak";
    const SdlWholeFileWrite kept =
        SdlReplaceWholeFile(backup.c_str(), old.data(), old.size(), fileMode);
    if (kept == SdlWholeFileWrite::kFailed) return false;
    if (kept == SdlWholeFileWrite::kNoTemporary) {
      std::fprintf(stderr, "No backup of %s is kept: its folder cannot take a new file (%s).\n",
                   target.c_str(), std::strerror(errno));
    }
  }
  const SdlWholeFileWrite result =
      SdlReplaceWholeFile(target.c_str(), image, kSaveGameFileSize, kNewFileMode);
  if (result != SdlWholeFileWrite::kNoTemporary) return result == SdlWholeFileWrite::kReplaced;
  return hadOld && SdlWriteIntoFile(target.c_str(), offset, image + offset, count,
                                    offset == 0 && count == kSaveGameFileSize);
}

// The 6,624-byte image of the old file: its whole slots, and empty ones where it had none.
void ImageFromOldFile(const std::string& old, uint8_t* image) {
  for (int slot = 0; slot < kSaveGameSlotCount; ++slot) {
    uint8_t* at = image + slot * kSaveGameSlotSize;
    const size_t end = (slot + 1) * kSaveGameSlotSize;
    if (old.size() >= end) {
      std::memcpy(at, old.data() + slot * kSaveGameSlotSize, kSaveGameSlotSize);
    } else {
      BuildEmptySaveGameSlot(slot, at);
    }
  }
}

bool SlotIndexValid(int slot) { return slot >= 0 && slot < kSaveGameSlotCount; }

// The checks of a usable slot, in their order.
int SlotUsable(const SaveGameRecord* record, bool readWhole) {
  const int16_t dataSet = record->stState.nDataSet;
  if (dataSet < 0 || dataSet > 2) return 0;
  if (dataSet != 0 && !SdlValidateExpansionSave(&record->stState)) return 0;
  if (!readWhole) return 0;
  return record->bInUse != 0 ? 1 : 0;
}

}  // namespace

void PackSaveGameSlot(const SaveGameRecord* record, uint8_t* slot) {
  std::memset(slot, 0, kSaveGameSlotSize);
  std::memcpy(slot, record->szName, kSaveNameSize);
  slot[kSaveNameSize - 1] = '\0';
  slot[kSaveSlotInUseOffset] = record->bInUse;
  for (int i = 0; i < kRosterSize; ++i) {
    PackPilot(record->aPilots[i], slot, kSaveSlotPilotsOffset + i * kPilotEntrySize);
  }
  PackState(record->stState, slot);
  for (int i = 0; i < kMissionObjectiveCount; ++i) {
    PackObjective(record->aObjectives[i], slot, kSaveSlotObjectivesOffset + i * kPackedObjectiveSize);
  }
}

void UnpackSaveGameSlot(const uint8_t* slot, SaveGameRecord* record) {
  std::memcpy(record->szName, slot, kSaveNameSize);
  // A damaged name without its terminator must not run into the in-use byte.
  record->szName[kSaveNameSize - 1] = '\0';
  record->bInUse = slot[kSaveSlotInUseOffset];
  for (int i = 0; i < kRosterSize; ++i) {
    UnpackPilot(slot, kSaveSlotPilotsOffset + i * kPilotEntrySize, &record->aPilots[i]);
  }
  UnpackState(slot, &record->stState);
  for (int i = 0; i < kMissionObjectiveCount; ++i) {
    UnpackObjective(slot, kSaveSlotObjectivesOffset + i * kPackedObjectiveSize, &record->aObjectives[i]);
  }
}

void BuildEmptySaveGameSlot(int index, uint8_t* slot) {
  std::memset(slot, 0, kSaveGameSlotSize);
  std::snprintf(reinterpret_cast<char*>(slot), kSaveNameSize, kEmptySlotNameFormat, index + 1);
}

int LoadGame(int slot, SaveGameRecord* record) {
  if (!SlotIndexValid(slot)) return 0;
  uint8_t bytes[kSaveGameSlotSize] = {};
  if (SdlNrvFlightActive()) {
    if (!SdlReadNrvSaveGame(slot, bytes)) return 0;
    UnpackSaveGameSlot(bytes, record);
    const int16_t dataSet = record->stState.nDataSet;
    return dataSet >= 0 && dataSet <= 2 && record->bInUse != 0 ? 1 : 0;
  }
  PromptInsertNumberedDisk(kSavedGameDiskFile);
  bool whole = false;
  const int descriptor = OpenDataFileOrDie(SdlSaveGameFileName());
  if (descriptor >= 0) {
    const int64_t length = SdlFileLength(descriptor);
    const int64_t end = static_cast<int64_t>(slot + 1) * kSaveGameSlotSize;
    whole = length >= end &&
            ReadDataFileAtOffset(descriptor, end - kSaveGameSlotSize, kSaveGameSlotSize, bytes);
    if (!whole) std::memset(bytes, 0, sizeof bytes);
    CloseDataFile(descriptor);
  }
  UnpackSaveGameSlot(bytes, record);
  if (whole && record->stState.nDataSet == 2) SdlSetDw2Pilots(record->aPilots, 0);
  return SlotUsable(record, whole);
}

int SaveGame(int slot, const SaveGameRecord* record) {
  if (!SlotIndexValid(slot)) return 0;
  if (!SdlNrvFlightActive()) PromptInsertNumberedDisk(kSavedGameDiskFile);
  uint8_t bytes[kSaveGameSlotSize];
  PackSaveGameSlot(record, bytes);
  if (SdlNrvFlightActive()) return SdlWriteNrvSaveGame(slot, bytes) ? 1 : 0;

  const std::string path = SaveFilePath();
  if (path.empty() || !FileExists(path)) return 0;  // saving never creates the file
  std::string old;
  if (!ReadOldFile(path, &old)) return 0;
  static uint8_t image[kSaveGameFileSize];
  ImageFromOldFile(old, image);
  const size_t at = static_cast<size_t>(slot) * kSaveGameSlotSize;
  std::memcpy(image + at, bytes, kSaveGameSlotSize);
  return ReplaceSaveFile(path, true, old, image, at, kSaveGameSlotSize) ? 1 : 0;
}

void CreateEmptySaveGameFile() {
  PromptInsertNumberedDisk(kSavedGameDiskFile);
  const std::string path = SaveFilePath();
  if (path.empty()) return;
  std::string old;
  const bool hadOld = FileExists(path);
  if (!ReadOldFile(path, &old)) return;
  static uint8_t image[kSaveGameFileSize];
  for (int slot = 0; slot < kSaveGameSlotCount; ++slot) {
    BuildEmptySaveGameSlot(slot, image + slot * kSaveGameSlotSize);
  }
  ReplaceSaveFile(path, hadOld, old, image, 0, kSaveGameFileSize);
}

int AnySavedGames() {
  for (int slot = 0; slot < kSaveGameSlotCount; ++slot) {
    static SaveGameRecord record;
    if (LoadGame(slot, &record)) return 1;
  }
  return 0;
}

SaveFileCheck EnsureSaveGameFile() {
  const std::string path = SaveFilePath();
  if (path.empty()) return SaveFileCheck::kFailed;
  SdlRemoveStaleTemporaries(path.c_str());
  std::string target;
  if (SdlResolveFileLinks(path.c_str(), &target)) SdlRemoveStaleTemporaries((target + ".bak").c_str());
  if (!FileExists(path)) {
    CreateEmptySaveGameFile();
    return FileExists(path) ? SaveFileCheck::kCreated : SaveFileCheck::kFailed;
  }
  std::string old;
  if (!ReadOldFile(path, &old)) return SaveFileCheck::kFailed;
  if (old.size() == kSaveGameFileSize) return SaveFileCheck::kWhole;
  static uint8_t image[kSaveGameFileSize];
  ImageFromOldFile(old, image);
  return ReplaceSaveFile(path, true, old, image, 0, kSaveGameFileSize) ? SaveFileCheck::kRepaired
                                                                 : SaveFileCheck::kFailed;
}

void BuildSaveGameRecord(SaveGameRecord* record, const char* name) {
  std::memset(record, 0, sizeof *record);
  std::snprintf(record->szName, kSaveNameSize, "%s", name);
  record->bInUse = 1;
  std::memcpy(record->aPilots, aPilotEntriesList, sizeof record->aPilots);
  record->stState = stCampaignState;
  std::memcpy(record->aObjectives, aMissionObjectivesArray, sizeof record->aObjectives);
}

void ApplySaveGameRecord(const SaveGameRecord* record) {
  std::memcpy(aPilotEntriesList, record->aPilots, sizeof aPilotEntriesList);
  stCampaignState = record->stState;
  std::memcpy(aMissionObjectivesArray, record->aObjectives, sizeof aMissionObjectivesArray);
  CorrectPointers();
}
