// The bunks' dialog and animations, the bar's idle characters, the ranking board and the medal
// case.
#include "remake/rooms/nrv_bunks.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstring>

#include "game/campaign/campaign_state.h"
#include "game/campaign/saved_games.h"
#include "remake/campaign/nrv_saves.h"
#include "remake/output/nrv_fonts.h"
#include "remake/output/nrv_options.h"
#include "remake/output/nrv_raster.h"
#include "remake/rooms/nrv_room.h"

// Runs the dialog that loads, saves or deletes the game kept in a bunk, and draws the barracks,
// the bar's idle frames, the ranking board and the medal case. NrvManageBunk owns the modal loop:
// it reads the slot, feeds each poll to NrvBunkDialogStep, which only changes dialog state and
// names an action, then carries that action out and redraws. The barracks animation keeps its
// state in the caller's NrvBunkAnimation array, advanced by NrvAdvanceBunks and drawn by
// NrvDrawBarracksFurniture. Bar frames come from a tick count alone. The board and the medal case
// read the shared campaign state afresh at each draw.
const int32_t anNrvBunkPositions[kNrvBunks][2] = {{0, 55},   {0, 130},   {0, 70},   {0, 110},
                                                  {240, 70}, {235, 130}, {215, 70}, {210, 110}};
// Indexed by slot like the bunk positions; the lamp art's frame number is the slot as well.
const int32_t anNrvLampPositions[kNrvBunks][2] = {{43, 78},   {44, 136},  {77, 77},  {75, 120},
                                                  {243, 78}, {242, 137}, {219, 77}, {218, 120}};
// Drawing order, with each slot listed once. Slots 2 and 6 come first, so art drawn later covers
// them wherever it overlaps.
const int32_t anNrvBunkOrder[kNrvBunks] = {2, 6, 0, 1, 3, 4, 5, 7};

