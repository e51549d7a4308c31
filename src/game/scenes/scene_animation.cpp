// Scene animation: the definitions section, the object scripts and the player of one scene.
#include "game/scenes/scene_animation.h"

#include <algorithm>

#include "game/campaign/campaign_state.h"
#include "game/flight/screen_services.h"
#include "game/flight/space_flight.h"
#include "game/input/input_queue.h"
#include "game/input/key_wait.h"
#include "game/render/frame_layer.h"
#include "game/render/rle_shape.h"
#include "game/render/viewport.h"
#include "game/runtime/game_exit.h"
#include "game/runtime/game_startup.h"
#include "game/runtime/guarded_memory.h"
#include "game/runtime/packet_bytes.h"
#include "game/runtime/packet_load.h"
#include "game/scenes/scene_shots.h"
#include "port/input/event_pump.h"
#include "port/le_bytes.h"
#include "port/program_entry.h"

// Loads one animation sequence, checks its definitions section, builds one object per record of
// it, and runs each object's byte-coded script one frame at a time to draw shapes into the scene
// buffer. The load must come before the player, which picks the consecutive run of objects that
// belongs to the requested scene. Scripts talk back to the player in two ways: the update's return
// value reports a finished object, and the W command sets the shared delay counter and wait flag.
// The shared frame skip counter decides whether an update draws or only advances the scripts.
const int16_t asSceneAnimationLogicalFiles[kSceneAnimationSequenceCount] = {63, 64, 65, 66, 67,
                                                                            68, 69, 70, 84};
SceneAnimationObject* pSceneAnimationObjects = nullptr;
RLEShape* pCurrentSceneAnimationPrimaryShape = nullptr;
RLEShape* pSceneAnimationSecondaryShape = nullptr;
void* pSceneAnimationDefinitionsPtr = nullptr;
void* pSceneAnimationPacketPtr = nullptr;
// Points into the packet held by pSceneAnimationDefinitionsPtr and owns nothing, so it must be
// cleared whenever that packet is released.
const uint8_t* pSceneAnimationScripts = nullptr;
uint32_t nSceneAnimationScriptBytes = 0;
SceneScript stSceneAnimationScene = {};
// Counts the frames left after a W command, with -1 for no countdown. With W 2, the frame that
// meets it and the next one can be shown, and the third update finds 0 and ends the scene.
int16_t nSceneAnimationDelayFrames = -1;
int16_t bSceneAnimationWaitCommand = 0;

