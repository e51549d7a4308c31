// Scene animation: the animated cut-scenes of the "Meanwhile" transitions, objects whose small
// byte-coded scripts move, turn, scale, flip and draw RLE shapes into the scene buffer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/scenes/scene_director.h"

struct RLEShape;
struct Viewport;

constexpr int kSceneAnimationSequenceCount = 9;  // 8 only in the second expansion's campaign
constexpr size_t kSceneAnimationRecordSize = 54;
constexpr size_t kSceneAnimationMinimumBytes = 56;
constexpr int kSceneAnimationFields = 5;  // x, y, rotation, scale, flip

// The install-table file of each sequence 0-8.
extern const int16_t asSceneAnimationLogicalFiles[kSceneAnimationSequenceCount];

// One object: the fields of its record and where its script stands (offsets into the
// definitions section).
struct SceneAnimationObject {
  int16_t nKind;         // 0 primary shape, frames side by side; 1 secondary shape; 2 not drawn
  uint16_t wScript;      // the script's offset from the section start
  int16_t nTargetFlags;  // 1 rotation, 2 scale, 4 x, 8 y, 16 flip
  int16_t nHold;
  int16_t asValues[kSceneAnimationFields];  // x, y, rotation (degrees), scale (256 = 1:1), flip
  int16_t asLastStep[kSceneAnimationFields];
  int16_t asTargets[kSceneAnimationFields];
  RLEShape* pShape;
  uint32_t nScriptStart;
  uint32_t nPosition;
  uint32_t nResume;  // the last draw command
};

// The definitions section as validated: objects per scene and the object count.
struct SceneAnimationTable {
  int16_t nPerScene;
  int32_t nObjects;
};

extern SceneAnimationObject* pSceneAnimationObjects;  // nObjects objects, null when none loaded
extern RLEShape* pCurrentSceneAnimationPrimaryShape;
extern RLEShape* pSceneAnimationSecondaryShape;
extern void* pSceneAnimationDefinitionsPtr;
extern void* pSceneAnimationPacketPtr;
// The scripts' bytes: the definitions section (its size), which the objects' offsets index.
extern const uint8_t* pSceneAnimationScripts;
extern uint32_t nSceneAnimationScriptBytes;
extern SceneScript stSceneAnimationScene;   // the scene records and their texts
extern int16_t nSceneAnimationDelayFrames;  // frames to the end after a W command, -1 none
extern int16_t bSceneAnimationWaitCommand;  // 1 once a W command was met

// Validates a definitions section: 0 with the table, or the fault's message.
const char* CheckSceneAnimationDefinitions(const uint8_t* bytes, uint32_t size,
                                           SceneAnimationTable* table);
// The objects of a checked definitions section as its records give them, each at its script.
void BuildSceneAnimationObjects(const uint8_t* bytes, uint32_t size,
                                const SceneAnimationTable& table, SceneAnimationObject* objects);
// Loads sequence 0-8 in variant 0 (won) or 1 (lost): 0. A damaged section ends the game.
int32_t LoadSceneAnimationResources(int32_t sequence, int32_t variant);
void ReleaseSceneAnimationResources();
// Runs the object's script for one frame, drawing into viewport: 1 when it reports finished.
int32_t UpdateSceneAnimationObject(SceneAnimationObject* object, Viewport* viewport);
// Plays scene number of the loaded animation under the record's text.
void PlaySceneAnimation(const char* text, int16_t scene, int16_t duration);

void ResetSceneAnimation();