namespace {

constexpr uint32_t kInk = 0xFF87E1F5;      // (245, 225, 135) as 0xAABBGGRR
constexpr uint32_t kGreyInk = 0xFF69645F;  // (95, 100, 105)
constexpr uint32_t kBoardInk = 0xFFC7DCD7;  // (215, 220, 199)
// Milliseconds slept after each dialog redraw, which keeps the modal loop from spinning.
constexpr uint32_t kFrameWait = 16;
constexpr int kErrorMargin = 3;  // from below the error's last glyph row to the outline's row, inclusive

// Bunk programs: bit 16 waits (low byte) steps, bit 17 goes to instruction (low byte), anything
// else shows that frame.
constexpr int32_t W(int32_t n) { return 0x10000 | n; }
// Only the low byte survives decoding, so wait counts and jump targets must stay below 256.
constexpr int32_t G(int32_t n) { return 0x20000 | n; }
constexpr int32_t kStill[] = {0, G(0)};
// Keeps the frame already showing through the first wait, shows 1, then 2. The final jump goes to
// entry 3, which is frame 2 itself, so the bunk rests there instead of starting over.
constexpr int32_t kWatched[] = {W(20), 1, W(20), 2, G(3)};
constexpr int32_t kSleeper[] = {0, W(50), 1, W(20), 0, W(30), 1, W(20), 2, W(60), 1, 0, G(0)};
// One frame for each step, but the jump back takes a step of its own: frame 6 stays for two steps
// and the loop lasts eight.
constexpr int32_t kBlinking[] = {0, 1, 2, 3, 4, 5, 6, G(0)};

// Picks the program for a slot. Slot 0 is the one whose program depends on the selected hot spot,
// so its program can change between two steps while its pc carries over; NrvAdvanceBunks therefore
// checks pc against the length returned here.
const int32_t* Program(int32_t slot, int32_t selectedHotSpot, size_t* length) {
  if (slot == 0 && selectedHotSpot == kNrvBunkHotSpotBase) {
    *length = std::size(kWatched);
    return kWatched;
  }
  if (slot == 5) {
    *length = std::size(kSleeper);
    return kSleeper;
  }
  if (slot == 7) {
    *length = std::size(kBlinking);
    return kBlinking;
  }
  *length = std::size(kStill);
  return kStill;
}

// Frame shown while a character is selected, indexed by the same row as kBarPrograms.
constexpr uint8_t kHoverFrames[13] = {11, 7, 9, 19, 5, 4, 10, 3, 0, 0, 3, 7, 5};
constexpr uint8_t kEnd = 255;
// A byte below 128 shows that frame for one tick; a larger one holds the frame before it for byte
// - 127 ticks. In the first row, 1 then 203 shows frame 1 for 1 + 76 = 77 ticks. Every row needs
// its kEnd, because the readers stop there and nowhere else; the longest row fills all 22 bytes.
constexpr uint8_t kBarPrograms[13][22] = {
    {1, 203, 2, 3, 4, 5, 6, 7, 8, 178, 9, 10, kEnd},
    {0, 133, 1, 129, 2, 130, 3, 131, 4, 130, 5, kEnd},
    {0, 1, 2, 3, 4, 5, 6, 7, 150, kEnd},
    {0, 203, 1, 2, 3, 4, 5, 6, 148, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, kEnd},
    {2, 138, 3, 4, 148, 3, 4, 3, 4, 138, 0, 1, kEnd},
    {1, 2, 3, 178, 2, 1, 2, 3, 148, 2, 1, 2, 3, kEnd},
    {0, 1, 130, 2, 135, 3, 148, 4, 133, 5, 130, 6, 132, 7, 131, 0, 130, kEnd},
    {0, 138, 1, 133, 0, 138, 1, 133, kEnd},
    {kEnd},
    {kEnd},
    {0, 1, 0, 1, 0, 1, 0, 1, 2, 1, 133, 2, 2, 1, kEnd},
    {0, 248, 1, 2, 3, 4, 5, 6, 148, 5, 4, 3, 2, 1, kEnd},
    {1, 163, 2, 3, 4, 138, 4, 3, 2, kEnd},
};

// 138 gives 11 ticks. Callers test for kEnd first, since 255 would otherwise count as a wait of
// 128.
uint32_t ByteTicks(uint8_t b) { return b < 128 ? 1u : static_cast<uint32_t>(b - 128) + 1u; }

// True when the slot could be read, its data set is 0 to 2 and it is marked in use. The static
// buffer is shared by all calls, so this must not run on two threads at once.
bool ReadSlot(int32_t slot, SaveGameRecord* record) {
  // The bunks are the remake's own store, as the game's slots are while the remake runs.
  static uint8_t bytes[kSaveGameSlotSize];
  // Callers reuse one record for slot after slot; clearing it keeps a failed read from leaving the
  // previous slot's contents behind.
  std::memset(static_cast<void*>(record), 0, sizeof *record);
  if (!SdlReadNrvSaveGame(slot, bytes)) return false;
  UnpackSaveGameSlot(bytes, record);
  return record->stState.nDataSet >= 0 && record->stState.nDataSet <= 2 && record->bInUse != 0;
}

// Overwrites the whole slot with zeros. The store reports success as nonzero, which is turned
// round here to 0 or -1.
int DeleteSlot(int32_t slot) {
  uint8_t zeros[kSaveGameSlotSize] = {};
  return SdlWriteNrvSaveGame(slot, zeros) ? 0 : -1;
}

// Walks from a button in the given direction, wrapping at both ends, until it meets an available
// one; if there is none, it returns the starting button. The second modulo handles negative steps:
// with four buttons, 0 and -1 give (-1 + 4) % 4 = 3.
int32_t NextAvailable(const NrvBunkDialog* d, int32_t from, int32_t step) {
  const int32_t count = NrvBunkButtonCount(d);
  int32_t at = from;
  for (int32_t tries = 0; tries < count; ++tries) {
    at = ((at + step) % count + count) % count;
    if (NrvBunkButtonAvailable(d, at)) return at;
  }
  return from;
}

// The index must be below NrvBunkButtonCount for the current mode. The normal labels stand in the
// order of the button constants, because the same index is drawn, focused and acted on.
const char* ButtonLabel(const NrvBunkDialog* d, int32_t i) {
  static const char* const kNormal[] = {"Load", "Save", "Delete", "Back"};
  static const char* const kQuestion[] = {"Yes", "No"};
  if (d->mode == kNrvBunkQuestion) return kQuestion[i];
  if (d->mode == kNrvBunkError) return "OK";
  return kNormal[i];
}

int Outline(SDL_Renderer* r, const SDL_Rect& box, uint32_t ink) {
  return SDL_SetRenderDrawColor(r, ink & 0xFF, ink >> 8 & 0xFF, ink >> 16 & 0xFF, 255) | SDL_RenderDrawRect(r, &box);
}

// Repaints the room and the whole dialog on the window each time, so no text of an earlier mode
// remains. Failures are gathered and tested once at the end, and a frame with any failure is not
// presented.
int DrawDialog(RoomContext* c, const NrvBunkDialog* d, const SaveGameRecord& record) {
  SDL_Renderer* r = c->renderer;
  const SDL_Rect whole = {0, 0, kNrvScreenWidth, kNrvScreenHeight};
  SDL_Rect box = {10, 60, 300, 135};
  if (d->mode == kNrvBunkError) {
    // The error's subtitle lines reach below the box, over the room's own label and the barracks'
    // lettering: the box grows down to hold them on its cleared ground, as the other modes hold
    // their text.
    int top = 0;
    int bottom = 0;
    NrvRoomSubtitleRows(&c->textFont, d->error, &top, &bottom);
    // With bottom at 200 the reach is 203 - 60 = 143, so the box grows from 135 to 143 rows and
    // its outline lies on row 202. The screen height caps the reach, and a short error leaves the
    // box at 135.
    const int reach = std::min(bottom + kErrorMargin, kNrvScreenHeight) - box.y;
    box.h = std::max(box.h, reach);
  }
  int failed = SDL_SetRenderTarget(r, nullptr) | SDL_RenderCopy(r, c->room, nullptr, &whole) |
               SDL_SetRenderDrawColor(r, 8, 12, 16, 255) | SDL_RenderFillRect(r, &box) | Outline(r, box, kInk);
  char title[32];
  if (d->slot == kNrvAutosaveBunk) {
    SDL_strlcpy(title, "AUTOSAVE", sizeof title);
  } else {
    std::snprintf(title, sizeof title, "BUNK %d", d->slot + 1);
  }
  failed |= SdlDrawNrvProportionalText(r, &c->textFont, 22, 82, kInk, title);
  char line[96];
  if (d->mode == kNrvBunkError) {
    SDL_strlcpy(line, "Save operation failed.", sizeof line);
  } else if (d->mode == kNrvBunkQuestion) {
    SDL_strlcpy(line, d->asked == kNrvBunkSave ? "Replace this saved game?" : "Delete this saved game?", sizeof line);
  } else if (d->inUse) {
    // The extra zero byte ends the call sign even when it fills its whole field.
    char sign[kPilotNameSize + 1] = {};
    std::memcpy(sign, record.aPilots[8].szCallSign, kPilotNameSize);
    std::snprintf(line, sizeof line, "%s: %s", sign, record.szName);
  } else {
    SDL_strlcpy(line, "Empty", sizeof line);
  }
  failed |= SdlDrawNrvProportionalText(r, &c->textFont, 22, 108, kInk, line);
  for (int32_t i = 0; i < NrvBunkButtonCount(d); ++i) {
    // NrvBunkDialogStep repeats these numbers for its mouse test, so both places must change
    // together. Button 2 covers x 160 to 227 and y 144 to 169.
    const SDL_Rect button = {16 + 72 * i, 144, 68, 26};
    const bool grey = d->mode == kNrvBunkNormal && !NrvBunkButtonAvailable(d, i);
    const uint32_t ink = grey ? kGreyInk : kInk;
    // A grey button keeps its outline at all times; a usable one is outlined only while it has the
    // focus.
    if (grey || d->focus == i) failed |= Outline(r, button, ink);
    failed |= SdlDrawNrvProportionalText(r, &c->textFont, button.x + 8, 163, ink, ButtonLabel(d, i));
  }
  if (d->mode == kNrvBunkError) failed |= SdlDrawNrvRoomSubtitle(r, &c->textFont, d->error);
  if (failed != 0) return -1;
  SdlPresentNrvFrame(r);
  return 0;
}

}  // namespace

