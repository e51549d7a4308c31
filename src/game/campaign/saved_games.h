// The saved-game file: eight 828-byte slots in GAMEDAT, their packing, loading and saving, the
// empty file, and the repair of a damaged one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/campaign/campaign_state.h"
#include "game/flight/mission_records.h"

constexpr int kSaveGameSlotCount = 8;
constexpr int kAutosaveSlot = 7;  // slot 8 to the player
constexpr size_t kSaveGameSlotSize = 828;
constexpr size_t kSaveGameFileSize = kSaveGameSlotCount * kSaveGameSlotSize;  // 6,624
constexpr size_t kSaveNameSize = 17;  // at most 16 characters and the terminator
constexpr size_t kSaveSlotInUseOffset = 17;
constexpr size_t kSaveSlotPilotsOffset = 18;
constexpr size_t kSaveSlotStateOffset = 360;
constexpr size_t kSaveSlotObjectivesOffset = 428;
constexpr size_t kPackedObjectiveSize = 25;
constexpr int32_t kSavedGameDiskFile = 16;  // install-table entry whose disk holds the file
constexpr const char* kEmptySlotNameFormat = "game %d";

// A slot in its in-memory form.
struct SaveGameRecord {
  char szName[kSaveNameSize];
  uint8_t bInUse;
  PilotEntry aPilots[kRosterSize];
  CampaignState stState;
  ObjectiveRecord aObjectives[kMissionObjectiveCount];
};

// What EnsureSaveGameFile found.
enum class SaveFileCheck {
  kWhole,     // 6,624 bytes, left alone
  kCreated,   // missing: created with eight empty slots
  kRepaired,  // another size: the whole slots kept, the rest empty, the old file as ".bak"
  kFailed,    // could not be created or repaired; the old file is left as it was
};

// Packs a record into a slot's 828 bytes and back (sign-widening the narrow fields on load; the
// player reference and the objectives' texts come back as none).
void PackSaveGameSlot(const SaveGameRecord* record, uint8_t* slot);
void UnpackSaveGameSlot(const uint8_t* slot, SaveGameRecord* record);
// An empty slot: the name "game n" (n = index + 1), not in use, the rest zero.
void BuildEmptySaveGameSlot(int index, uint8_t* slot);

// Loads slot 0-7: 1 when it holds a usable game. The record is filled with what was read even
// when the result is 0 (zeros when nothing could be read).
int LoadGame(int slot, SaveGameRecord* record);
// Writes the record into slot 0-7 of the existing file: 1 when written. The file is rewritten
// whole through a temporary file after the old one is kept as "<name>.bak".
int SaveGame(int slot, const SaveGameRecord* record);
// Makes the file a new one of eight empty slots (the old one, when there is one, kept as ".bak").
void CreateEmptySaveGameFile();
// 1 when any slot holds a usable game.
int AnySavedGames();
// Makes sure the file exists with its 6,624 bytes without losing the slots a damaged file still
// holds whole; first removes what writes of it or of its backup cut off before their rename left.
SaveFileCheck EnsureSaveGameFile();

// A record of the running campaign (roster, state, objectives) under the name, in use.
void BuildSaveGameRecord(SaveGameRecord* record, const char* name);
// Makes a loaded record the running campaign and re-points the roster.
void ApplySaveGameRecord(const SaveGameRecord* record);
