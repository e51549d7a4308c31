// The room scenes' story chunks: a section's 13-byte scene records checked whole before anything
// is shown (directory, strings, test lists, animation texts, "$" codes), the choice of the next
// record through the game's scene-test evaluator with its loop guard, and the shot a record
// shows.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kNrvSceneRecordBytes = 13;
constexpr int kNrvLargestSceneRecords = 256;
constexpr uint8_t kNrvSceneEndShot = 254;
constexpr uint8_t kNrvSceneKeepShot = 255;
constexpr int32_t kNrvSceneEnd = -1;
constexpr int32_t kNrvSceneLoop = -2;

// A checked section: where its records and strings lie in the story chunk.
struct NrvSceneSection {
  uint8_t* story;       // the visit's copy: the pilot operands of its test lists are rewritten
  size_t storySize;
  uint32_t records;     // offset of record 0
  uint32_t recordCount;
  uint32_t strings;     // offset of the string area
  uint32_t stringSize;
  int32_t visit;
};

// What the "$" codes and the test lists are checked against.
struct NrvSceneCheck {
  int32_t visit;     // 0-5
  int32_t dataSet;   // the data fix of data set 1, series 6, mission 0
  int32_t series;
  int32_t mission;
  int32_t medal;     // nCurrentConversationMedalIndex
  int32_t rank;      // the player's rank
  const char* callSign;
  const char* name;
};

// Checks section of the story chunk whole: 0 with the section, or -1 with SDL's error text
// (nothing of the chunk changed then). The data fix and the pilot operands' rewrite are made in
// the chunk once every check passed.
int NrvCheckSceneSection(uint8_t* story, size_t size, int32_t section, const NrvSceneCheck* check,
                         NrvSceneSection* out);
// The record to play from index on: the record, kNrvSceneEnd at an end record, or kNrvSceneLoop
// (SDL's error text "NRV carrier scene branch loop") once the steps would pass 4 x the record
// count. evaluate gives the record a test list sends to (index itself to play it).
int32_t NrvChooseSceneRecord(const NrvSceneSection* section, int32_t index, int32_t* steps,
                             int32_t (*evaluate)(const NrvSceneSection* section, int32_t index));
// The game's scene-test evaluator over the section.
int32_t NrvEvaluateSceneTests(const NrvSceneSection* section, int32_t index);
// A record's shot byte against the shot in force: 255 keeps it (shot 3 having left 4 behind),
// else its low six bits.
int32_t NrvSceneShot(uint8_t shotByte, int32_t previous);
// The shot a played shot leaves for a following 255.
int32_t NrvShotLeftBehind(int32_t shot);

struct RoomContext;

// Plays a section of the context's story chunk: 0 it ran to its end (or was cancelled in visits
// 0 and 1), 1 cancelled in visits 2 to 5, 2 the window was closed, -1 with SDL's error text.
int NrvPlayRoomScene(RoomContext* context, int32_t section);
// One frame of a shot into the current render target; a failure sets the context's error field.
void NrvDrawScene(RoomContext* context, int32_t shot, int32_t speaker, int32_t portrait, int32_t mouth, int32_t face,
                  uint32_t elapsed);
// The officer's dismissal after a shot-5 record, its steps numbered from startTick + 1: 0 it ran
// to its end, 1 skipped, 2 the window was closed, -1 on a drawing failure.
int NrvPlayDismissal(RoomContext* context, int32_t startTick);