// The first focus is a button that can be used: Load for an occupied bunk, Save for an empty one,
// and Back for an empty autosave bunk, where saving is not offered.
void NrvOpenBunkDialog(NrvBunkDialog* d, int32_t slot, int32_t inUse) {
  std::memset(d, 0, sizeof *d);
  d->slot = slot;
  d->inUse = inUse ? 1 : 0;
  d->mode = kNrvBunkNormal;
  d->focus = inUse ? kNrvBunkLoad : slot == kNrvAutosaveBunk ? kNrvBunkBack : kNrvBunkSave;
  d->asked = -1;
}

int32_t NrvBunkButtonCount(const NrvBunkDialog* d) {
  return d->mode == kNrvBunkNormal ? 4 : d->mode == kNrvBunkQuestion ? 2 : 1;
}

// Load and Delete need an occupied bunk and Save is refused for the autosave bunk. Drawing,
// keyboard steps and the mouse test all ask here, so what shows grey can't take the focus either.
int32_t NrvBunkButtonAvailable(const NrvBunkDialog* d, int32_t button) {
  if (button < 0 || button >= NrvBunkButtonCount(d)) return 0;
  if (d->mode != kNrvBunkNormal) return 1;
  switch (button) {
    case kNrvBunkLoad:
    case kNrvBunkDelete:
      return d->inUse;
    case kNrvBunkSave:
      return d->slot != kNrvAutosaveBunk ? 1 : 0;
    default:
      return 1;
  }
}

