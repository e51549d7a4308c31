// The simulator's high-score table and the arcade mission choice.
#include "remake/rooms/nrv_scores.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/campaign/campaign_state.h"
#include "game/rooms/training_simulator.h"
#include "port/paths.h"
#include "port/preference_folder.h"
#include "port/whole_file.h"
#include "remake/data/nrv_bytes.h"
#include "remake/output/nrv_music.h"
#include "remake/output/nrv_raster.h"
#include "remake/rooms/nrv_room.h"

// Keeps a six-row score table between a file and the screen, and runs the choice of one of four
// arcade missions. The score screen loads the table, fills its gaps with default names, sorts it,
// inserts the run's score and saves it, then loops over input, name typing and drawing. Sorting
// has to come before inserting, because the insertion looks for the first lower row. A typed name
// goes into the inserted row, and the table is then saved a second time. The mission screen shares
// the room context and the drawing helpers, and leaves its choice in nTrainSimMission.
const char* const apszNrvDefaultScoreNames[kNrvScoreEntries] = {"NOVA", "BLACKFIN", "DRIFTER",
                                                                 "COMET",  "HALO",     "STARLANCE"};

namespace {

// A 24-byte name followed by a 4-byte score, highest byte first; six of them make the file's 168
// bytes.
constexpr size_t kEntryBytes = 28;
constexpr uint32_t kFrameWait = 16;
constexpr uint32_t kLongestFrame = 250;
constexpr uint32_t kCaptionColour = 0xFF87E1F5;  // (245, 225, 135) as 0xAABBGGRR
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr int32_t kSimulatorSet = 12;
// The selected panel cycles through frames 0 to 11, so 12 lies outside the cycle and marks a panel
// at rest.
constexpr int32_t kRestFrame = 12;

bool Holds(const NrvScoreEntry* table, const char* name) {
  for (int k = 0; k < kNrvScoreEntries; ++k) {
    if (std::strcmp(table[k].name, name) == 0) return true;
  }
  return false;
}

// The result points into one static buffer that the next call overwrites. The terminator is added
// here because the copied field may use all of its bytes.
const char* PlayerCallSign() {
  static char sign[kPilotNameSize + 1];
  const PilotEntry* player = stCampaignState.pPlayer != nullptr ? stCampaignState.pPlayer : &aPilotEntriesList[8];
  std::memcpy(sign, player->szCallSign, kPilotNameSize);
  sign[kPilotNameSize] = '\0';
  return sign;
}

// Without a preference folder nothing is read (nor written).
void LoadTable(NrvScoreEntry* table) {
  char path[kSdlPathSize];
  std::vector<uint8_t> bytes;
  if (NrvScoreFilePath(path, sizeof path)) {
    SdlRemoveStaleTemporaries(path);
    // Only a file of exactly the table's size is read; any other counts as empty.
    SdlReadBoundedFile(path, kNrvScoreFileBytes, kNrvScoreFileBytes, &bytes);
  }
  // Without a folder the vector is still empty, and decoding zero bytes gives six empty rows, so a
  // first start needs no case of its own.
  NrvDecodeScores(bytes.data(), bytes.size(), table);
}

// The whole table through a new file renamed over the old one: a write cut short never leaves
// the scores half written.
void SaveTable(const NrvScoreEntry* table) {
  char path[kSdlPathSize];
  if (!NrvScoreFilePath(path, sizeof path)) return;
  uint8_t bytes[kNrvScoreFileBytes];
  NrvEncodeScores(table, bytes);
  switch (SdlReplaceWholeFile(path, bytes, sizeof bytes)) {
    case SdlWholeFileWrite::kReplaced:
    case SdlWholeFileWrite::kNoTemporary:  // a folder that takes no file is passed over
      return;
    // A failed save is only logged; the screen goes on with the table in memory.
    case SdlWholeFileWrite::kFailed:
      SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Cannot save NRV simulator scores: %s", path);
      return;
  }
}

int DrawCentred(RoomContext* c, int32_t baseline, uint32_t colour, const char* text) {
  const int x = (kNrvScreenWidth - SdlNrvTextWidth(&c->textFont, text)) / 2;
  return SdlDrawNrvProportionalText(c->renderer, &c->textFont, x, baseline, colour, text);
}

// The render target stays set to c->room, so the text drawn afterwards lands there.
int ClearRoom(RoomContext* c) {
  if (SDL_SetRenderTarget(c->renderer, c->room) != 0 || SDL_SetRenderDrawColor(c->renderer, 0, 0, 0, 255) != 0) return -1;
  return SDL_RenderClear(c->renderer);
}

}  // namespace