namespace {

constexpr int kSecondExpansionSequence = 8;
constexpr int kSecondExpansion = 2;
constexpr int kFieldX = 0;
constexpr int kFieldY = 1;
constexpr int kFieldRotation = 2;
constexpr int kFieldScale = 3;
constexpr int kFieldFlip = 4;
constexpr int kFieldHold = 5;
constexpr int16_t kFlagRotation = 1;
constexpr int16_t kFlagScale = 2;
constexpr int16_t kFlagX = 4;
constexpr int16_t kFlagY = 8;
constexpr int16_t kFlagFlip = 16;
constexpr int16_t kMinimumScale = 64;
constexpr int16_t kMaximumScale = 8191;
constexpr uint8_t kFrameListEnd = 255;
constexpr int32_t kFrameSpacing = 320;
// Commands one object may run in one frame: a G that leads back to itself without a draw
// would otherwise run for ever within the frame.
constexpr int kCommandsPerFrame = 4096;
// Passes of a skip before it is given up: scripts that loop without W and without finishing.
constexpr int kSkipPassLimit = 4096;
constexpr const char* kBadTable = "Invalid scene animation object table.";
constexpr const char* kBadOffset = "Invalid scene animation script offset.";
constexpr const char* kTruncated = "Scene animation definitions are missing or truncated.";

int16_t Le16(const uint8_t* bytes, uint32_t size, uint64_t at) {
  return static_cast<int16_t>(SdlReadLe16(bytes, size, at));
}

// A byte of the scripts; 0 (the end of a script) outside them.
uint8_t ScriptByte(uint64_t at) {
  // Since 0 is also the end-of-script command, a position that runs past the section stops
  // execution and label searches without a separate error path.
  return at < nSceneAnimationScriptBytes ? pSceneAnimationScripts[at] : 0;
}
int16_t ScriptWord(uint64_t at) {
  // Both bytes must lie inside the section. The position is 64 bits wide, so adding 2 cannot wrap.
  if (at + 2 > nSceneAnimationScriptBytes) return 0;
  return Le16(pSceneAnimationScripts, nSceneAnimationScriptBytes, at);
}

// T yields 5, one past the last element of the value arrays, so callers must handle the hold
// before indexing with the result. Unknown letters give -1 and are ignored by the callers.
int FieldOf(uint8_t letter) {
  switch (letter) {
    case 'X': return kFieldX;
    case 'Y': return kFieldY;
    case 'R': return kFieldRotation;
    case 'S': return kFieldScale;
    case 'F': return kFieldFlip;
    case 'T': return kFieldHold;
    default: return -1;
  }
}

// The flag bits do not follow the field order: field 0 (x) has bit 4, while field 2 (rotation) has
// bit 1. The hold has no bit, so it can never be a target.
int16_t FlagOf(int field) {
  switch (field) {
    case kFieldX: return kFlagX;
    case kFieldY: return kFlagY;
    case kFieldRotation: return kFlagRotation;
    case kFieldScale: return kFlagScale;
    case kFieldFlip: return kFlagFlip;
    default: return 0;
  }
}

// Rotation is brought into 0 to 359 and scale into 64 to 8191, so 750 degrees becomes 30 and scale
// 10 becomes 64. The other fields are only cut to 16 bits.
int16_t Normalised(int field, int32_t value) {
  if (field == kFieldRotation) {
    value %= 360;
    // The remainder keeps the sign of the value: -30 % 360 is -30, which this turns into 330.
    if (value < 0) value += 360;
  } else if (field == kFieldScale) {
    value = value < kMinimumScale ? kMinimumScale : value > kMaximumScale ? kMaximumScale : value;
  }
  return static_cast<int16_t>(value);
}

// The size of the command at a position as the command table gives it (D and E run through
// their 255 byte).
// The game's own label search skipped E, P and "S" as two bytes and B as one, which is not what
// the commands take, so a label behind an E, a P or a B that was not the one searched was read
// from the middle of a command; the search now steps as execution does.
uint32_t CommandSize(uint32_t at) {
  // Sizes include the command letter: A, L and Q take a field letter and a word (4), X takes five
  // words (11), R takes two bytes (3). P and unknown letters fall to the default of one byte.
  switch (ScriptByte(at)) {
    case 'A':
    case 'L':
    case 'Q': return 4;
    case 'X': return 11;
    case 'R':
    case 'B':
    case 'G':
    case 'J':
    case 'W': return 3;
    case 'D':
    case 'E': {
      // For the bytes D 1 2 255 the count stops at 3 and the result is 4. A list without its 255
      // gives a position past the section, which callers have to tolerate or clamp.
      uint32_t size = 1;
      while (at + size < nSceneAnimationScriptBytes && ScriptByte(at + size) != kFrameListEnd) {
        ++size;
      }
      return size + 1;
    }
    default: return 1;
  }
}

// Where execution goes on after the label: behind its B, or the end of the scripts when the
// label is missing.
uint32_t FindLabel(const SceneAnimationObject& object, int16_t label) {
  // The search begins at the object's own script and ends at its first 0 command, so labels are
  // local to a script. Stepping by whole commands keeps a zero or a letter B inside an argument
  // from being mistaken for a command.
  for (uint32_t at = object.nScriptStart; at < nSceneAnimationScriptBytes && ScriptByte(at) != 0;
       at += CommandSize(at)) {
    if (ScriptByte(at) == 'B' && ScriptWord(at + 1) == label) return at + 3;
  }
  return nSceneAnimationScriptBytes;
}

// The hold goes to the caller's working copy, because the object's own hold still controls whether
// the current frame is a repeat.
void SetField(SceneAnimationObject* object, int field, int32_t value, int16_t* hold) {
  if (field == kFieldHold) {
    *hold = static_cast<int16_t>(value);
  } else if (field >= 0) {
    object->asValues[field] = Normalised(field, value);
  }
}

// Draws the frame list at position (the byte after the command letter); the position after its
// 255 byte.
uint32_t DrawFrames(const SceneAnimationObject& object, Viewport* viewport, uint32_t at,
                    bool sideBySide) {
  int32_t offset = 0;
  // When drawing is off the list is still walked to its end, so the script advances identically on
  // drawn and skipped frames.
  const bool draw = object.nKind != 2 && nFrameSkipCounter <= 0 && object.pShape != nullptr &&
                    viewport != nullptr;
  while (at < nSceneAnimationScriptBytes && ScriptByte(at) != kFrameListEnd) {
    if (draw) {
      DrawSpriteScaled(viewport, object.asValues[kFieldX] + offset, object.asValues[kFieldY],
                       object.pShape, ScriptByte(at), object.asValues[kFieldRotation],
                       object.asValues[kFieldScale], object.asValues[kFieldFlip]);
    }
    // With x = 10, a list of two frames lands at 10 and 330; without sideBySide both are drawn at
    // 10.
    if (sideBySide) offset += kFrameSpacing;
    ++at;
  }
  // A list that runs off the scripts ends with them.
  return at < nSceneAnimationScriptBytes ? at + 1 : nSceneAnimationScriptBytes;
}

// One reached target is enough, even if other flagged fields are still short of theirs. The last
// step gives the direction, so an overshoot counts too: with step 4 and target 100, going from 98
// to 102 is reached. A field with step 0 must match exactly.
bool TargetReached(const SceneAnimationObject& object) {
  for (int field = 0; field < kSceneAnimationFields; ++field) {
    if ((object.nTargetFlags & FlagOf(field)) == 0) continue;
    const int32_t step = object.asLastStep[field];
    const int32_t value = object.asValues[field];
    const int32_t target = object.asTargets[field];
    if ((step < 0 && value <= target) || (step > 0 && value >= target) ||
        (step == 0 && value == target)) {
      return true;
    }
  }
  return false;
}

// An object with hold left is not at its end yet, because the hold still has to count down.
bool AtScriptEnd(const SceneAnimationObject& object) {
  return ScriptByte(object.nPosition) == 0 && object.nHold <= 0;
}

// On failure the result is 0 and *first is left untouched, so callers initialise it to null. The
// object count is derived from the first record's script offset, because the scripts start right
// behind the table: offset 218 means (218 - 2) / 54 = 4 objects.
int32_t SceneObjectCount(int16_t scene, SceneAnimationObject** first) {
  const auto* definitions = pSceneAnimationScripts;
  if (pSceneAnimationObjects == nullptr || definitions == nullptr || scene < 0) return 0;
  const int16_t perScene = Le16(definitions, nSceneAnimationScriptBytes, 0);
  const int32_t objects =
      (static_cast<uint16_t>(Le16(definitions, nSceneAnimationScriptBytes, 4)) - 2) /
      static_cast<int32_t>(kSceneAnimationRecordSize);
  // With 4 objects and 2 per scene, scene 1 needs 4 and passes, while scene 2 would need 6 and is
  // refused.
  if (perScene <= 0 || (scene + 1) * perScene > objects) return 0;
  *first = pSceneAnimationObjects + scene * perScene;
  return perScene;
}

}  // namespace