// Handles one poll in a fixed order: cancel, keyboard step, mouse, then confirm or click. The
// mouse comes before the click so that a click acts on the button under the pointer, not on the
// one the keyboard had chosen. It touches no files; the returned action tells NrvManageBunk what
// to do.
NrvBunkAction NrvBunkDialogStep(NrvBunkDialog* d, const RoomInput* in, int32_t mouseX, int32_t mouseY) {
  if (in->cancel) {
    // Cancel closes the dialog except during a question, where it only returns to the normal
    // buttons.
    if (d->mode != kNrvBunkQuestion) return NrvBunkAction::kClose;
    d->mode = kNrvBunkNormal;
    d->focus = kNrvBunkBack;
    return NrvBunkAction::kNone;
  }
  if (in->step != 0) {
    const int32_t count = NrvBunkButtonCount(d);
    if (d->focus < 0) {
      // Without a focus, the search starts at the far end so that the first step lands on an end
      // button: with four buttons, a forward step goes from 3 to 0 and a backward one from 0 to 3.
      d->focus = NextAvailable(d, in->step > 0 ? count - 1 : 0, in->step > 0 ? 1 : -1);
    } else {
      d->focus = NextAvailable(d, d->focus, in->step);
    }
  }
  if (in->moved || in->click) {
    // Moving or clicking off the buttons drops the focus, and confirm then does nothing. A mouse
    // at rest leaves the keyboard's focus alone.
    d->focus = -1;
    for (int32_t i = 0; i < NrvBunkButtonCount(d); ++i) {
      const int32_t left = 16 + 72 * i;
      if (mouseX >= left && mouseX < left + 68 && mouseY >= 144 && mouseY < 170 && NrvBunkButtonAvailable(d, i)) {
        d->focus = i;
      }
    }
  }
  if (!(in->confirm || in->click) || d->focus < 0) return NrvBunkAction::kNone;
  if (d->mode == kNrvBunkError) return NrvBunkAction::kClose;
  int32_t button = d->focus;
  if (d->mode == kNrvBunkQuestion) {
    if (button == kNrvBunkNo) {
      d->mode = kNrvBunkNormal;
      d->focus = kNrvBunkBack;
      return NrvBunkAction::kNone;
    }
    // Yes was chosen, so the button that raised the question goes on to the switch below.
    button = d->asked;
  } else {
    if (button == kNrvBunkBack) return NrvBunkAction::kClose;
    // Anything that would destroy a stored game asks first, with the focus on No so that a
    // repeated confirm is harmless. Saving to an empty bunk goes straight through.
    if ((button == kNrvBunkSave || button == kNrvBunkDelete) && d->inUse) {
      d->mode = kNrvBunkQuestion;
      d->asked = button;
      d->focus = kNrvBunkNo;
      return NrvBunkAction::kNone;
    }
  }
  switch (button) {
    case kNrvBunkLoad:
      return NrvBunkAction::kLoad;
    case kNrvBunkSave:
      return NrvBunkAction::kSave;
    default:
      return NrvBunkAction::kDelete;
  }
}

