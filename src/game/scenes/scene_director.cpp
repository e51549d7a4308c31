// The scene director: records, shot selection, text colours and the loop over a scene.
#include "game/scenes/scene_director.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "game/campaign/campaign_state.h"
#include "game/flight/mission_records.h"
#include "game/flight/screen_services.h"
#include "game/flight/ship_shapes.h"
#include "game/flight/space_flight.h"
#include "game/input/input_queue.h"
#include "game/input/joystick_input.h"
#include "game/input/key_wait.h"
#include "game/music/music_scripts.h"
#include "game/render/palette_colours.h"
#include "game/render/rle_shape.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "game/rooms/landing.h"
#include "game/runtime/event_manager.h"
#include "game/runtime/packet_bytes.h"
#include "game/runtime/packet_load.h"
#include "game/scenes/formatted_text.h"
#include "game/scenes/scene_animation.h"
#include "game/scenes/scene_conditions.h"
#include "game/scenes/scene_shots.h"
#include "game/scenes/scripted_views.h"
#include "game/scenes/talking_heads.h"
#include "game/scenes/title.h"
#include "port/editions/towns.h"
#include "port/editions/voices.h"
#include "port/input/event_pump.h"
#include "port/le_bytes.h"

// Plays a scene by walking its records: each pass resolves a record's conditions, updates speaker,
// shot and text colour, parses the mouth and face lists, then runs the shot with the record's
// text. What a record leaves unchanged stays in force in these globals, which the shot code
// shares, so a record's effect depends on those played before it. Offsets read from a packet are
// checked against its size before anything is read through them. The caller fills a SceneScript,
// keeps its packet loaded and loads the room pictures before SceneDirector runs, as
// LoadBriefingRoom does.
int16_t nTalkSceneType = kSceneBriefing;
uint8_t nConvTextColorValue = 166;
int16_t nConversationCharacter = 0;
int32_t bConversationOverlay = 0;
int16_t nCurrentSceneShot = kShotNone;
int16_t nSceneAnimationNumber = 0;
const uint8_t asConversationTextColours[kConversationColourCount] = {37, 182, 154, 80, 148, 133,
                                                                     39, 166, 253, 71, 170, 11};