// The table has no stored length; the first record's script offset doubles as the table's end. The
// output table is written only on success, so it must not be used after a fault message.
const char* CheckSceneAnimationDefinitions(const uint8_t* bytes, uint32_t size,
                                           SceneAnimationTable* table) {
  if (bytes == nullptr || size < kSceneAnimationMinimumBytes) return kTruncated;
  const int16_t perScene = Le16(bytes, size, 0);
  const uint32_t first = static_cast<uint16_t>(Le16(bytes, size, 4));
  if (perScene <= 0 || first < 2 + kSceneAnimationRecordSize) return kBadTable;
  const uint32_t count = (first - 2) / kSceneAnimationRecordSize;
  // The table must be a whole number of 54-byte records and of scenes. Offset 218 fits 4 records
  // exactly, while 220 also divides to 4 but fails the comparison with 218.
  if (first != 2 + kSceneAnimationRecordSize * count || count % perScene != 0 || first > size) {
    return kBadTable;
  }
  for (uint32_t o = 0; o < count; ++o) {
    const uint32_t script =
        static_cast<uint16_t>(Le16(bytes, size, 2 + o * kSceneAnimationRecordSize + 2));
    // A script offset below the table's end would run record fields as commands.
    if (script < first || script >= size) return kBadOffset;
  }
  table->nPerScene = perScene;
  table->nObjects = static_cast<int32_t>(count);
  return nullptr;
}