void NrvDecodeScores(const uint8_t* bytes, size_t size, NrvScoreEntry* table) {
  std::memset(table, 0, sizeof(NrvScoreEntry) * kNrvScoreEntries);
  if (bytes == nullptr || size != kNrvScoreFileBytes) return;
  for (int k = 0; k < kNrvScoreEntries; ++k) {
    const uint8_t* entry = bytes + kEntryBytes * k;
    // Row 2, for example, has its name at byte 56 and its score at 28 * 2 + 24 = 80.
    const uint32_t score = NrvReadBe32(bytes, size, kEntryBytes * k + kNrvScoreNameBytes);
    // A bad row is skipped on its own and stays zeroed, while the others are kept. The NUL is
    // required because later code runs strcmp over the whole name.
    if (std::memchr(entry, 0, kNrvScoreNameBytes) == nullptr || (score & 0x80000000u) != 0) continue;
    std::memcpy(table[k].name, entry, kNrvScoreNameBytes);
    table[k].score = score;
  }
}

void NrvEncodeScores(const NrvScoreEntry* table, uint8_t* bytes) {
  // SDL_strlcpy does not pad, so clearing first makes the bytes behind a short name zero.
  std::memset(bytes, 0, kNrvScoreFileBytes);
  for (int k = 0; k < kNrvScoreEntries; ++k) {
    uint8_t* entry = bytes + kEntryBytes * k;
    SDL_strlcpy(reinterpret_cast<char*>(entry), table[k].name, kNrvScoreNameBytes);
    const uint32_t s = table[k].score;
    // Shifts fix the byte order whatever the machine's own: 10500 (0x2904) is stored as 00 00 29
    // 04.
    entry[24] = static_cast<uint8_t>(s >> 24);
    entry[25] = static_cast<uint8_t>(s >> 16);
    entry[26] = static_cast<uint8_t>(s >> 8);
    entry[27] = static_cast<uint8_t>(s);
  }
}

// The generator advances for occupied rows too, so a row's default score depends on the seed and
// its position, not on which rows were empty. New scores may not fit between those already there,
// so the table needs sorting afterwards.
int NrvFillDefaultScores(NrvScoreEntry* table, uint32_t seed) {
  uint32_t x = seed;
  int64_t running = 0;
  int nextName = 0;
  int filled = 0;
  for (int k = 0; k < kNrvScoreEntries; ++k) {
    x = x * 1103515245u + 12345u;
    // The first row gets 10000 to 11999, and each later one is 100 to 1599 lower. Remainders of
    // 500 and then 200 give 10500 and 10500 - 300 = 10200.
    running = k == 0 ? 10000 + (x >> 16) % 2000 : running - (100 + (x >> 16) % 1500);
    if (table[k].name[0] != '\0') continue;
    while (nextName < kNrvScoreEntries && Holds(table, apszNrvDefaultScoreNames[nextName])) ++nextName;
    // An occupied row can use up at most one default name, so six names suffice for six rows; the
    // test keeps the index inside the array.
    if (nextName >= kNrvScoreEntries) break;
    SDL_strlcpy(table[k].name, apszNrvDefaultScoreNames[nextName++], kNrvScoreNameBytes);
    table[k].score = static_cast<uint32_t>(std::max<int64_t>(running, 0));
    filled = 1;
  }
  return filled;
}