namespace {

constexpr int16_t kBriefingMusicTrack = 25;
constexpr int16_t kConversationTextX = 0;
constexpr int16_t kConversationTextY = 160;
// Paired by position with the targets in LoadBriefingRoom. Section 2, the podium, is left out
// because DrawPodiumShot and Dismissed load it when they need it.
constexpr int kBriefingRoomSections[] = {0, 1, 3, 4, 5};
constexpr int kSecondExpansion = 2;

// The mouth and face lists of the record being played.
SceneAnimationList stMouthList;
SceneAnimationList stFaceList;

uint32_t SceneRecordsEnd(const SceneScript& scene) {
  return scene.nTexts > scene.nRecords ? scene.nTexts : scene.nPacketSize;
}

bool IsTalkingHead(int16_t shot) {
  return shot >= kShotFirstTalkingHead && shot <= kShotLastTalkingHead;
}

// SceneDirector never keeps -1 as the last colour, so a forgotten face matches no speaker.
void ForgetFace() { nTalkingHeadFace = -1; }

// Shots that draw or load something do so only when the code differs from the shot in force, so a
// run of records on one shot does not redraw or reload it. The others just store their code and
// leave the drawing to PlayShot.
void SelectShotInForce(uint8_t code) {
  const int16_t shot = nCurrentSceneShot;
  switch (code) {
    case kShotLongShot:
      // After the pilots rise PlayShot leaves the long shot in force, so a following code 1 skips
      // this draw, which would put every pilot back in pose 0.
      if (shot != kShotLongShot) {
        DrawBriefingLongShot();
        ForgetFace();
      }
      nCurrentSceneShot = kShotLongShot;
      return;
    case kShotPodium:
      if (shot != kShotPodium) {
        DrawPodiumShot();
        ForgetFace();
      }
      nCurrentSceneShot = kShotPodium;
      return;
    case kShotMap:
      // The sign is dropped: characters 3 and -3 both select objective 3. The record's character
      // must therefore be stored before the shot is selected.
      cCurrentObjective = static_cast<uint8_t>(std::abs(nConversationCharacter));
      nCurrentSceneShot = kShotMap;
      ForgetFace();
      return;
    case kShotEstablishing:
    case kShotDismissal:
    case kShotPilotsRise:
    case kShotMedalLongShot:
    case kShotMedalToChest:
    case kShotPinMedal:
    case kShotFuneralStill:
    case kShotDebriefingPan:
    case kShotDebriefingMouth:
    case kShotMedalChest:
    case kShotWingmanFuneral:
      nCurrentSceneShot = code;
      ForgetFace();
      return;
    default: break;
  }
  if (code >= kShotFirstFuneralLong && code <= kShotLastFuneralLong) {
    if (shot != code) {
      StartConversationStarBackdrop(-1);
      ForgetFace();
    }
    nCurrentSceneShot = code;
  } else if (IsTalkingHead(code)) {
    // Code 25 loads face 5. Repeating the code keeps the face already loaded.
    if (shot != code) LoadFace(static_cast<int16_t>(code - kShotFirstTalkingHead));
    nCurrentSceneShot = code;
  } else if (code >= kShotFirstAnimation && code <= kShotLastAnimation) {
    // Code 53 becomes animation 3 with shot 50 in force, so PlayShot needs a single case for all
    // ten codes.
    nSceneAnimationNumber = static_cast<int16_t>(code - kShotFirstAnimation);
    nCurrentSceneShot = kShotFirstAnimation;
    ForgetFace();
  }
  // Every other code keeps the shot in force.
}

// Step 2.9: plays the shot in force.
void PlayShot(const char* text, int16_t duration) {
  const int16_t shot = nCurrentSceneShot;
  switch (shot) {
    case kShotEstablishing: EstablishingShot(text, duration); return;
    case kShotLongShot:
    case kShotPodium:
    case kShotDebriefingMouth:
      CloseLook(shot == kShotDebriefingMouth ? pCurrentConversationBackdropShapePtr
                                             : pBriefingCloseUpShape,
                shot, stMouthList, text, duration);
      return;
    case kShotDismissal:
      Dismissed(text, duration);
      // The map stays in force, so a following record with code 255 carries on there instead of
      // playing the dismissal again.
      nCurrentSceneShot = kShotMap;
      return;
    case kShotMap: UpdateMap(text, duration); return;
    case kShotPilotsRise:
      ReturnToBriefingLongShot(text, duration);
      nCurrentSceneShot = kShotLongShot;
      return;
    case kShotMedalLongShot: DrawMedalLongShot(text, stMouthList, duration); return;
    case kShotMedalToChest: MedalEstablish(text, duration); return;
    case kShotPinMedal: PinMedal(text, duration); return;
    case kShotFuneralStill: DrawFuneralLongShot(shot, text, duration); return;
    case kShotDebriefingPan: DebriefingEstablishingShot(text, duration); return;
    case kShotMedalChest: DrawMedalChest(text, duration); return;
    case kShotWingmanFuneral: funeral_wingman(text, duration); return;
    case kShotFirstAnimation: PlaySceneAnimation(text, nSceneAnimationNumber, duration); return;
    default: break;
  }
  // kShotNone fits neither range, so a text that comes before any shot was selected is not shown.
  if (shot >= kShotFirstFuneralLong && shot <= kShotLastFuneralLong) {
    DrawFuneralLongShot(shot, text, duration);
  } else if (IsTalkingHead(shot)) {
    LongTalk(pTalkHeadShape, text, stMouthList, stFaceList, duration);
  }
}

// Bytes left over after the last whole record are ignored: records at 100 and texts at 400 leave
// 300 bytes, which is 23 records and one spare byte.
int32_t SceneRecordCount(const SceneScript& scene) {
  if (scene.pPacket == nullptr || scene.nRecords >= SceneRecordsEnd(scene)) return 0;
  return static_cast<int32_t>((SceneRecordsEnd(scene) - scene.nRecords) / kSceneRecordSize);
}

// Steps 2.1 and 2.2: the record to play from index on, its code as read, or kSceneEndRecord.
int32_t FindRecordToPlay(const SceneScript& scene, int32_t index, SceneRecord* record) {
  // Conditions change no state, so a chain of jumps that is longer than the scene has records
  // has come back to a record it passed and would jump round for ever.
  const int32_t limit = SceneRecordCount(scene);
  const int32_t first = index;
  // With ten records, ten jumps are followed and the eleventh ends the scene; a chain without a
  // repeat needs nine at most.
  for (int32_t jumps = 0;; ++jumps) {
    // A scene without a closing code 254 also ends here, with the message, once index reaches the
    // record count.
    if (!DecodeSceneRecord(scene, index, record)) {
      std::fprintf(stderr, "Scene record %d lies outside its scene packet; the scene ends.\n",
                   index);
      return kSceneEndRecord;
    }
    if (record->cCode == kSceneCodeEnd) return kSceneEndRecord;
    // Code 255 has the overlay bit set as well, so it must be ruled out first or it would switch
    // the overlay on. Code 65 gives overlay on and shot 1. The flag is set before the conditions
    // run, so a record that is jumped over still leaves its overlay state to a target with code
    // 255.
    if (record->cCode != kSceneCodeKeep) {
      bConversationOverlay = (record->cCode & kSceneOverlayBit) != 0 ? 1 : 0;
      if (bConversationOverlay) record->cCode &= kSceneShotMask;
    }
    if (record->nConditions == 0) return index;
    const int32_t next = ParseTests(scene, index);
    if (next == index) return index;
    if (next == kSceneEndRecord) return kSceneEndRecord;
    if (jumps >= limit) {
      std::fprintf(stderr,
                   "The conditions of scene record %d jump between records without end; the "
                   "scene ends.\n",
                   first);
      return kSceneEndRecord;
    }
    index = next;
  }
}

}  // namespace

