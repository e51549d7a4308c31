// The carrier rooms' furniture: the barracks' eight bunks (the remake's save slots) with their
// load, save and delete dialog and their animations, the bar's idle characters, the rec room's
// pilot ranking board and the barracks' medal case.
#pragma once

#include <cstdint>

struct RoomContext;
struct RoomInput;

constexpr int kNrvBunks = 8;
constexpr int kNrvAutosaveBunk = 7;
constexpr int kNrvBunkHotSpotBase = 3;  // hot spot 3 + slot is bunk slot

// Where each bunk and its reading lamp are drawn, and the order the bunks are drawn in.
extern const int32_t anNrvBunkPositions[kNrvBunks][2];
extern const int32_t anNrvLampPositions[kNrvBunks][2];
extern const int32_t anNrvBunkOrder[kNrvBunks];

// The bunk dialog's state, apart from its drawing.
constexpr int32_t kNrvBunkNormal = 0;
constexpr int32_t kNrvBunkQuestion = 1;
constexpr int32_t kNrvBunkError = 2;
constexpr int32_t kNrvBunkLoad = 0;  // buttons of the normal mode
constexpr int32_t kNrvBunkSave = 1;
constexpr int32_t kNrvBunkDelete = 2;
constexpr int32_t kNrvBunkBack = 3;
constexpr int32_t kNrvBunkYes = 0;  // of the question
constexpr int32_t kNrvBunkNo = 1;
struct NrvBunkDialog {
  int32_t slot;
  int32_t inUse;
  int32_t mode;
  int32_t focus;  // -1 none
  int32_t asked;  // the button whose question is pending
  char error[160];
};
// What a frame's input asks the dialog to do.
enum class NrvBunkAction { kNone, kClose, kLoad, kSave, kDelete };

void NrvOpenBunkDialog(NrvBunkDialog* dialog, int32_t slot, int32_t inUse);
int32_t NrvBunkButtonCount(const NrvBunkDialog* dialog);
int32_t NrvBunkButtonAvailable(const NrvBunkDialog* dialog, int32_t button);
// One frame's input with focus (mouse in room coordinates).
NrvBunkAction NrvBunkDialogStep(NrvBunkDialog* dialog, const RoomInput* input, int32_t mouseX, int32_t mouseY);

// 1 for each slot that holds a usable saved game of the remake's store.
void NrvReadBunkOccupants(uint8_t* occupied);
// The bunk's own result: the slot's game was loaded, which the carrier visit hands on as its own
// (kNrvCarrierLoaded).
constexpr int kNrvBunkLoaded = 5;
// 0 closed, saved or deleted; 5 the slot's game was loaded; 2 quit; -1 drawing failure.
int NrvManageBunk(RoomContext* context, int32_t slot);

struct NrvBunkAnimation {
  int32_t pc;
  int32_t frame;
  int32_t wait;
};
void NrvAdvanceBunks(NrvBunkAnimation* bunks, int32_t selectedHotSpot);
// The bunks, the lamp of the selected bunk (-1 none), the flickering light (0-2) and the drip
// (its counter, 0 none), after the barracks' background.
int NrvDrawBarracksFurniture(RoomContext* context, const NrvBunkAnimation* bunks, const uint8_t* occupied,
                             int32_t selectedSlot, int32_t flicker, int32_t drip);

int32_t NrvBarIdleFrame(int32_t seat, uint32_t tick, int32_t selected);

// The roster entries 0-8 by kills x 1,000 - sorties, highest first, ties in roster order.
void NrvRankingOrder(int32_t* order);
int NrvDrawRankings(RoomContext* context);
int NrvDrawMedalCase(RoomContext* context);