// The array must have room for table.nObjects entries. Records follow the leading 2-byte count, so
// object 1 starts at byte 56; the values, last steps and targets are three blocks of five words
// that fill the record's bytes 24 to 53.
void BuildSceneAnimationObjects(const uint8_t* bytes, uint32_t size,
                                const SceneAnimationTable& table, SceneAnimationObject* objects) {
  for (int32_t o = 0; o < table.nObjects; ++o) {
    const uint64_t at = 2 + uint64_t{kSceneAnimationRecordSize} * o;
    SceneAnimationObject& object = objects[o];
    object = SceneAnimationObject{};
    object.nKind = Le16(bytes, size, at);
    object.wScript = static_cast<uint16_t>(Le16(bytes, size, at + 2));
    object.nTargetFlags = Le16(bytes, size, at + 16);
    object.nHold = Le16(bytes, size, at + 18);
    for (int f = 0; f < kSceneAnimationFields; ++f) {
      object.asValues[f] = Le16(bytes, size, at + 24 + 2 * f);
      object.asLastStep[f] = Le16(bytes, size, at + 34 + 2 * f);
      object.asTargets[f] = Le16(bytes, size, at + 44 + 2 * f);
    }
    // A script start beyond the section is the end of the scripts, as a cut-off command is.
    const uint32_t start = std::min<uint32_t>(object.wScript, size);
    object.nScriptStart = object.nPosition = object.nResume = start;
  }
}

// The previous sequence is released first, so a refused sequence number leaves nothing loaded. The
// result is 0 in that case as well and cannot be used to detect it.
int32_t LoadSceneAnimationResources(int32_t sequence, int32_t variant) {
  ReleaseSceneAnimationResources();
  if (sequence < 0 || sequence >= kSceneAnimationSequenceCount) return 0;
  if (sequence == kSecondExpansionSequence && nCampaignDataSet != kSecondExpansion) return 0;
  const int32_t file = asSceneAnimationLogicalFiles[sequence];
  // Any nonzero variant counts as 1. Section 0 is shared; variant 0 uses sections 1, 3 and 5,
  // variant 1 uses 2, 4 and 6.
  const int32_t v = variant != 0 ? 1 : 0;
  pCurrentSceneAnimationPrimaryShape = LoadSceneShape(file, 0);
  pSceneAnimationDefinitionsPtr = FetchDiskPacketRetrying(file, v + 1, 0);
  pSceneAnimationSecondaryShape = LoadSceneShape(file, v + 3);
  pSceneAnimationPacketPtr = FetchDiskPacketRetrying(file, v + 5, 0);
  const auto* bytes = static_cast<const uint8_t*>(pSceneAnimationDefinitionsPtr);
  const uint32_t size = bytes != nullptr ? GetPacketByteSize(bytes) : 0;
  SceneAnimationTable table;
  // This has to precede the allocation and the build, which rely on the checked object count and
  // script offsets.
  if (const char* fault = CheckSceneAnimationDefinitions(bytes, size, &table)) {
    // The fault alone did not say which file and section hold the damaged definitions.
    FatalErrorAndExit("%s", DescribePacketLoadFailure(file, v + 1, fault).c_str());
  }
  pSceneAnimationScripts = bytes;
  nSceneAnimationScriptBytes = size;
  pSceneAnimationObjects = static_cast<SceneAnimationObject*>(
      AllocateGuardedMemory(static_cast<uint32_t>(sizeof(SceneAnimationObject) * table.nObjects)));
  if (pSceneAnimationObjects == nullptr) FatalErrorAndExit("%s", kNotEnoughMemoryText);
  BuildSceneAnimationObjects(bytes, size, table, pSceneAnimationObjects);
  SceneFromPacket(pSceneAnimationPacketPtr, 0, &stSceneAnimationScene);
  return 0;
}

// Objects hold plain pointers to the two shapes, so they go together with them. Each pointer is
// cleared after its release so that a later load or reset does not release it twice.
void ReleaseSceneAnimationResources() {
  FreeGuardedAllocation(pSceneAnimationObjects);
  pSceneAnimationObjects = nullptr;
  FreeSceneShape(&pCurrentSceneAnimationPrimaryShape);
  FreeSceneShape(&pSceneAnimationSecondaryShape);
  if (pSceneAnimationDefinitionsPtr != nullptr) ReleasePacketHandle(pSceneAnimationDefinitionsPtr);
  if (pSceneAnimationPacketPtr != nullptr) ReleasePacketHandle(pSceneAnimationPacketPtr);
  pSceneAnimationDefinitionsPtr = nullptr;
  pSceneAnimationPacketPtr = nullptr;
  pSceneAnimationScripts = nullptr;
  nSceneAnimationScriptBytes = 0;
  stSceneAnimationScene = SceneScript{};
}