void SelectSceneShot(uint8_t code) { SelectShotInForce(code); }

// The output is emptied first, so after a failure it is still a scene SceneDirector can take: it
// ends at the first record. AwardCampaignMedal relies on this and ignores the result.
int SceneFromPacket(const void* packet, int pair, SceneScript* out) {
  *out = SceneScript{nullptr, 0, 0, 0};
  if (packet == nullptr || pair < 0) return 0;
  const auto* bytes = static_cast<const uint8_t*>(packet);
  const uint32_t size = GetPacketByteSize(packet);
  const size_t at = static_cast<size_t>(pair) * 8;
  if (at + 8 > size) return 0;
  const uint32_t records = SdlReadLe32(bytes, size, at);
  const uint32_t texts = SdlReadLe32(bytes, size, at + 4);
  // This only proves that both offsets start inside the packet; whole records and terminated texts
  // are checked when they are read.
  if (records >= size || texts >= size) return 0;
  *out = SceneScript{bytes, size, records, texts};
  return 1;
}

int DecodeSceneRecord(const SceneScript& scene, int32_t index, SceneRecord* out) {
  if (scene.pPacket == nullptr || index < 0) return 0;
  // The sum is done in 64 bits because a large index times 13 can pass 32 bits, wrap round and
  // slip through the check below.
  const uint64_t at = scene.nRecords + uint64_t{kSceneRecordSize} * static_cast<uint32_t>(index);
  if (at + kSceneRecordSize > SceneRecordsEnd(scene)) return 0;
  const uint8_t* r = scene.pPacket + at;
  // The code stays unsigned for its 254 and 255 markers, while colour and character are signed, so
  // that a byte of 255 reads as -1 and 254 as -2. The 16-bit fields sit at odd offsets and are put
  // together from their bytes.
  out->cCode = r[0];
  out->cColour = static_cast<int8_t>(r[1]);
  out->cCharacter = static_cast<int8_t>(r[2]);
  out->nDuration = static_cast<int16_t>(SdlReadLe16(r, kSceneRecordSize, 3));
  out->nConditions = static_cast<int16_t>(SdlReadLe16(r, kSceneRecordSize, 5));
  out->nText = static_cast<int16_t>(SdlReadLe16(r, kSceneRecordSize, 7));
  out->nMouth = static_cast<int16_t>(SdlReadLe16(r, kSceneRecordSize, 9));
  out->nFace = static_cast<int16_t>(SdlReadLe16(r, kSceneRecordSize, 11));
  return 1;
}