void NrvReadBunkOccupants(uint8_t* occupied) {
  static SaveGameRecord record;
  for (int32_t slot = 0; slot < kNrvBunks; ++slot) occupied[slot] = ReadSlot(slot, &record) ? 1 : 0;
}

// Runs until the dialog closes, an action succeeds, quit is asked for or drawing fails. A
// successful load returns its own code, kNrvBunkLoaded, while a finished save or delete returns
// the same code as closing.
int NrvManageBunk(RoomContext* c, int32_t slot) {
  static SaveGameRecord record;
  NrvBunkDialog d;
  NrvOpenBunkDialog(&d, slot, ReadSlot(slot, &record) ? 1 : 0);
  std::memset(&c->pending, 0, sizeof c->pending);
  RoomInput input{};
  NrvPollCarrier(c, &input);
  for (;;) {
    if (input.quit) return kNrvScreenQuit;
    // While c->focus is clear, input other than quit is ignored, but the dialog is still redrawn.
    if (c->focus) {
      const NrvBunkAction action = NrvBunkDialogStep(&d, &input, c->mouse[0], c->mouse[1]);
      int done = kNrvScreenFinished;
      switch (action) {
        case NrvBunkAction::kNone:
          break;
        case NrvBunkAction::kClose:
          return kNrvScreenFinished;
        case NrvBunkAction::kLoad:
          done = SdlLoadNrvGame(slot) == 0 ? kNrvBunkLoaded : kNrvScreenFailed;
          break;
        case NrvBunkAction::kSave:
          done = SdlSaveNrvGame(slot) == 0 ? kNrvScreenFinished : kNrvScreenFailed;
          break;
        case NrvBunkAction::kDelete:
          done = DeleteSlot(slot) == 0 ? kNrvScreenFinished : kNrvScreenFailed;
          break;
      }
      if (action != NrvBunkAction::kNone) {
        if (done != kNrvScreenFailed) return done;
        // The SDL error is copied at once, before later SDL calls can replace it. A failed action
        // keeps the loop running in error mode, whose single button closes the dialog.
        SDL_strlcpy(d.error, SDL_GetError(), sizeof d.error);
        d.mode = kNrvBunkError;
        d.focus = 0;
      }
    }
    if (DrawDialog(c, &d, record) != 0) return kNrvScreenFailed;
    SDL_Delay(kFrameWait);
    // Starts each poll from an empty input, so a press already handled is not seen again.
    input = RoomInput{};
    NrvPollCarrier(c, &input);
  }
}

// Each call runs one instruction for each bunk or counts its wait down by one. A wait of n thus
// takes n + 1 calls: in kSleeper, frame 0 followed by W(50) stays for 52 calls.
void NrvAdvanceBunks(NrvBunkAnimation* bunks, int32_t selectedHotSpot) {
  for (int32_t slot = 0; slot < kNrvBunks; ++slot) {
    NrvBunkAnimation& b = bunks[slot];
    if (b.wait > 0) {
      --b.wait;
      continue;
    }
    size_t length = 0;
    const int32_t* program = Program(slot, selectedHotSpot, &length);
    // A pc left over from slot 0's other, longer program can lie past the end of this one, so it
    // restarts at 0.
    if (b.pc < 0 || static_cast<size_t>(b.pc) >= length) b.pc = 0;
    const int32_t op = program[b.pc];
    if ((op & 0x10000) != 0) {
      b.wait = op & 0xFF;
      ++b.pc;
    } else if ((op & 0x20000) != 0) {
      b.pc = op & 0xFF;
    } else {
      b.frame = op;
      ++b.pc;
    }
  }
}

