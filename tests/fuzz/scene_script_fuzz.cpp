// Fuzz target of the scene scripts: the input is a scene packet (a briefing packet's offset
// pairs, records and text blocks). Every pair's scene is read record by record as the director
// reads it: the record, its condition list followed from jump to jump, its texts with their
// campaign tokens and its mouth and face strings parsed and stepped.
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "game/runtime/guarded_memory.h"
#include "game/scenes/formatted_text.h"
#include "game/scenes/scene_conditions.h"
#include "game/scenes/scene_director.h"
#include "game/scenes/talking_heads.h"

namespace {

constexpr int kPairs = 5;
constexpr int kJumps = 64;
constexpr int kSteps = 200;

void Step(const SceneAnimationList& list) {
  SceneAnimationCursor cursor;
  StartAnimationList(&cursor);
  for (int s = 0; s < kSteps; ++s) {
    StepAnimationList(list, &cursor);
    if (cursor.nPosition < 0 || cursor.nPosition >= kSceneAnimationPairs) std::abort();
  }
}

void ReadScene(const SceneScript& scene) {
  SceneRecord record;
  for (int32_t index = 0; DecodeSceneRecord(scene, index, &record); ++index) {
    int32_t at = index;
    for (int jump = 0; jump < kJumps; ++jump) {
      SceneRecord tested;
      if (!DecodeSceneRecord(scene, at, &tested) || tested.nConditions == 0) break;
      const int32_t next = ParseTests(scene, at);
      if (next == at || next == kSceneEndRecord) break;
      if (!DecodeSceneRecord(scene, next, &tested)) std::abort();
      at = next;
    }
    for (int16_t offset : {record.nText, record.nMouth, record.nFace}) {
      const char* text = SceneText(scene, offset);
      if (text == nullptr) continue;
      const char* substituted = AddPCName(text);
      if (std::strlen(substituted) >= 256) std::abort();
      SceneAnimationList mouth;
      SceneAnimationList face;
      ParseMouthAnimation(text, &mouth);
      ParseFaceAnimation(text, &face);
      Step(mouth);
      Step(face);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 65536) return 0;
  auto* packet = static_cast<uint8_t*>(AllocateGuardedMemory(static_cast<uint32_t>(size)));
  if (packet == nullptr) return 0;
  std::memcpy(packet, data, size);
  for (int pair = 0; pair < kPairs; ++pair) {
    SceneScript scene;
    if (SceneFromPacket(packet, pair, &scene)) ReadScene(scene);
  }
  FreeGuardedAllocation(packet);
  return 0;
}
