// Talking heads: the mouth and face animation lists, the head's pictures, the talking-head and
// close-up shots, the briefing map shot, and the briefing, debriefing and office scenes.
#include "game/scenes/talking_heads.h"

#include <cstdlib>
#include <cstring>

#include "game/campaign/campaign_state.h"
#include "game/campaign/mission_scoring.h"
#include "game/cockpit/nav_map.h"
#include "game/flight/mission_data.h"
#include "game/flight/mission_setup.h"
#include "game/flight/screen_services.h"
#include "game/flight/ship_shapes.h"
#include "game/flight/space_flight.h"
#include "game/input/key_wait.h"
#include "game/music/music_scripts.h"
#include "game/render/frame_layer.h"
#include "game/render/palette_colours.h"
#include "game/render/rle_shape.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "game/runtime/frame_timer.h"
#include "game/runtime/packet_load.h"
#include "game/scenes/scene_shots.h"
#include "game/scenes/scripted_views.h"
#include "port/audio/voice_mouth.h"
#include "port/editions/voices.h"
#include "port/input/event_pump.h"
#include "port/program_entry.h"

// Turns the mouth and face texts of a scene into lists of frame and count pairs and plays them,
// beside the spoken line, on a talking head or a close-up. LoadFace picks backdrop, pictures and
// positions and leaves them in the globals below, from which CloseTalk composes each frame, so
// LoadFace has to come first. LongTalk and CloseLook step the lists, or ask the playing voice for
// the mouth, until the line is over or a key comes. Briefing, DeBriefing and Office fetch a
// packet, cut scenes from it, play them and release the packet afterwards.
int16_t nDebriefingPersonality = 0;
// The face pTalkHeadShape was loaded for, -1 for none; LoadFace compares against it to avoid
// loading the same face again.
int16_t nTalkingHeadFace = -1;
RLEShape* pTalkHeadShape = nullptr;
RLEShape* pConvOverlayShapePtr = nullptr;
RLEShape* pCurrentConversationBackdropShapePtr = nullptr;
RLEShape* pFuneralOverlayShape = nullptr;
// Frame of the room picture behind the head; below 0 there is none, and CloseTalk clears to black
// instead.
int16_t nConversationBackdropFrame = -1;
// While set, CloseTalk draws the star field as the background in place of a clear.
int32_t bConversationConstellation = 0;
int16_t nTalkingHeadFaceX = 0;
int16_t nTalkingHeadFaceCoordY = 0;
int16_t nTalkingHeadMouthX = 0;
int16_t nTalkingHeadMouthY = 0;
// Indexed by nCampaignDataSet, which the users of this table check against its size first.
const int16_t asCampaignBriefingFiles[kBriefingFileCount] = {10, 62, 73};
// Owned here: LoadBriefingData fills it and ReleaseBriefingData gives it back together with the
// scenes cut from it.
void* pBriefingPacket = nullptr;
SceneScript stBriefingScene = {};
SceneScript stDebriefingScene = {};
SceneScript astRecRoomScenes[3] = {};