int NrvDrawBarracksFurniture(RoomContext* c, const NrvBunkAnimation* bunks, const uint8_t* occupied,
                             int32_t selectedSlot, int32_t flicker, int32_t drip) {
  for (const int32_t slot : anNrvBunkOrder) {
    if (!occupied[slot]) continue;
    const int32_t* at = anNrvBunkPositions[slot];
    // Frame 0 goes down first as the base, and the current animation frame is drawn over it.
    NrvDrawRoomArt(c, 1, "RCRM", 15 + static_cast<uint32_t>(slot), 0, at[0], at[1]);
    NrvDrawRoomArt(c, 1, "RCRM", 15 + static_cast<uint32_t>(slot), bunks[slot].frame, at[0], at[1]);
  }
  if (selectedSlot >= 0 && selectedSlot < kNrvBunks) {
    NrvDrawRoomArt(c, 1, "RCRM", 45, selectedSlot, anNrvLampPositions[selectedSlot][0],
                   anNrvLampPositions[selectedSlot][1]);
  }
  NrvDrawRoomArt(c, 1, "RCRM", 23, flicker, 0, 5);
  NrvDrawRoomArt(c, 1, "RCRM", 14, 0, 219, 183);
  if (drip > 0 && c->error == 0) {
    // The drip repeats every 33 steps, and 0 means no drip. Values 1 to 21 give k 0 to 20, a
    // single pixel falling from y 8 to y 168; k 21 to 26 show art frame 1 and k 27 to 32 frame 2.
    // At 34 the fall begins again.
    const int32_t k = (drip - 1) % 33;
    if (k <= 21) {
      // Palette entries are four bytes long, so this is entry 8; its first three bytes are red,
      // green and blue.
      const uint8_t* e = c->sets[1].palette + 4 * 8;
      const int32_t y = k <= 20 ? 8 + 8 * k : 0;
      if (SDL_SetRenderTarget(c->renderer, c->room) != 0 ||
          SDL_SetRenderDrawColor(c->renderer, e[0], e[1], e[2], 255) != 0 ||
          SDL_RenderDrawPoint(c->renderer, 225, y) != 0) {
        c->error = -1;
      }
    }
    if (k >= 21) NrvDrawRoomArt(c, 1, "RCRM", 14, k >= 27 ? 2 : 1, 220, 175);
  }
  return c->error;
}

// Works out the frame from the tick alone, so no state is kept between calls. Seats 13 to 15
// borrow the rows of other seats, and a seat outside the table gets row 8, whose empty program
// gives frame 0.
int32_t NrvBarIdleFrame(int32_t seat, uint32_t tick, int32_t selected) {
  int32_t row = seat == 13 ? 4 : seat == 14 ? 7 : seat == 15 ? 1 : seat;
  if (row < 0 || row > 12) row = 8;
  if (selected) return kHoverFrames[row];
  const uint8_t* program = kBarPrograms[row];
  if (program[0] == kEnd) return 0;
  uint32_t total = 0;
  for (const uint8_t* p = program; *p != kEnd; ++p) total += ByteTicks(*p);
  // The loop is one tick longer than the program. Row 7 adds up to 38 ticks and repeats every 39:
  // tick 11 still shows frame 0, tick 12 shows frame 1, and tick 38 runs out of the loop below and
  // keeps the last frame, 1.
  uint32_t left = tick % (total + 1);
  int32_t frame = 0;
  for (const uint8_t* p = program; *p != kEnd; ++p) {
    if (left < ByteTicks(*p)) {
      if (*p < 128) frame = *p;
      return frame;
    }
    if (*p < 128) frame = *p;
    left -= ByteTicks(*p);
  }
  return frame;  // the extra tick T: the program's last frame
}