// Runs commands until one ends the frame: D, E, P, J or the script's end. The result is 1 after an
// E or once a flagged target is reached. Commands change a local position and hold, which are
// stored only when the frame is not a repeat.
int32_t UpdateSceneAnimationObject(SceneAnimationObject* object, Viewport* viewport) {
  // While a hold runs, the object goes back to its last D instead of moving on. L T 5 followed by
  // D draws once, stores hold 5, and repeats that D on the next five updates before the script
  // continues behind it.
  uint32_t at = object->nHold > 0 ? object->nResume : object->nPosition;
  int16_t hold = object->nHold;
  bool finished = false;
  if (ScriptByte(at) == 0) {
    if (object->nHold > 0) {
      --object->nHold;
      return 0;
    }
  } else {
    bool frameDone = false;
    for (int commands = 0; commands < kCommandsPerFrame; ++commands) {
      const uint8_t command = ScriptByte(at);
      if (command == 0) break;
      // J ends this frame's commands at the label, whereas G carries on from its label within the
      // same frame.
      if (command == 'J') {
        at = FindLabel(*object, ScriptWord(at + 1));
        break;
      }
      if (command == 'D' || command == 'E' || command == 'P') {
        frameDone = true;
        if (command == 'D') {
          // Stored before the position moves on, so that a held object repeats this D from its
          // letter.
          object->nResume = at;
          at = DrawFrames(*object, viewport, at + 1, object->nKind == 0);
        } else if (command == 'E') {
          // The returned position is dropped on purpose of the flow: the object stays on its E,
          // and another update would run it again.
          DrawFrames(*object, viewport, at + 1, true);
          finished = true;
        } else {
          ++at;
        }
        break;
      }
      switch (command) {
        case 'A': {
          const int field = FieldOf(ScriptByte(at + 1));
          const int16_t v = ScriptWord(at + 2);
          if (field == kFieldHold) {
            hold = static_cast<int16_t>(hold + v);
          } else if (field >= 0) {
            // The value is normalised but the step is kept as given, because its sign tells
            // TargetReached the direction: 350 degrees plus 20 stores 10 and step 20.
            object->asValues[field] = Normalised(field, object->asValues[field] + v);
            object->asLastStep[field] = v;
          }
          break;
        }
        case 'L': SetField(object, FieldOf(ScriptByte(at + 1)), ScriptWord(at + 2), &hold); break;
        case 'Q': {
          const int field = FieldOf(ScriptByte(at + 1));
          // The upper bound keeps the hold (5) from being written past the end of asTargets. Flags
          // accumulate, so several Q commands watch several fields.
          if (field >= 0 && field < kSceneAnimationFields) {
            object->asTargets[field] = ScriptWord(at + 2);
            object->nTargetFlags = static_cast<int16_t>(object->nTargetFlags | FlagOf(field));
          }
          break;
        }
        case 'X':
          for (int f = 0; f < kSceneAnimationFields; ++f) {
            object->asValues[f] = ScriptWord(at + 1 + 2 * f);
          }
          break;
        case 'R': {
          // Mended: the scene and object bytes were taken as they came, so a damaged script
          // copied from outside the loaded objects. Both are bounded by the table.
          SceneAnimationObject* scene = nullptr;
          // R copies the other object's current values, not those of its record, and leaves steps,
          // targets and hold alone.
          const int32_t perScene = SceneObjectCount(ScriptByte(at + 1), &scene);
          const uint8_t index = ScriptByte(at + 2);
          if (scene != nullptr && index < perScene) {
            for (int f = 0; f < kSceneAnimationFields; ++f) {
              object->asValues[f] = scene[index].asValues[f];
            }
          }
          break;
        }
        // The label search already returns the next command's position, so the size step below
        // must be skipped.
        case 'G': at = FindLabel(*object, ScriptWord(at + 1)); continue;
        case 'W':
          nSceneAnimationDelayFrames = ScriptWord(at + 1);
          bSceneAnimationWaitCommand = 1;
          break;
        default: break;
      }
      // A command cut off by the end of the scripts ends them.
      at += CommandSize(at);
      if (at > nSceneAnimationScriptBytes) at = nSceneAnimationScriptBytes;
    }
    // A repeated frame returns before the position is stored and before targets are tested,
    // leaving the waiting script position intact.
    if (frameDone && object->nHold > 0) {
      --object->nHold;
      return 0;
    }
  }
  // A jump or frame list that leads past the scripts leaves the object at their end.
  object->nPosition = std::min(at, nSceneAnimationScriptBytes);
  object->nResume = std::min(object->nResume, nSceneAnimationScriptBytes);
  object->nHold = hold;
  if (finished || object->nTargetFlags == 0) return finished ? 1 : 0;
  return TargetReached(*object) ? 1 : 0;
}