void NrvSortScores(NrvScoreEntry* table) {
  // Equal scores keep their order, as the table promises.
  std::stable_sort(table, table + kNrvScoreEntries,
                   [](const NrvScoreEntry& a, const NrvScoreEntry& b) { return a.score > b.score; });
}

// The table must already be sorted highest first. With 900, 700, 700, 500, 300, 100, a new 700
// goes to row 3 behind its equals, 500 and 300 move down and 100 drops out.
int NrvInsertScore(NrvScoreEntry* table, uint32_t score, const char* callSign) {
  int row = 0;
  while (row < kNrvScoreEntries && table[row].score >= score) ++row;
  if (row == kNrvScoreEntries) return -1;
  // Copying runs from the bottom up, so no row is overwritten before it has been moved.
  for (int k = kNrvScoreEntries - 1; k > row; --k) table[k] = table[k - 1];
  std::memset(&table[row], 0, sizeof table[row]);
  SDL_strlcpy(table[row].name, callSign, kNrvTypedNameLength + 1);
  table[row].score = score;
  return row;
}

void NrvStartNameEntry(NrvNameEntry* entry, const char* callSign) {
  std::memset(entry, 0, sizeof *entry);
  SDL_strlcpy(entry->text, callSign, sizeof entry->text);
  entry->untouched = 1;
}

void NrvTypeName(NrvNameEntry* entry, const char* typed, int32_t backspaces) {
  for (const char* p = typed; *p != '\0'; ++p) {
    // The cast matters because toupper is undefined for negative char values.
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ')) continue;
    // The first accepted character replaces the whole suggested call sign: "NOVA" followed by "a"
    // becomes "A". Rejected characters leave the suggestion alone.
    if (entry->untouched) {
      entry->text[0] = '\0';
      entry->untouched = 0;
      if (c == ' ') continue;  // a space first leaves the name empty
    }
    const size_t length = std::strlen(entry->text);
    if (length >= static_cast<size_t>(kNrvTypedNameLength)) continue;
    entry->text[length] = c;
    entry->text[length + 1] = '\0';
  }
  // Backspaces apply after all the text of the same call: "AB" with one backspace leaves "A". On
  // an untouched call sign the first one clears everything.
  for (int32_t i = 0; i < backspaces; ++i) {
    const size_t length = std::strlen(entry->text);
    if (entry->untouched) {
      entry->text[0] = '\0';
      entry->untouched = 0;
    } else if (length > 0) {
      entry->text[length - 1] = '\0';
    }
  }
}

void NrvFinishNameEntry(const NrvNameEntry* entry, int32_t cancelled, const char* callSign, char* name) {
  char typed[kNrvTypedNameLength + 1];
  // Trimming works on a copy, since the entry is const. "ACE  " becomes "ACE", and a name of
  // spaces only becomes empty and so falls back to the call sign.
  SDL_strlcpy(typed, entry->text, sizeof typed);
  size_t length = std::strlen(typed);
  while (length > 0 && typed[length - 1] == ' ') typed[--length] = '\0';
  std::memset(name, 0, kNrvScoreNameBytes);
  SDL_strlcpy(name, cancelled || length == 0 ? callSign : typed, kNrvScoreNameBytes);
}

int NrvScoreFilePath(char* path, size_t size) {
  char folder[kSdlPathSize];
  if (!SdlGetPreferenceFolder(folder, sizeof folder)) return 0;
  const int n = std::snprintf(path, size, "%snrv-scores.dat", folder);
  // snprintf returns the length it needed, so a result of size or more means the path was cut, and
  // it is refused.
  return n > 0 && static_cast<size_t>(n) < size ? 1 : 0;
}

