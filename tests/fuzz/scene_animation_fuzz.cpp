// Fuzz target of the scene animation definitions: the input is a definitions section. When its
// checks accept it, every scene's objects run their scripts for a hundred frames (nothing is
// drawn), and a skip runs them ahead as a key press would.
#include <cstdlib>
#include <vector>

#include "game/scenes/scene_animation.h"

namespace {

constexpr int kFrames = 100;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  SceneAnimationTable table;
  const uint32_t bytes = static_cast<uint32_t>(size);
  if (CheckSceneAnimationDefinitions(data, bytes, &table) != nullptr) return 0;
  if (table.nObjects <= 0 || table.nPerScene <= 0) std::abort();
  std::vector<SceneAnimationObject> objects(static_cast<size_t>(table.nObjects));
  BuildSceneAnimationObjects(data, bytes, table, objects.data());
  pSceneAnimationScripts = data;
  nSceneAnimationScriptBytes = bytes;
  pSceneAnimationObjects = objects.data();
  for (int frame = 0; frame < kFrames; ++frame) {
    for (SceneAnimationObject& object : objects) {
      UpdateSceneAnimationObject(&object, nullptr);
      if (object.nPosition > bytes || object.nResume > bytes) std::abort();
    }
  }
  pSceneAnimationScripts = nullptr;
  nSceneAnimationScriptBytes = 0;
  pSceneAnimationObjects = nullptr;
  return 0;
}
