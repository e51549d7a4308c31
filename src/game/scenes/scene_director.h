// The scene director: scene scripts of 13-byte records with their text blocks, the shot codes
// and the loop that plays a conversation or ceremony record by record.
#pragma once

#include <cstddef>
#include <cstdint>

struct RLEShape;

constexpr size_t kSceneRecordSize = 13;
constexpr uint8_t kSceneCodeKeep = 255;
constexpr uint8_t kSceneCodeEnd = 254;
constexpr uint8_t kSceneOverlayBit = 64;
constexpr uint8_t kSceneShotMask = 63;

// Scene types (nTalkSceneType).
constexpr int16_t kSceneBriefing = 0;
constexpr int16_t kSceneDebriefing = 1;
constexpr int16_t kSceneBar = 2;
constexpr int16_t kSceneFuneral = 3;
constexpr int16_t kSceneOffice = 4;
constexpr int16_t kSceneMedal = 5;
constexpr int16_t kSceneMeanwhile = 6;

// Shot codes the director and the shots name.
constexpr int16_t kShotNone = -2;
constexpr int16_t kShotEstablishing = 0;
constexpr int16_t kShotLongShot = 1;
constexpr int16_t kShotPodium = 2;
constexpr int16_t kShotDismissal = 3;
constexpr int16_t kShotMap = 4;
constexpr int16_t kShotPilotsRise = 5;
constexpr int16_t kShotMedalLongShot = 6;
constexpr int16_t kShotMedalToChest = 7;
constexpr int16_t kShotPinMedal = 8;
constexpr int16_t kShotFuneralStill = 9;
constexpr int16_t kShotDebriefingPan = 10;
constexpr int16_t kShotDebriefingMouth = 11;
constexpr int16_t kShotFirstFuneralLong = 12;
constexpr int16_t kShotLastFuneralLong = 15;
constexpr int16_t kShotMedalChest = 16;
constexpr int16_t kShotWingmanFuneral = 17;
constexpr int16_t kShotFirstTalkingHead = 20;
constexpr int16_t kShotLastTalkingHead = 32;
constexpr int16_t kShotFirstAnimation = 50;
constexpr int16_t kShotLastAnimation = 59;

constexpr int kConversationColourCount = 12;

// A scene inside a loaded packet: the records and the text block at their offsets. Records run
// up to the text block when it follows them, else to the packet's end; every offset a record
// holds is counted from the text block and must stay inside the packet.
struct SceneScript {
  const uint8_t* pPacket;  // null: no scene
  uint32_t nPacketSize;
  uint32_t nRecords;  // offset of record 0 in the packet
  uint32_t nTexts;    // offset of the text block in the packet
};

// One record as read from its 13 bytes.
struct SceneRecord {
  uint8_t cCode;
  int8_t cColour;     // -1 keep
  int8_t cCharacter;  // -2 keep
  int16_t nDuration;  // sixtieths
  int16_t nConditions;
  int16_t nText;
  int16_t nMouth;
  int16_t nFace;
};

extern int16_t nTalkSceneType;          // the running scene's type 0-6
extern uint8_t nConvTextColorValue;     // the speaker's text colour (a palette index)
extern int16_t nConversationCharacter;  // from the records: backdrop and special overlays
extern int32_t bConversationOverlay;    // 1: the record's bit 6 shows the conversation overlay
extern int16_t nCurrentSceneShot;       // the shot in force, kShotNone before the first
extern int16_t nSceneAnimationNumber;   // the animated scene codes 50-59 select
// The speakers' text colours by colour index 0-11.
extern const uint8_t asConversationTextColours[kConversationColourCount];

// The scene of the records-and-texts offset pair number pair (two int32 at 8 x pair) of a loaded
// packet: 1, or 0 (an empty scene) when the packet does not hold the pair or the offsets lie
// outside it.
int SceneFromPacket(const void* packet, int pair, SceneScript* out);
// Record index of the scene: 1, or 0 when it does not lie inside the scene.
int DecodeSceneRecord(const SceneScript& scene, int32_t index, SceneRecord* out);
// The text at offset of the text block, or null when it does not lie inside the packet or runs
// past its end without a terminator.
const char* SceneText(const SceneScript& scene, int32_t offset);
// The scene's record index as the voice layer and the conditions count it: the record's place
// in the packet.
const uint8_t* SceneRecordBytes(const SceneScript& scene, int32_t index);

// Step 4 of a record: what its shot code (overlay bit taken off) selects, with the pictures the
// selection draws or loads at once.
void SelectSceneShot(uint8_t code);

// Sets the text colour of a colour index (the edition's and the expansion's exceptions first);
// other indices leave it.
void SetConversationTextColour(int32_t index);
// The common text step: the text's tokens replaced, the conversation text line cleared and the
// text printed there in the speaker's colour.
void ShowConversationText(const char* text);

// A scene picture: section of packet file, loaded through the packet loader (a missing packet
// ends the game with the load report; an empty section gives null).
RLEShape* LoadSceneShape(int32_t file, int32_t section);
// Releases a scene picture and clears the pointer; nothing for null.
void FreeSceneShape(RLEShape** shape);
// Draws a frame of a scene picture into the scene buffer (nothing for null or a frame below 0).
void DrawScenePicture(RLEShape* shape, int32_t frame, int32_t x, int32_t y);
// One step of an animation that honours the frame skip: true when it is to be drawn (the
// counter is then reloaded from nFrameSkip).
bool SceneFrameSkipAllows();

// Plays the scene as scene type; 0 at its end or when the player escapes.
int32_t SceneDirector(int16_t type, const SceneScript& scene);
// The mission's briefing in the briefing room: 0.
int32_t LoadBriefingRoom();

// Puts the director's state back to the program start.
void ResetSceneDirector();
// Every scene module back to the program start: the director, talking heads, shots, animation,
// scripted views and the title (their loaded pictures released).
void ResetScenes();