const char* SceneText(const SceneScript& scene, int32_t offset) {
  if (scene.pPacket == nullptr) return nullptr;
  // Records hold offsets as signed 16-bit values; the cast turns a negative one back into the
  // upper half of the range, so -25536 means 40000.
  const uint64_t at = uint64_t{scene.nTexts} + static_cast<uint16_t>(offset);
  if (at >= scene.nPacketSize) return nullptr;
  const auto* text = reinterpret_cast<const char*>(scene.pPacket + at);
  if (std::memchr(text, '\0', scene.nPacketSize - at) == nullptr) return nullptr;
  return text;
}

// The decoding serves only as the range check; its result is thrown away.
const uint8_t* SceneRecordBytes(const SceneScript& scene, int32_t index) {
  SceneRecord unused;
  if (!DecodeSceneRecord(scene, index, &unused)) return nullptr;
  return scene.pPacket + scene.nRecords + kSceneRecordSize * static_cast<uint32_t>(index);
}

RLEShape* LoadSceneShape(int32_t file, int32_t section) {
  return static_cast<RLEShape*>(FetchDiskPacketRetrying(file, section, 0));
}

// Clearing the pointer makes a second call do nothing, which matters because shots may release the
// pilots' pictures before the room is torn down.
void FreeSceneShape(RLEShape** shape) {
  if (*shape == nullptr) return;
  ReleasePacketHandle(*shape);
  *shape = nullptr;
}

void DrawScenePicture(RLEShape* shape, int32_t frame, int32_t x, int32_t y) {
  if (shape != nullptr && frame >= 0) DrawSpriteDefault(&stSceneBuffer, x, y, shape, frame);
}

// With nFrameSkip at 3 and the counter started at 1, steps 1, 4, 7 and so on are drawn. Callers
// set the counter to 1 so that their first step shows.
bool SceneFrameSkipAllows() {
  if (--nFrameSkipCounter > 0) return false;
  nFrameSkipCounter = nFrameSkip;
  return true;
}

void SetConversationTextColour(int32_t index) {
  // Tested before the expansion's rule, which also claims 12 and 13. Index 11 is replaced here,
  // and 12 and 13 lie beyond the common table.
  if (SdlUsingTownsData() && index >= 11 && index <= 13) {
    static const uint8_t kTownsColours[3] = {7, 80, 11};
    nConvTextColorValue = kTownsColours[index - 11];
    return;
  }
  if (nCampaignDataSet == kSecondExpansion && (index == 12 || index == 13)) {
    nConvTextColorValue = index == 12 ? 9 : 13;
    return;
  }
  if (index >= 0 && index < kConversationColourCount) {
    nConvTextColorValue = asConversationTextColours[index];
  }
}

// The colour is read at the time of the call, so a caller can swap nConvTextColorValue around it,
// as ViewMedals does.
void ShowConversationText(const char* text) {
  const char* substituted = AddPCName(text);
  ClearViewport(&stCurrentConvTextViewport, cBlackColour);
  pCurTextContext = &stCurrentConvTxtCtx;
  FormatTextBufferFromStart("%X%Y%F%s%P", kConversationTextX, kConversationTextY,
                            nConvTextColorValue, substituted);
}