int NrvDisplayGameScores(RoomContext* c, int32_t afterRun) {
  NrvScoreEntry table[kNrvScoreEntries];
  LoadTable(table);
  const uint32_t seed = static_cast<uint32_t>(SDL_GetPerformanceCounter()) | 1u;
  const bool filled = NrvFillDefaultScores(table, seed) != 0;
  NrvSortScores(table);
  const char* callSign = PlayerCallSign();
  int row = -1;
  NrvNameEntry entry{};
  // Remembered so that leaving the screen turns text input off only if it was off before.
  const bool textInputBefore = SDL_IsTextInputActive() == SDL_TRUE;
  if (afterRun && nCurrentArcadeScore > 0) row = NrvInsertScore(table, static_cast<uint32_t>(nCurrentArcadeScore), callSign);
  // The score is saved under the call sign before typing starts, so closing the window in
  // mid-entry does not lose it. An unchanged table is not written.
  if (row >= 0 || filled) SaveTable(table);
  // Clearing the flag first makes a second call harmless: this runs when the name is finished and
  // again on the way out.
  auto stopTyping = [&]() {
    if (!c->textInput) return;
    c->textInput = 0;
    if (!textInputBefore) SDL_StopTextInput();
  };
  if (row >= 0) {
    NrvStartNameEntry(&entry, callSign);
    std::memset(&c->pending, 0, sizeof c->pending);
    // Text events still queued from before this screen would otherwise be typed into the name.
    SDL_FlushEvents(SDL_TEXTEDITING, SDL_TEXTINPUT);
    SDL_StartTextInput();
    c->textInput = 1;
    c->heldKey = 0;
  }
  SdlPlayNrvMusic("MEDALCE1.MooV", 50);
  RoomInput input{};
  NrvPollCarrier(c, &input);
  int result = kNrvScreenFinished;
  for (;;) {
    if (input.quit) {
      result = kNrvScreenQuit;
      break;
    }
    // The press that ends typing cannot also close the screen, because leaving is in the other
    // branch and needs a new press. Without focus neither branch runs, but drawing continues.
    if (c->focus && c->textInput) {
      NrvTypeName(&entry, input.text, input.backspaces);
      if (input.cancel || input.confirm || input.click) {
        NrvFinishNameEntry(&entry, input.cancel, callSign, table[row].name);
        SaveTable(table);
        stopTyping();
      }
    } else if (c->focus && (input.cancel || input.confirm || input.click)) {
      break;
    }
    // Results are gathered with |=, so one failed draw keeps this non-zero until the check before
    // presenting.
    int drawn = ClearRoom(c);
    NrvDrawRoomArt(c, 0, "RCRM", 9, 0, 0, 0);
    drawn |= DrawCentred(c, 40, kWhite, "HIGH SCORES");
    for (int k = 0; k < kNrvScoreEntries; ++k) {
      char name[kNrvScoreNameBytes + 2];
      if (k == row && c->textInput) {
        // The cursor changes every 400 ms: at 900 ms the quotient is 2 and it shows, at 1300 ms it
        // is 3 and it is hidden.
        std::snprintf(name, sizeof name, "%s%s", entry.text, SDL_GetTicks() / 400 % 2 == 0 ? "_" : "");
      } else {
        SDL_strlcpy(name, table[k].name[0] != '\0' ? table[k].name : "-", sizeof name);
      }
      char line[64];
      std::snprintf(line, sizeof line, "%d. %s", k + 1, name);
      const uint32_t colour = k == row ? kWhite : kCaptionColour;
      drawn |= SdlDrawNrvProportionalText(c->renderer, &c->textFont, 20, 66 + 20 * k, colour, line);
      std::snprintf(line, sizeof line, "%u", table[k].score);
      drawn |= SdlDrawNrvProportionalText(c->renderer, &c->textFont, 210, 66 + 20 * k, colour, line);
    }
    if (c->textInput) {
      drawn |= DrawCentred(c, 205, kWhite, "Type your name and press <Enter>.");
    } else if (afterRun) {
      char line[64];
      std::snprintf(line, sizeof line, "Your score: %d", nCurrentArcadeScore);
      drawn |= DrawCentred(c, 205, kWhite, line);
    }
    if (drawn != 0 || c->error != 0 || NrvPresentRoom(c, 255) != 0) {
      result = kNrvScreenFailed;
      break;
    }
    SDL_Delay(kFrameWait);
    input = RoomInput{};
    NrvPollCarrier(c, &input);
  }
  stopTyping();
  return result;
}

