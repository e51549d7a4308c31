// The remake's simulator: its high-score table ("nrv-scores.dat" in the preference folder) with
// name entry after a run, and the "CHOOSE ENEMY" screen of the four arcade missions.
#pragma once

#include <cstddef>
#include <cstdint>

struct RoomContext;

constexpr int kNrvScoreEntries = 6;
constexpr size_t kNrvScoreNameBytes = 24;
constexpr size_t kNrvScoreFileBytes = 168;  // six entries of 28 bytes
constexpr int kNrvTypedNameLength = 12;

struct NrvScoreEntry {
  char name[kNrvScoreNameBytes];  // NUL-terminated; empty: the entry is empty
  uint32_t score;                 // 0 to 2,147,483,647
};

// The six nicknames that fill empty entries, in order.
extern const char* const apszNrvDefaultScoreNames[kNrvScoreEntries];

// The table of the file's bytes: six empty entries unless it is exactly 168 bytes; an entry
// whose name has no NUL or whose score has its top bit set is emptied.
void NrvDecodeScores(const uint8_t* bytes, size_t size, NrvScoreEntry* table);
void NrvEncodeScores(const NrvScoreEntry* table, uint8_t* bytes);
// Fills the empty entries with default names and falling scores from the generator's seed
// (bit 0 set by the caller): 1 when an entry was filled.
int NrvFillDefaultScores(NrvScoreEntry* table, uint32_t seed);
// Highest first; equal scores keep their order.
void NrvSortScores(NrvScoreEntry* table);
// The score in front of the first lower entry (the last falls out), named by the call sign (at
// most 12 characters): its row, or -1 when it is not higher than any entry.
int NrvInsertScore(NrvScoreEntry* table, uint32_t score, const char* callSign);

// The name being typed for a new entry.
struct NrvNameEntry {
  char text[kNrvTypedNameLength + 1];
  int32_t untouched;  // 1 while the call sign is still shown as it was
};
void NrvStartNameEntry(NrvNameEntry* entry, const char* callSign);
// Typed text (letters taken as capitals; capitals, digits and spaces kept) and backspaces.
void NrvTypeName(NrvNameEntry* entry, const char* typed, int32_t backspaces);
// The entry's final name: trailing spaces removed; the call sign on cancel or for an empty name.
void NrvFinishNameEntry(const NrvNameEntry* entry, int32_t cancelled, const char* callSign, char* name);

// "nrv-scores.dat" in the preference folder: 1 with its path, 0 when there is no folder.
int NrvScoreFilePath(char* path, size_t size);

// 0 when the player left, 2 when the window was closed, -1 with SDL's error text.
int NrvDisplayGameScores(RoomContext* context, int32_t afterRun);
// The arcade choice's own results: back to the rec room, or start the simulator, which the
// carrier visit hands on as its own result (kNrvCarrierSimulator).
constexpr int kNrvArcadeBack = 1;
constexpr int kNrvArcadeStart = 3;
// 1 back to the rec room, 3 start (nTrainSimMission holds the choice), 2 or -1.
int NrvChooseArcadeMission(RoomContext* context);
