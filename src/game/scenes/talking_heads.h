// The campaign's conversations with talking heads (briefing, debriefing, the office), the loading
// of a mission's briefing packet, and the talking head with its mouth and face animation.
#pragma once

#include <cstdint>

#include "game/scenes/scene_director.h"

struct RLEShape;

constexpr int kSceneAnimationPairs = 80;  // 320 bytes: 79 pairs and the end marker
constexpr int16_t kAnimationListEnd = -1;
constexpr int16_t kAnimationListRestart = -2;
constexpr int16_t kMouthClosedFrame = 9;
constexpr int16_t kFaceFrameNone = 10;
constexpr int kBriefingFileCount = 3;
constexpr int16_t kTalkingHeadFile = 6;
constexpr int16_t kConversationOverlaySection = 11;
constexpr int16_t kSecondExpansionFaceFile = 80;
constexpr int16_t kLastTalkingHeadFace = 12;
constexpr int16_t kLastBaseTalkingHeadFace = 10;

// An animation list: pairs of int16 frame and count; frame -1 ends it, -2 jumps back to the
// first pair.
struct SceneAnimationList {
  int16_t asPairs[2 * kSceneAnimationPairs];
};

// The mouth frame of the voice clip now playing for a mouth list (the clip reads the list's pairs
// as its 16-bit (code, duration) pairs: shapes 0-8, 9 closed, the end marker's top bit ends it),
// -1 for none.
int16_t VoiceMouthFrame(const SceneAnimationList& mouth);

// Where the stepping of a list stands.
struct SceneAnimationCursor {
  int16_t nPosition;   // the pair in force
  int16_t nCountdown;  // steps before the next pair
  int16_t nFrame;      // the frame in force, -1 none
  bool bEnded;         // the end marker was reached: the frame stays -1 for good
};

// Who gives the debriefing after the current series' missions (the series record's first field).
extern int16_t nDebriefingPersonality;
extern int16_t nTalkingHeadFace;        // loaded face 0-12, -1 none
extern RLEShape* pTalkHeadShape;        // the face's shape (the podium in the podium shots)
extern RLEShape* pConvOverlayShapePtr;  // conversation overlay, packet file 6 section 11
extern RLEShape* pCurrentConversationBackdropShapePtr;  // the scene's backdrop
// The funeral scenes' shape whose frames 10 and 11 characters 5 and 6 show over the head.
extern RLEShape* pFuneralOverlayShape;
extern int16_t nConversationBackdropFrame;  // -1 none (black)
extern int32_t bConversationConstellation;  // 1 while the star backdrop runs
extern int16_t nTalkingHeadFaceX;
extern int16_t nTalkingHeadFaceCoordY;
extern int16_t nTalkingHeadMouthX;
extern int16_t nTalkingHeadMouthY;
// The briefing file of each data set (install-table file ids).
extern const int16_t asCampaignBriefingFiles[kBriefingFileCount];
// The loaded briefing packet of a mission and its scenes: the briefing, the debriefing and the
// three bar conversations.
extern void* pBriefingPacket;
extern SceneScript stBriefingScene;
extern SceneScript stDebriefingScene;
extern SceneScript astRecRoomScenes[3];

// The mouth string's phonemes ("$" closed, a-z) with their counts.
void ParseMouthAnimation(const char* text, SceneAnimationList* list);
// The face string's frames ("0"-"9", "A"-"F") with their counts up to ",", and "R" restarts.
void ParseFaceAnimation(const char* text, SceneAnimationList* list);
void StartAnimationList(SceneAnimationCursor* cursor);
// One step: the frame in force (-1 none).
int16_t StepAnimationList(const SceneAnimationList& list, SceneAnimationCursor* cursor);
// The cursor stands on the end marker.
bool AnimationListAtEnd(const SceneAnimationList& list, const SceneAnimationCursor& cursor);

// Sets up talking head face 0-12 with its backdrop and draws it at rest: 0.
int32_t LoadFace(int16_t face);
// Draws one picture of the talking head into the scene buffer and shows it (-1: none): 0.
int32_t CloseTalk(RLEShape* head, int16_t mouth, int16_t face);
// A talking-head record: 0.
int32_t LongTalk(RLEShape* head, const char* text, const SceneAnimationList& mouth,
                 const SceneAnimationList& face, int16_t duration);
// The close-up shots (codes 1, 2 and 11): 0.
int32_t CloseLook(RLEShape* closeUp, int16_t code, const SceneAnimationList& mouth,
                  const char* text, int16_t duration);
// The briefing map shot: 0.
int32_t UpdateMap(const char* text, int16_t duration);
// Frees the talking head and forgets its face.
void FreeTalkingHead();
// Starts the star backdrop over the viewport (a part of the scene buffer).
void StartConversationStarBackdrop(int16_t bottomRow);

// The debriefing's music track for the player's score of the mission and its full score: 34 at
// 70 percent or less, else 33 (also for a full score of 0).
int32_t DebriefingMusicTrack(int32_t player, int32_t full);

// The briefing of a series and mission (it also loads the mission's records): 0.
int32_t Briefing(int32_t series, int32_t mission);
// The debriefing of the flown series and mission: 0.
int32_t DeBriefing(int32_t series, int32_t mission);
// A visit to the commanding officer: 0.
int32_t Office();
// Loads the briefing packet of a series and mission and sets the scenes: 0, or 1 when the
// mission has no briefing packet (outside the 64 missions, or none for the data set).
int32_t LoadBriefingData(int32_t series, int32_t mission);
// Releases the briefing packet and forgets its scenes.
void ReleaseBriefingData();

void ResetTalkingHeads();