// Fills order with roster indexes, best first; it needs room for kRosterSize entries. Kills decide
// and fewer sorties break a tie, as long as sorties stay below 1000: 5 kills in 12 sorties give
// 4988, 5 in 20 give 4980, and 4 in 1 give 3999.
void NrvRankingOrder(int32_t* order) {
  for (int32_t i = 0; i < kRosterSize; ++i) order[i] = i;
  auto key = [](int32_t i) {
    return static_cast<int32_t>(aPilotEntriesList[i].nKills) * 1000 - aPilotEntriesList[i].nSorties;
  };
  // Equal keys keep the roster's order.
  std::stable_sort(order, order + kRosterSize, [&](int32_t a, int32_t b) { return key(a) > key(b); });
}

int NrvDrawRankings(RoomContext* c) {
  static constexpr const char* kRanks[] = {"2LT", "1LT", "CPT", "MAJ", "LTC"};
  static constexpr int32_t kRows[kRosterSize] = {54, 76, 97, 117, 136, 157, 177, 197, 215};
  if (NrvDrawRoomArt(c, 0, "RCRM", 3, 0, 0, 0) != 0) return -1;
  SDL_Renderer* r = c->renderer;
  if (SdlDrawNrvText(r, c->hudFont, 46, 34, kBoardInk, "PILOT") != 0 ||
      SdlDrawNrvText(r, c->hudFont, 217, 34, kBoardInk, "M") != 0 ||
      SdlDrawNrvText(r, c->hudFont, 252, 34, kBoardInk, "K") != 0) {
    c->error = -1;
    return -1;
  }
  int32_t order[kRosterSize];
  NrvRankingOrder(order);
  for (int32_t row = 0; row < kRosterSize; ++row) {
    // The roster index, not the row, is what the death flags below are indexed by.
    const int32_t i = order[row];
    const PilotEntry& p = aPilotEntriesList[i];
    char name[kPilotNameSize + 1] = {};
    std::memcpy(name, p.szName, kPilotNameSize);
    char line[64];
    // The clamp keeps a rank outside 0 to 4 from reading past the table.
    std::snprintf(line, sizeof line, "%s %-14s", kRanks[std::clamp<int32_t>(p.nRank, 0, 4)], name);
    char tally[32];
    // Death flags are held for the first kWingmanCount roster entries only, so the index is tested
    // before the lookup.
    if (i < kWingmanCount && stCampaignState.anWingmanDeaths[i] != 0) {
      SDL_strlcpy(tally, "KIA", sizeof tally);
    } else {
      std::snprintf(tally, sizeof tally, "%3d    %3d", p.nSorties, p.nKills);
    }
    if (SdlDrawNrvText(r, c->hudFont, 46, kRows[row], kBoardInk, line) != 0 ||
        SdlDrawNrvText(r, c->hudFont, 212, kRows[row], kBoardInk, tally) != 0) {
      c->error = -1;
      return -1;
    }
  }
  return 0;
}

// Frame 0 is the case itself, ribbon r is frame r + 1, and the medals start at the frames in
// kBases. Each medal draws one frame for each time it was won, up to three: medal 1 won twice
// draws frames 16 and 17.
int NrvDrawMedalCase(RoomContext* c) {
  static constexpr int32_t kBases[kMedalCount] = {13, 16, 19, 22, 23};
  NrvDrawRoomArt(c, 2, "RCRM", 46, 0, 0, 0);
  for (int32_t r = 0; r < kRibbonCount; ++r) {
    if (stCampaignState.acRibbons[r] != 0) NrvDrawRoomArt(c, 2, "RCRM", 46, r + 1, -109, -77);
  }
  for (int32_t m = 0; m < kMedalCount; ++m) {
    const int32_t shown = std::min<int32_t>(stCampaignState.acMedals[m], 3);
    for (int32_t f = 0; f < shown; ++f) NrvDrawRoomArt(c, 2, "RCRM", 46, kBases[m] + f, -109, -77);
  }
  return c->error;
}