// The choice takes two steps: one confirmation fixes the enemy, and another starts the mission.
// Bit 1 of the choice is the column and bit 0 the row, so 3 is the lower right panel.
int NrvChooseArcadeMission(RoomContext* c) {
  // Picture number, x and y of each panel, indexed by the choice.
  static constexpr int32_t kPanels[4][3] = {{5, 20, 15}, {6, 20, 105}, {7, 170, 15}, {8, 170, 105}};
  int32_t frames[4] = {7, 10, 4, 2};
  RoomInput input{};
  NrvPollCarrier(c, &input);
  int32_t choice = 0;
  bool confirmed = false;
  uint32_t time = 0;
  uint32_t last = SDL_GetTicks();
  for (;;) {
    if (input.quit) return kNrvScreenQuit;
    const uint32_t now = SDL_GetTicks();
    if (c->focus) {
      if (input.cancel || (input.confirm && input.space)) return kNrvArcadeBack;
      // Tested before confirmed can be set below, so a single press cannot both choose and start.
      if (confirmed && (input.confirm || input.click)) {
        nTrainSimMission = static_cast<int16_t>(choice);
        return kNrvArcadeStart;
      }
      if (!confirmed) {
        if (input.arrow == SDLK_LEFT) {
          // Left clears the column bit and keeps the row: 3 & 1 = 1, from lower right to lower
          // left.
          choice &= 1;
        } else if (input.arrow == SDLK_RIGHT) {
          choice |= 2;
        } else if (input.arrow == SDLK_UP) {
          choice &= 2;
        } else if (input.arrow == SDLK_DOWN) {
          choice |= 1;
        } else if (input.step != 0) {
          // Adding 4 keeps the remainder from going negative: choice 0 with step -1 gives 3.
          choice = (choice + input.step + 4) % 4;
        }
        // A resting pointer is ignored, otherwise it would undo every arrow key.
        if (input.moved || input.click) {
          const int32_t x = c->mouse[0];
          const int32_t y = c->mouse[1];
          const int32_t column = x >= 20 && x <= 149 ? 0 : x >= 170 && x <= 299 ? 2 : -1;
          const int32_t rowOf = y >= 15 && y <= 99 ? 0 : y >= 105 && y <= 189 ? 1 : -1;
          // The point (200, 120) gives column 2 and row 1, hence 3. In the gaps between panels the
          // choice stays as it was.
          if (column >= 0 && rowOf >= 0) choice = column | rowOf;
        }
        if (input.confirm || input.click) confirmed = true;
      }
      time += std::min(now - last, kLongestFrame);
      if (time >= 100) {
        // Whole tenths of a second become frames and the rest is carried over: frame 11 with 250
        // ms goes to (11 + 2) % 12 = 1 and leaves 50 ms.
        frames[choice] = static_cast<int32_t>((frames[choice] + time / 100) % 12);
        time %= 100;
      }
    }
    // Updated without focus too, so time spent away does not reach the animation.
    last = now;
    int drawn = ClearRoom(c);
    NrvDrawRoomArt(c, kSimulatorSet, "RCRM", 9, 0, 0, 0);
    for (int32_t k = 0; k < 4; ++k) {
      if (confirmed && k != choice) continue;
      NrvDrawRoomArt(c, kSimulatorSet, "RCRM", kPanels[k][0], k == choice ? frames[k] : kRestFrame, kPanels[k][1],
                     kPanels[k][2]);
    }
    if (confirmed) {
      // The picture goes into the column opposite the chosen panel, which is free because the
      // other panels are no longer drawn.
      NrvDrawRoomArt(c, kSimulatorSet, "RCRM", 41 + choice, 0, choice < 2 ? 170 : 20, 15);
    } else {
      drawn |= DrawCentred(c, 205, kCaptionColour, "CHOOSE ENEMY");
    }
    if (drawn != 0 || c->error != 0 || NrvPresentRoom(c, 255) != 0) return kNrvScreenFailed;
    SDL_Delay(kFrameWait);
    input = RoomInput{};
    NrvPollCarrier(c, &input);
  }
}