int32_t SceneDirector(int16_t type, const SceneScript& scene) {
  nTalkSceneType = type;
  bInputModeState = 1;
  // Old key presses and an old escape are dropped here, or they could end the new scene at its
  // first shot.
  ClearInputKeyState();
  FlushInputEvents();
  SetEventManagerPump(PollJoystickButtonEvents);
  bEscapePressedFlag = 0;
  nCurrentSceneShot = kShotNone;
  // Not a colour index and not the keep value -1, so the first colour a record names is applied.
  int32_t lastColour = -2;
  const uint8_t* first = SceneRecordBytes(scene, 0);

  for (int32_t index = 0;; ++index) {
    SceneRecord record;
    // index moves to the record actually chosen, so the loop goes on behind the jump target: if
    // record 4 jumps to 9, the next pass tries 10.
    index = FindRecordToPlay(scene, index, &record);
    if (index == kSceneEndRecord) break;
    if (record.cCharacter != -2) nConversationCharacter = record.cCharacter;
    SelectSceneShot(record.cCode);
    if (record.cColour != -1 && record.cColour != lastColour) {
      SetConversationTextColour(record.cColour);
      lastColour = record.cColour;
    }
    const char* mouth = SceneText(scene, record.nMouth);
    const char* face = SceneText(scene, record.nFace);
    // A mouth or face offset outside the packet does not stop the scene; a bad text offset further
    // down does.
    ParseMouthAnimation(mouth != nullptr ? mouth : "", &stMouthList);
    ParseFaceAnimation(face != nullptr ? face : "", &stFaceList);
    FlushInputEvents();
    const char* text = SceneText(scene, record.nText);
    if (text == nullptr) {
      std::fprintf(stderr,
                   "The text of scene record %d lies outside its scene packet; the "
                   "scene ends.\n",
                   index);
      break;
    }
    // A record with an empty text still changes character, shot and colour for the records after
    // it, but plays nothing.
    if (text[0] != '\0') {
      // The face number and the colour index are compared as one numbering: face 5 on screen while
      // colour 7 speaks counts as listening.
      const int32_t listening =
          IsTalkingHead(nCurrentSceneShot) && nTalkingHeadFace != lastColour ? 1 : 0;
      // The voice has to start before the shot, since shots can follow it with the mouth, and is
      // stopped afterwards so that it does not run on into the next record.
      SdlPlaySceneVoice(first, SceneRecordBytes(scene, index), listening);
      PlayShot(text, record.nDuration);
      SdlStopVoice();
    }
    // The flag stays set on return, so the caller can tell an escape from a normal end and must
    // clear it.
    if (bEscapePressedFlag == 1) break;
  }

  // Both ways out of the loop pass here. Only what the scene itself brought in is released; the
  // room pictures remain the caller's.
  ClearViewport(&stCurrentConvTextViewport, cBlackColour);
  FreeSceneShape(&pConvOverlayShapePtr);
  FreeTalkingHead();
  SetEventManagerPump(nullptr);
  if (bConversationConstellation) {
    free_constellation();
    bConversationConstellation = 0;
  }
  return 0;
}

// The pointers are overwritten without a release, so pictures from an earlier scene must have been
// freed before this call.
int32_t LoadBriefingRoom() {
  pCurrentConversationBackdropShapePtr = nullptr;
  pBriefingRoomAnimShape = nullptr;
  pBriefingCloseUpShape = nullptr;
  pBriefingBodiesShape = nullptr;
  pBriefingHeadsShape = nullptr;
  InitializeConversationViewport();
  InitializeConversationText();
  spacetrack(kBriefingMusicTrack, 2, 0);
  RLEShape** const targets[] = {&pCurrentConversationBackdropShapePtr, &pBriefingRoomAnimShape,
                                &pBriefingCloseUpShape, &pBriefingBodiesShape,
                                &pBriefingHeadsShape};
  for (size_t s = 0; s < std::size(targets); ++s) {
    *targets[s] = LoadSceneShape(kBriefingRoomFile, kBriefingRoomSections[s]);
  }
  SceneDirector(kSceneBriefing, stBriefingScene);
  for (RLEShape** target : targets) FreeSceneShape(target);
  ReleaseTextFont(0);
  ResetScreenClipToFullHeight();
  // Only an escape silences the music; after a full briefing it plays on.
  if (bEscapePressedFlag) {
    StopMusic(0);
    bEscapePressedFlag = 0;
  }
  return 0;
}

void ResetScenes() {
  ResetSceneDirector();
  ResetTalkingHeads();
  ResetSceneShots();
  ResetSceneAnimation();
  ResetScriptedViews();
  ResetTitle();
}

// These values must match the initialisers at the top of the file.
void ResetSceneDirector() {
  nTalkSceneType = kSceneBriefing;
  nConvTextColorValue = 166;
  nConversationCharacter = 0;
  bConversationOverlay = 0;
  nCurrentSceneShot = kShotNone;
  nSceneAnimationNumber = 0;
}