namespace {

// One pair is kept back so that End has room for its marker in a full list.
constexpr int kMaxPairs = kSceneAnimationPairs - 1;
constexpr int kMouthCountDigits = 4;
constexpr int kFaceCountCharacters = 7;
// Mouth frame of each phoneme a-z.
constexpr int16_t kMouthFramesByPhoneme[26] = {0, 5, 4, 4, 1, 8, 4, 7, 0, 4, 4, 7, 5,
                                               4, 2, 5, 6, 4, 4, 4, 3, 4, 6, 4, 4, 4};
// Face x, y and mouth x, y of faces 0-12 (11 and 12 are the second expansion's).
constexpr int16_t kFacePositions[kLastTalkingHeadFace + 1][4] = {
    {161, 60, 161, 90}, {161, 60, 161, 87}, {160, 60, 159, 90}, {161, 60, 161, 90},
    {161, 60, 161, 90}, {161, 60, 161, 90}, {161, 60, 161, 90}, {161, 60, 161, 90},
    {161, 60, 161, 90}, {161, 60, 161, 90}, {160, 53, 160, 88}, {161, 60, 160, 90},
    {160, 60, 160, 90}};
constexpr int16_t kStarBackdropClippedRow = 76;
constexpr int kSecondExpansion = 2;
constexpr int16_t kDebriefingBackdropSection = 6;
constexpr int16_t kOfficeBackdropSection = 7;
constexpr int16_t kOfficeSection = 1;
constexpr int32_t kDebriefingGoodTrack = 33;
constexpr int32_t kDebriefingPoorTrack = 34;
constexpr int32_t kOfficeTrack = 36;
constexpr int16_t kCloseUpX = 225;
constexpr int16_t kCloseUpY = 34;
constexpr int16_t kDebriefingMouthY = 53;
constexpr int16_t kDebriefingMouthFirstFrame = 17;

// Pairs that no longer fit are dropped silently. The parsers still read their text to the end, and
// the list stays valid, only shorter.
void Append(SceneAnimationList* list, int* used, int16_t frame, int16_t count) {
  if (*used >= kMaxPairs) return;
  list->asPairs[2 * *used] = frame;
  list->asPairs[2 * *used + 1] = count;
  ++*used;
}

void End(SceneAnimationList* list, int used) {
  list->asPairs[2 * used] = kAnimationListEnd;
  list->asPairs[2 * used + 1] = 0;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Waits until no click or key is pending any more.
void DrainInput() {
  while (CheckEscaped()) {
  }
}

bool SecondExpansion() { return nCampaignDataSet == kSecondExpansion; }

// The star backdrop's viewport: the scene buffer, or its top part.
Viewport stStarBackdropViewport = {};

// A scene of the debriefing room or the office: that room's picture as the backdrop for it.
void PlayInRoom(int16_t type, const SceneScript& scene, int16_t backdropSection) {
  // The backdrop exists only while the scene runs. The escape flag is cleared afterwards, so a
  // scene that was broken off does not break off what follows.
  pCurrentConversationBackdropShapePtr = LoadSceneShape(kBriefingRoomFile, backdropSection);
  SceneDirector(type, scene);
  ShowSceneBuffer();
  bEscapePressedFlag = 0;
  FreeSceneShape(&pCurrentConversationBackdropShapePtr);
}

}  // namespace

// A letter or "$" gives the frame and up to four digits after it the count. "a12$b" becomes frame
// 0 for 12, the closed mouth for 1 and frame 5 for 1. Other characters are skipped. A null or
// empty text gives a list with just the end marker.
void ParseMouthAnimation(const char* text, SceneAnimationList* list) {
  int used = 0;
  for (const char* p = text; p != nullptr && *p != '\0';) {
    const char c = *p++;
    int16_t frame;
    if (c == '$') {
      frame = kMouthClosedFrame;
    } else if (c >= 'a' && c <= 'z') {
      frame = kMouthFramesByPhoneme[c - 'a'];
    } else {
      continue;
    }
    int16_t count = 0;
    int digits = 0;
    // Four digits keep the count at 9999 or less, which fits 16 bits. A fifth digit is skipped by
    // the outer loop like any unknown character.
    while (digits < kMouthCountDigits && IsDigit(*p)) {
      count = static_cast<int16_t>(count * 10 + (*p++ - '0'));
      ++digits;
    }
    Append(list, &used, frame, digits == 0 ? 1 : count);
  }
  End(list, used);
}

// Each entry is one frame character, 0-9 or A-F, then a count up to the comma: "A12,35,R" becomes
// frame 10 for 12, frame 3 for 5 and a restart.
void ParseFaceAnimation(const char* text, SceneAnimationList* list) {
  int used = 0;
  for (const char* p = text; p != nullptr && *p != '\0';) {
    const char c = *p++;
    // "R" has neither count nor comma. Its pair stores how many pairs came before it, but
    // StepAnimationList goes back to pair 0 without reading that number.
    if (c == 'R') {
      Append(list, &used, kAnimationListRestart, static_cast<int16_t>(used));
      continue;
    }
    const int16_t frame = static_cast<int16_t>(c >= 'A' && c <= 'F' ? c - 'A' + 10 : c - '0');
    char count[kFaceCountCharacters + 1];
    int length = 0;
    while (*p != '\0' && *p != ',') {
      // Characters beyond the seventh are read past but not stored, so a long count cannot overrun
      // the buffer and the next entry still starts after its comma. An empty count becomes 0.
      if (length < kFaceCountCharacters) count[length++] = *p;
      ++p;
    }
    count[length] = '\0';
    if (*p == ',') ++p;
    Append(list, &used, frame, static_cast<int16_t>(std::atoi(count)));
  }
  End(list, used);
}

// The voice clip reads at most its 79 pairs of a list, which the 320-byte list holds with its end
// marker; a list's end marker (and the face lists' restart marker) end it there.
static_assert(sizeof(SceneAnimationList) == 2 * sizeof(uint16_t) * (kVoiceMouthPairs + 1));
static_assert((static_cast<uint16_t>(kAnimationListEnd) & kVoiceMouthEnd) != 0);
static_assert((static_cast<uint16_t>(kAnimationListRestart) & kVoiceMouthEnd) != 0);
// VoiceMouthFrame hands the voice's frame on unchanged, so both sides must mean the same frame by
// a closed mouth.
static_assert(kMouthClosedFrame == kVoiceMouthPause);

int16_t VoiceMouthFrame(const SceneAnimationList& mouth) {
  // The voice code takes unsigned pairs, so the list is copied bit for bit; the markers keep their
  // bits, which the assertions above rely on.
  uint16_t pairs[2 * kSceneAnimationPairs];
  std::memcpy(pairs, mouth.asPairs, sizeof pairs);
  return SdlVoiceMouthFrame(pairs, -1);
}

void StartAnimationList(SceneAnimationCursor* cursor) {
  *cursor = SceneAnimationCursor{0, 0, kAnimationListEnd, false};
}

// True at once for an empty list, even before the first step. A list with a restart marker after
// its first pair never gets here, so a loop over it needs another way to end.
bool AnimationListAtEnd(const SceneAnimationList& list, const SceneAnimationCursor& cursor) {
  return cursor.bEnded || list.asPairs[2 * cursor.nPosition] == kAnimationListEnd;
}

// Gives the frame for one pass of the caller's loop. The cursor moves on before it reads, so the
// first pass through a list begins with pair 1, and pair 0 is shown after a restart. A list of a
// single pair ends at its first step.
int16_t StepAnimationList(const SceneAnimationList& list, SceneAnimationCursor* cursor) {
  if (cursor->bEnded) return kAnimationListEnd;
  if (cursor->nCountdown != 0) {
    --cursor->nCountdown;
    return cursor->nFrame;
  }
  if (list.asPairs[2 * cursor->nPosition] == kAnimationListEnd) {
    cursor->bEnded = true;
    cursor->nFrame = kAnimationListEnd;
    return kAnimationListEnd;
  }
  int16_t next = static_cast<int16_t>(cursor->nPosition + 1);
  // The position stops on the end marker, or on the last pair if the array is full, so that it
  // never points outside the list.
  if (next >= kSceneAnimationPairs || list.asPairs[2 * next] == kAnimationListEnd) {
    cursor->nPosition = next < kSceneAnimationPairs ? next : cursor->nPosition;
    cursor->bEnded = true;
    cursor->nFrame = kAnimationListEnd;
    return kAnimationListEnd;
  }
  if (list.asPairs[2 * next] == kAnimationListRestart) next = 0;
  cursor->nPosition = next;
  cursor->nFrame = list.asPairs[2 * next];
  // The new frame is returned now and again for each countdown step, so a count of 3 gives 1 + 6 =
  // 7 steps and a count of 0 gives one.
  cursor->nCountdown = static_cast<int16_t>(2 * list.asPairs[2 * next + 1]);
  // A list that starts with its restart marker has no frame to go back to.
  if (cursor->nFrame == kAnimationListRestart) {
    cursor->bEnded = true;
    cursor->nFrame = kAnimationListEnd;
  }
  return cursor->nFrame;
}

void FreeTalkingHead() {
  FreeSceneShape(&pTalkHeadShape);
  // Without this LoadFace could take the freed face for the loaded one.
  nTalkingHeadFace = -1;
}

void StartConversationStarBackdrop(int16_t bottomRow) {
  // Works on a copy, so cutting off the lower rows leaves the scene buffer itself at full height.
  // A bottom row of -1 keeps the whole buffer.
  stStarBackdropViewport = stSceneBuffer;
  if (bottomRow >= 0 && bottomRow < stStarBackdropViewport.bottom) {
    stStarBackdropViewport.bottom = bottomRow;
  }
  init_constellation(0);
  InitializeConstellationField(&stStarBackdropViewport, -1, 16);
  bConversationConstellation = 1;
}

// Chooses the backdrop by character first, then the head by face number. A face out of range
// therefore still changes the backdrop, and may start the stars, but keeps the old head and draws
// nothing. The answer is 0 in all cases.
int32_t LoadFace(int16_t face) {
  nConversationBackdropFrame = -1;
  switch (nConversationCharacter) {
    case 0: nConversationBackdropFrame = 4; break;
    case 1: nConversationBackdropFrame = 5; break;
    case 2:
      nConversationBackdropFrame = 0;
      StartConversationStarBackdrop(kStarBackdropClippedRow);
      break;
    case 3:
    case 11:
    case 13: nConversationBackdropFrame = 1; break;
    case 4:
    case 9: nConversationBackdropFrame = 2; break;
    case 8:
      nConversationBackdropFrame = 1;
      StartConversationStarBackdrop(-1);
      break;
    case 10:
    case 12: nConversationBackdropFrame = 0; break;
    default: break;
  }
  // The faces above 10 are the second expansion's own.
  const int16_t last = SecondExpansion() ? kLastTalkingHeadFace : kLastBaseTalkingHeadFace;
  if (face < 0 || face > last) return 0;
  // The null test loads the pictures again when the number matches but no shape is held.
  if (face != nTalkingHeadFace || pTalkHeadShape == nullptr) {
    FreeTalkingHead();
    // Faces 11 and 12 are sections 0 and 1 of the expansion's file; the lower ones use their own
    // number as the section.
    pTalkHeadShape = face > kLastBaseTalkingHeadFace
                         ? LoadSceneShape(kSecondExpansionFaceFile, face - 11)
                         : LoadSceneShape(kTalkingHeadFile, face);
  }
  nTalkingHeadFace = face;
  // Loaded once and shared by all faces until ResetTalkingHeads frees it.
  if (pConvOverlayShapePtr == nullptr) {
    pConvOverlayShapePtr = LoadSceneShape(kTalkingHeadFile, kConversationOverlaySection);
  }
  nTalkingHeadFaceX = kFacePositions[face][0];
  nTalkingHeadFaceCoordY = kFacePositions[face][1];
  nTalkingHeadMouthX = kFacePositions[face][2];
  nTalkingHeadMouthY = kFacePositions[face][3];
  // Shows the head at rest straight away, without a separate mouth or face picture.
  CloseTalk(pTalkHeadShape, -1, -1);
  return 0;
}

// Paints from back to front: background, room, head, face, mouth, then the overlays. Frame 0 of
// the head shape is the head itself, mouth frame m is picture m + 1 and face frame f is picture f
// + 11, so mouth 8 is picture 9 and face 0 is picture 11. A negative mouth or face is left out.
int32_t CloseTalk(RLEShape* head, int16_t mouth, int16_t face) {
  // The star backdrop, when it runs, is the background the pictures go over.
  if (bConversationConstellation) {
    DrawConstellationField();
  } else if (nTalkSceneType > kSceneMedal) {
    ClearViewport(&stSceneBuffer, cBlackColour);
  } else if (nTalkSceneType == kSceneFuneral) {
    ClearViewport(&stSceneBuffer, cPrimaryViewBufferColour);
  } else if (nConversationBackdropFrame < 0) {
    ClearViewport(&stSceneBuffer, cBlackColour);
  }
  // Scenes past the medal type and the funeral have no room picture. In the others, with a
  // backdrop frame and no stars, nothing was cleared above, so the room picture has to cover the
  // previous frame.
  if (nTalkSceneType <= kSceneMedal && nTalkSceneType != kSceneFuneral) {
    DrawScenePicture(pCurrentConversationBackdropShapePtr, nConversationBackdropFrame, 0, 0);
  }
  DrawScenePicture(head, 0, 0, 0);
  if (face >= 0) DrawScenePicture(head, face + 11, nTalkingHeadFaceX, nTalkingHeadFaceCoordY);
  if (mouth >= 0) DrawScenePicture(head, mouth + 1, nTalkingHeadMouthX, nTalkingHeadMouthY);
  if (bConversationOverlay)
    DrawScenePicture(pConvOverlayShapePtr, nTalkingHeadFace == 0 ? 0 : 1, 0, 0);
  // Characters 5 and 6 share overlay picture 10; character 6 gets picture 11 over it.
  if (nConversationCharacter == 5 || nConversationCharacter == 6) {
    DrawScenePicture(pFuneralOverlayShape, 10, 0, 0);
    if (nConversationCharacter == 6) DrawScenePicture(pFuneralOverlayShape, 11, 0, 0);
  }
  ShowSceneBuffer();
  return 0;
}

// Runs both lists side by side until the time set after the line has passed, a key comes or the
// window closes. With a voice at the start the loop condition stays true, so only the returns
// inside end it.
int32_t LongTalk(RLEShape* head, const char* text, const SceneAnimationList& mouth,
                 const SceneAnimationList& face, int16_t duration) {
  const bool voiceAtStart = SdlVoicePlaying() != 0;
  // In a listening close-up the voice is not this head's, so the mouth follows its own list
  // although a clip is playing.
  const bool speaking = voiceAtStart && SdlListeningCloseup() == 0;
  ShowConversationText(text);
  nFrameSkipCounter = 1;
  SceneAnimationCursor mouthCursor;
  SceneAnimationCursor faceCursor;
  StartAnimationList(&mouthCursor);
  StartAnimationList(&faceCursor);
  // The voice arms the timer when its clip has ended, the mouth list when it has run out; each
  // once, and the later arming holds.
  bool armed = false;
  bool armedByVoice = false;
  bool armedByMouth = false;
  while (!AnimationListAtEnd(mouth, mouthCursor) || voiceAtStart ||
         !AnimationListAtEnd(face, faceCursor)) {
    if (voiceAtStart && !armedByVoice && SdlVoicePlaying() == 0) {
      SetMultimediaTimerCallback(duration);
      armed = armedByVoice = true;
    }
    int16_t mouthFrame;
    if (speaking) {
      mouthFrame = VoiceMouthFrame(mouth);
      nFrameSkipCounter = 1;
    } else {
      mouthFrame = StepAnimationList(mouth, &mouthCursor);
      if (!armedByMouth && AnimationListAtEnd(mouth, mouthCursor)) {
        SetMultimediaTimerCallback(duration);
        armed = armedByMouth = true;
      }
    }
    int16_t faceFrame = StepAnimationList(face, &faceCursor);
    // This frame number stands for "no face picture", which CloseTalk expects as a negative value.
    if (faceFrame == kFaceFrameNone) faceFrame = -1;
    if (SceneFrameSkipAllows()) CloseTalk(head, mouthFrame, faceFrame);
    if (CheckEscaped()) {
      // Otherwise a key still pending would skip the next shot as well.
      DrainInput();
      return 0;
    }
    if (armed && IsFrameTickElapsed()) return 0;
    if (bMainWindowAlive == 0) return 0;
  }
  // Not armed here means the loop never ran: there was no voice and both lists were empty. The
  // resting head is then shown for the duration.
  if (armed) return 0;
  CloseTalk(head, -1, -1);
  WaitForSceneAdvance(duration);
  return 0;
}

// Plays the mouth alone over a close-up that stays in place. When the voice or the list ends, the
// last picture is held for the duration; a key, an elapsed timer or a closed window returns
// without that wait. A long shot has no mouth and goes straight to the wait.
int32_t CloseLook(RLEShape* closeUp, int16_t code, const SceneAnimationList& mouth,
                  const char* text, int16_t duration) {
  const bool voice = SdlVoicePlaying() != 0;
  ShowConversationText(text);
  nFrameSkipCounter = 1;
  if (code != kShotLongShot) {
    SceneAnimationCursor cursor;
    StartAnimationList(&cursor);
    bool armed = false;
    for (;;) {
      int16_t frame;
      // Read before the draw, so one more frame is drawn after the clip has ended and the loop
      // leaves only then.
      const bool lastDraw = voice && SdlVoicePlaying() == 0;
      if (voice) {
        frame = VoiceMouthFrame(mouth);
        nFrameSkipCounter = 1;
      } else {
        if (AnimationListAtEnd(mouth, cursor)) break;
        frame = StepAnimationList(mouth, &cursor);
        if (!armed && AnimationListAtEnd(mouth, cursor)) {
          SetMultimediaTimerCallback(duration);
          armed = true;
        }
      }
      if (SceneFrameSkipAllows()) {
        if (code == kShotDebriefingMouth) {
          // The whole room is drawn again first, or the previous mouth would show under the new
          // one. The mouths start at picture 17, so frame 4 is picture 21.
          DrawDebriefingLongShot();
          if (frame >= 0) {
            DrawScenePicture(closeUp, frame + kDebriefingMouthFirstFrame, nDebriefingPodium,
                             kDebriefingMouthY);
          }
        } else if (frame >= 0) {
          DrawScenePicture(closeUp, frame, kCloseUpX, kCloseUpY);
        }
        ShowSceneBuffer();
      }
      if (lastDraw) break;
      if (CheckEscaped()) {
        DrainInput();
        return 0;
      }
      if (armed && IsFrameTickElapsed()) return 0;
      if (bMainWindowAlive == 0) return 0;
    }
  }
  ShowSceneBuffer();
  WaitForSceneAdvance(duration);
  return 0;
}

int32_t UpdateMap(const char* text, int16_t duration) {
  // Kept because the map changes the top edge of the screen view.
  const int16_t top = stScreenView.top;
  const int16_t bottom = stScreenView.bottom;
  ClearViewport(&stScreenView, cBlackColour);
  if (stSceneBuffer.pPixels != nullptr) ClearViewport(&stSceneBuffer, cBlackColour);
  ShowConversationText(text);
  BriefingMap_DisplayMap();
  WaitForSceneAdvance(duration);
  // The map leaves the screen's top edge at its own row 4, so that this clear takes all of the
  // map away; the scene's rows come back only after it.
  ClearViewport(&stScreenView, cBlackColour);
  stScreenView.top = top;
  stScreenView.bottom = bottom;
  pCurTextContext = &stCurrentConvTxtCtx;
  return 0;
}

int32_t LoadBriefingData(int32_t series, int32_t mission) {
  // Done before the checks, so a failed call leaves empty scenes and not those of the previous
  // mission.
  ReleaseBriefingData();
  // The 64-bit product cannot overflow for a large series. Negative values are refused one by one,
  // since series 1 with mission -1 would otherwise give a valid-looking index.
  const int64_t d = int64_t{series} * kMissionsPerSeries + mission;
  if (series < 0 || mission < 0 || d >= kMissionIndexLimit) return 1;
  if (nCampaignDataSet < 0 || nCampaignDataSet >= kBriefingFileCount) return 1;
  pBriefingPacket = FetchDiskPacketRetrying(asCampaignBriefingFiles[nCampaignDataSet],
                                            static_cast<int32_t>(d), 0);
  SceneFromPacket(pBriefingPacket, 0, &stBriefingScene);
  SceneFromPacket(pBriefingPacket, 1, &stDebriefingScene);
  // The pairs of the packet hold bar conversations 0, 2 and 1 in this order.
  SceneFromPacket(pBriefingPacket, 2, &astRecRoomScenes[0]);
  SceneFromPacket(pBriefingPacket, 3, &astRecRoomScenes[2]);
  SceneFromPacket(pBriefingPacket, 4, &astRecRoomScenes[1]);
  return 0;
}

// Can be called when nothing is loaded. The scenes are emptied along with the packet, so none
// outlasts the data it was read from.
void ReleaseBriefingData() {
  if (pBriefingPacket != nullptr) ReleasePacketHandle(pBriefingPacket);
  pBriefingPacket = nullptr;
  stBriefingScene = SceneScript{};
  stDebriefingScene = SceneScript{};
  for (SceneScript& scene : astRecRoomScenes) scene = SceneScript{};
}

int32_t Briefing(int32_t series, int32_t mission) {
  bEscapePressedFlag = 0;
  // A mission that cannot be read has nothing to brief; the campaign step finds it missing
  // when it sets the mission up.
  if (LoadMissionData(series, mission) != 0) return 0;
  // An escape during loading skips the room; the flag is cleared and the data released either way.
  if (LoadBriefingData(series, mission) == 0 && bEscapePressedFlag == 0) {
    Build_objective_list();
    LoadBriefingRoom();
  }
  bEscapePressedFlag = 0;
  ReleaseBriefingData();
  return 0;
}

int32_t DebriefingMusicTrack(int32_t player, int32_t full) {
  // The percentage is cut to a whole number and 70 still counts as poor: 709 of 1000 gives 70 and
  // track 34, 71 of 100 gives track 33. A full score of 0 gets the good track and avoids the
  // division.
  return full != 0 && player * 100 / full <= 70 ? kDebriefingPoorTrack : kDebriefingGoodTrack;
}

int32_t DeBriefing(int32_t series, int32_t mission) {
  bEscapePressedFlag = 0;
  spacetrack(DebriefingMusicTrack(PlayersMissionScore(), FullMissionScore()), 2, 0);
  // The text font and screen clip are set up and put back inside this branch, while the music is
  // stopped on both paths.
  if (LoadMissionData(series, mission) == 0) {
    InitializeConversationViewport();
    InitializeConversationText();
    ClearViewport(&stCurrentConvTextViewport, cBlackColour);
    pCurTextContext = &stCurrentConvTxtCtx;
    if (LoadBriefingData(series, mission) == 0) {
      PlayInRoom(kSceneDebriefing, stDebriefingScene, kDebriefingBackdropSection);
    }
    bEscapePressedFlag = 0;
    ReleaseBriefingData();
    ReleaseTextFont(0);
    ResetScreenClipToFullHeight();
  }
  StopMusic(0);
  return 0;
}

int32_t Office() {
  bEscapePressedFlag = 0;
  spacetrack(kOfficeTrack, 2, 0);
  InitializeConversationViewport();
  InitializeConversationText();
  // With an unknown campaign only the scene is left out; the text, the clip and the music are
  // still put back below.
  if (nCampaignDataSet >= 0 && nCampaignDataSet < kBriefingFileCount) {
    void* packet =
        FetchDiskPacketRetrying(asCampaignBriefingFiles[nCampaignDataSet], kOfficeSection, 0);
    // Office uses a packet and scene of its own, so the briefing scenes are not touched. The
    // packet is held until the scene has been played.
    SceneScript scene;
    SceneFromPacket(packet, 0, &scene);
    PlayInRoom(kSceneOffice, scene, kOfficeBackdropSection);
    if (packet != nullptr) ReleasePacketHandle(packet);
  }
  ReleaseTextFont(0);
  ResetScreenClipToFullHeight();
  StopMusic(0);
  return 0;
}

void ResetTalkingHeads() {
  nDebriefingPersonality = 0;
  FreeTalkingHead();
  FreeSceneShape(&pConvOverlayShapePtr);
  // These two are only set to null, so whoever loaded them must have freed them before; PlayInRoom
  // does so for the backdrop.
  pCurrentConversationBackdropShapePtr = nullptr;
  pFuneralOverlayShape = nullptr;
  nConversationBackdropFrame = -1;
  bConversationConstellation = 0;
  nTalkingHeadFaceX = 0;
  nTalkingHeadFaceCoordY = 0;
  nTalkingHeadMouthX = 0;
  nTalkingHeadMouthY = 0;
  ReleaseBriefingData();
}