// Updates all objects of the scene each frame until one finishes, a W countdown runs out, the
// player escapes or the window closes. Resources must be loaded first, because objects and shapes
// come from the globals.
void PlaySceneAnimation(const char* text, int16_t scene, int16_t duration) {
  nSceneAnimationDelayFrames = -1;
  bSceneAnimationWaitCommand = 0;
  ShowConversationText(text);
  SceneAnimationObject* objects = nullptr;
  const int32_t count = SceneObjectCount(scene, &objects);
  for (int32_t o = 0; o < count; ++o) {
    SceneAnimationObject& object = objects[o];
    object.pShape =
        object.nKind == 0 ? pCurrentSceneAnimationPrimaryShape : pSceneAnimationSecondaryShape;
    // Only the script position restarts; values, targets and hold stay as the load or an earlier
    // play left them. The offset needs no clamping, since the load refused any outside the
    // section.
    object.nScriptStart = object.nPosition = object.wScript;
  }
  // The loop lowers the counter before its first update, so 1 makes the first frame a drawn one.
  nFrameSkipCounter = 1;
  bEscapePressedFlag = 0;
  ClearInputKeyState();
  DIBslam();
  DIBslamReal();
  auto updateAll = [&](bool draw) {
    bool finished = false;
    for (int32_t o = 0; o < count; ++o) {
      // A positive counter suppresses drawing, so the scripts advance unseen.
      if (!draw) nFrameSkipCounter = 2;
      // The update stands before the ||, so every object is still updated after one has finished.
      finished = UpdateSceneAnimationObject(&objects[o], &stSceneBuffer) != 0 || finished;
    }
    return finished;
  };
  bool skip = false;
  bool shown = false;
  bool finished = false;
  for (;;) {
    --nFrameSkipCounter;
    finished = updateAll(true);
    if (nSceneAnimationDelayFrames == 0) break;
    if (nSceneAnimationDelayFrames != -1) --nSceneAnimationDelayFrames;
    shown = !finished;
    if (shown) ShowSceneBuffer();
    if (nFrameSkipCounter <= 0) {
      // With a value of 2 the counter goes 1, 0 and reloads, so every second update draws; with 1
      // each one does.
      nFrameSkipCounter = static_cast<int16_t>(nFrameSkip + (bSlowSceneAnimation != 0 ? 1 : 0));
    }
    if (bMainWindowAlive == 0) break;
    if (shown) {
      if (!CheckEscaped() && !bEscapePressedFlag) continue;
      skip = true;
      break;
    }
    if (!bEscapePressedFlag) break;
    skip = true;
    break;
  }
  if (skip) {
    if (shown && !bSceneAnimationWaitCommand) {
      // Fast-forwards until a W, a finished object or the end of all scripts, as if the frames had
      // been played.
      for (int pass = 0; pass < kSkipPassLimit && !bSceneAnimationWaitCommand && !finished;
           ++pass) {
        finished = updateAll(false);
        bool allEnded = true;
        for (int32_t o = 0; o < count; ++o) allEnded = allEnded && AtScriptEnd(objects[o]);
        if (allEnded) break;
      }
    }
    // Anything but -1 also suppresses the closing wait below.
    nSceneAnimationDelayFrames = 0;
    if (!finished) {
      updateAll(true);
      ShowSceneBuffer();
    }
  }
  if (nSceneAnimationDelayFrames == -1 && !bEscapePressedFlag) WaitForSceneAdvance(duration / 2);
}

void ResetSceneAnimation() {
  // Releasing leaves the W state alone, so the countdown and flag are put back separately.
  ReleaseSceneAnimationResources();
  nSceneAnimationDelayFrames = -1;
  bSceneAnimationWaitCommand = 0;
}
