// Fuzz target of the scene scripts: the input is a scene packet (a briefing packet's offset
// pairs, records and text blocks). Every pair's scene is read record by record as the director
// reads it: the record, its condition list and the record it jumps to, its texts with their
// campaign tokens and its mouth and face strings parsed and stepped (each text once).
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <unordered_set>

#include "game/runtime/guarded_memory.h"
#include "game/scenes/formatted_text.h"
#include "game/scenes/scene_conditions.h"
#include "game/scenes/scene_director.h"
#include "game/scenes/talking_heads.h"

namespace {

constexpr int kPairs = 5;
constexpr int kSteps = 200;

void Step(const SceneAnimationList& list) {
  SceneAnimationCursor cursor;
  StartAnimationList(&cursor);
  for (int s = 0; s < kSteps && !cursor.bEnded; ++s) {
    StepAnimationList(list, &cursor);
    if (cursor.nPosition < 0 || cursor.nPosition >= kSceneAnimationPairs) std::abort();
  }
}

// Each text once: records of a scene, and scenes of a packet, share their texts.
void ReadText(const char* text, std::unordered_set<const char*>* read) {
  if (text == nullptr || !read->insert(text).second) return;
  const char* substituted = AddPCName(text);
  if (std::strlen(substituted) >= 256) std::abort();
  SceneAnimationList mouth;
  SceneAnimationList face;
  ParseMouthAnimation(text, &mouth);
  ParseFaceAnimation(text, &face);
  Step(mouth);
  Step(face);
}

void ReadScene(const SceneScript& scene, std::unordered_set<const char*>* texts) {
  SceneRecord record;
  for (int32_t index = 0; DecodeSceneRecord(scene, index, &record); ++index) {
    // The tests change no state, so a chain of jumps is the jump of each record on it; every
    // record a jump may reach is one of these, and its own jump is followed in its turn.
    if (record.nConditions != 0) {
      const int32_t next = ParseTests(scene, index);
      SceneRecord tested;
      if (next != index && next != kSceneEndRecord && !DecodeSceneRecord(scene, next, &tested)) {
        std::abort();
      }
    }
    for (int16_t offset : {record.nText, record.nMouth, record.nFace}) ReadText(SceneText(scene, offset), texts);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 65536) return 0;
  auto* packet = static_cast<uint8_t*>(AllocateGuardedMemory(static_cast<uint32_t>(size)));
  if (packet == nullptr) return 0;
  std::memcpy(packet, data, size);
  std::unordered_set<const char*> texts;
  for (int pair = 0; pair < kPairs; ++pair) {
    SceneScript scene;
    if (SceneFromPacket(packet, pair, &scene)) ReadScene(scene, &texts);
  }
  FreeGuardedAllocation(packet);
  return 0;
}
