// Scene animation: the definitions section's checks, the script commands one object runs per
// frame (fields, holds, targets, labels, the copy from another object), and a key pressed during
// a scene running the scripts ahead.
#include "game/scenes/scene_animation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/input_events.h"
#include "fixtures/packet_builder.h"
#include "fixtures/scene_data.h"
#include "fixtures/scene_stage.h"
#include "fixtures/temp_dir.h"
#include "game/flight/screen_services.h"
#include "game/runtime/packet_load.h"
#include "port/input/event_pump.h"
#include "port/tarvex_lzw.h"

namespace {

using zv_fixtures::AnimationObjectSpec;

std::vector<uint8_t> Definitions(int16_t perScene, int objects) {
  std::vector<AnimationObjectSpec> list(static_cast<size_t>(objects));
  for (AnimationObjectSpec& object : list) object.script = {'P', 0};
  return zv_fixtures::BuildAnimationDefinitions(perScene, list);
}

TEST(AnimationDefinitions, TheTableIsCheckedAgainstItsSection) {
  SceneAnimationTable table;
  std::vector<uint8_t> bytes = Definitions(3, 6);
  EXPECT_EQ(bytes[4] | bytes[5] << 8, 326) << "the first script follows six records";
  ASSERT_EQ(
      CheckSceneAnimationDefinitions(bytes.data(), static_cast<uint32_t>(bytes.size()), &table),
      nullptr);
  EXPECT_EQ(table.nObjects, 6);
  EXPECT_EQ(table.nPerScene, 3);

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* fault;
  };
  std::vector<uint8_t> seven = Definitions(3, 7);
  std::vector<uint8_t> badScript = Definitions(1, 2);
  badScript[2 + 54 + 2] = 0xFF;  // the second record's script far past the section
  badScript[2 + 54 + 3] = 0x7F;
  std::vector<uint8_t> intoTable = Definitions(1, 2);
  intoTable[2 + 54 + 2] = 60;  // the second record's script inside the table
  intoTable[2 + 54 + 3] = 0;
  std::vector<uint8_t> none = Definitions(0, 2);
  const Case cases[] = {
      {"55 bytes", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 55),
       "Scene animation definitions are missing or truncated."},
      {"seven records for three a scene", seven, "Invalid scene animation object table."},
      {"no object a scene", none, "Invalid scene animation object table."},
      {"a script past the section", badScript, "Invalid scene animation script offset."},
      {"a script inside the table", intoTable, "Invalid scene animation script offset."},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(CheckSceneAnimationDefinitions(c.bytes.data(),
                                                static_cast<uint32_t>(c.bytes.size()), &table),
                 c.fault)
        << c.what;
  }
}

// Objects run against a definitions section of their own.
class AnimationScripts : public ::testing::Test {
 protected:
  void TearDown() override {
    pSceneAnimationScripts = nullptr;
    nSceneAnimationScriptBytes = 0;
    pSceneAnimationObjects = nullptr;
    nSceneAnimationDelayFrames = -1;
    bSceneAnimationWaitCommand = 0;
  }
  // The objects of the specs' definitions section, scene by scene, each at its script; they
  // draw nothing (no viewport is given), their scripts are what is tested.
  SceneAnimationObject* Load(int16_t perScene, const std::vector<AnimationObjectSpec>& specs) {
    bytes_ = zv_fixtures::BuildAnimationDefinitions(perScene, specs);
    pSceneAnimationScripts = bytes_.data();
    nSceneAnimationScriptBytes = static_cast<uint32_t>(bytes_.size());
    SceneAnimationTable table;
    EXPECT_EQ(CheckSceneAnimationDefinitions(bytes_.data(), nSceneAnimationScriptBytes, &table),
              nullptr);
    objects_.assign(specs.size(), SceneAnimationObject{});
    BuildSceneAnimationObjects(bytes_.data(), nSceneAnimationScriptBytes, table, objects_.data());
    pSceneAnimationObjects = objects_.data();
    return objects_.data();
  }
  static AnimationObjectSpec Script(std::vector<uint8_t> bytes) {
    AnimationObjectSpec spec;
    spec.script = std::move(bytes);
    return spec;
  }

  std::vector<uint8_t> bytes_;
  std::vector<SceneAnimationObject> objects_;
};

TEST_F(AnimationScripts, FieldsAreSetAddedKeptInRangeAndCopied) {
  SceneAnimationObject* o =
      Load(2, {Script({'A', 'R',  0xF6, 0xFF, 'L', 'S', 10,  0, 'A', 'X', 5, 0, 'P', 'L',
                       'S', 0x28, 0x23, 'P',  'X', 1,   0,   2, 0,   3,   0, 4, 0,   16,
                       0,   'P',  'R',  1,    0,   'P', 'R', 2, 0,   'R', 1, 9, 'P', 0}),
               Script({'P', 0}), Script({'P', 0}), Script({'P', 0})});
  objects_[2].asValues[0] = 77;
  UpdateSceneAnimationObject(o, nullptr);
  EXPECT_EQ(o->asValues[2], 350) << "a rotation of -10";
  EXPECT_EQ(o->asValues[3], 64) << "a scale below 64";
  EXPECT_EQ(o->asValues[0], 5);
  EXPECT_EQ(o->asLastStep[0], 5);
  UpdateSceneAnimationObject(o, nullptr);
  EXPECT_EQ(o->asValues[3], 8191) << "a scale of 9000";
  UpdateSceneAnimationObject(o, nullptr);
  EXPECT_EQ((std::vector<int16_t>(o->asValues, o->asValues + 5)),
            (std::vector<int16_t>{1, 2, 3, 4, 16}));
  UpdateSceneAnimationObject(o, nullptr);
  EXPECT_EQ(o->asValues[0], 77) << "copied from object 0 of scene 1";
  // Mended: a scene or an object past the table was copied from outside the loaded objects.
  objects_[0].asValues[0] = 40;
  UpdateSceneAnimationObject(o, nullptr);
  EXPECT_EQ(o->asValues[0], 40) << "scene 2 and object 9 of scene 1 do not exist";
}

TEST_F(AnimationScripts, AHoldRedrawsTheLastDrawForItsFrames) {
  SceneAnimationObject* o =
      Load(1, {Script({'L', 'T', 3, 0, 'D', 0, 255, 'A', 'X', 1, 0, 'P', 0})});
  const uint32_t draw = o->nScriptStart + 4;
  // Frame 1 draws and takes the hold; frames 2-4 redraw from the draw command; frame 5 goes on.
  for (int frame = 1; frame <= 4; ++frame) {
    EXPECT_EQ(UpdateSceneAnimationObject(o, nullptr), 0);
    EXPECT_EQ(o->nResume, draw) << "frame " << frame;
    EXPECT_EQ(o->nHold, 4 - frame) << "frame " << frame;
    EXPECT_EQ(o->asValues[0], 0) << "frame " << frame;
  }
  UpdateSceneAnimationObject(o, nullptr);
  EXPECT_EQ(o->asValues[0], 1);
}

TEST_F(AnimationScripts, TargetsAndTheEndCommandReportTheObjectFinished) {
  AnimationObjectSpec mover = Script({'Q', 'X', 10, 0, 'A', 'X', 4, 0, 'P', 'G', 1, 0});
  mover.script.insert(mover.script.begin() + 4, {'B', 1, 0});
  SceneAnimationObject* o = Load(1, {mover});
  EXPECT_EQ(UpdateSceneAnimationObject(o, nullptr), 0);  // x 4
  EXPECT_EQ(UpdateSceneAnimationObject(o, nullptr), 0);  // x 8
  EXPECT_EQ(UpdateSceneAnimationObject(o, nullptr), 1);  // x 12, past the target of 10
  EXPECT_EQ(o->asValues[0], 12);

  SceneAnimationObject* e =
      Load(1, {Script({'A', 'Y', 1, 0, 'E', 0, 1, 255, 'A', 'Y', 1, 0, 'P', 0})});
  EXPECT_EQ(UpdateSceneAnimationObject(e, nullptr), 1);
  EXPECT_EQ(UpdateSceneAnimationObject(e, nullptr), 1) << "the script stays on its end command";
  EXPECT_EQ(e->asValues[1], 1);
}

// Mended: the label search stepped over E and P commands as two bytes and over other labels as
// one, so a label behind them was looked for in the middle of a command. It now steps as the
// commands run.
TEST_F(AnimationScripts, TheLabelSearchStepsOverCommandsByTheirSizes) {
  SceneAnimationObject* o = Load(1, {Script({'G', 7, 0, 'E', 1, 2, 255, 'P', 'B', 3, 0,   'Q',
                                             'B', 7, 0, 'B', 7, 0, 'L', 'X', 77,  0, 'P', 0})});
  UpdateSceneAnimationObject(o, nullptr);
  EXPECT_EQ(o->asValues[0], 77);
  SceneAnimationObject* missing =
      Load(1, {Script({'L', 'X', 5, 0, 'J', 9, 0, 'L', 'X', 6, 0, 'P', 0})});
  UpdateSceneAnimationObject(missing, nullptr);
  EXPECT_EQ(missing->asValues[0], 5);
  UpdateSceneAnimationObject(missing, nullptr);
  EXPECT_EQ(missing->asValues[0], 5) << "a missing label ends the script";
}

TEST_F(AnimationScripts, AWaitCommandSetsTheEndCountdown) {
  SceneAnimationObject* o = Load(1, {Script({'W', 30, 0, 'P', 0})});
  UpdateSceneAnimationObject(o, nullptr);
  EXPECT_EQ(nSceneAnimationDelayFrames, 30);
  EXPECT_EQ(bSceneAnimationWaitCommand, 1);
}

// A key pressed during a scene without a W command runs the scripts ahead to their end and
// ends the scene at once.
TEST(SceneAnimationPlay, AKeyRunsTheScriptsAheadWithoutTheClosingWait) {
  zv_fixtures::SceneStage stage;
  InitializeConversationViewport();
  InitializeConversationText();
  ASSERT_EQ(LoadSceneAnimationResources(0, 0), 0);
  std::vector<uint8_t> script;
  for (int step = 0; step < 40; ++step) script.insert(script.end(), {'A', 'X', 1, 0, 'D', 0, 255});
  script.push_back(0);
  AnimationObjectSpec walker;
  walker.script = script;
  std::vector<uint8_t> bytes = zv_fixtures::BuildAnimationDefinitions(1, {walker});
  pSceneAnimationScripts = bytes.data();
  nSceneAnimationScriptBytes = static_cast<uint32_t>(bytes.size());
  pSceneAnimationObjects[0].asValues[0] = 0;
  pSceneAnimationObjects[0].nHold = 0;
  pSceneAnimationObjects[0].nTargetFlags = 0;
  pSceneAnimationObjects[0].wScript = static_cast<uint16_t>(2 + 54);
  zv_fixtures::PushKey(SDL_SCANCODE_SPACE, true);
  PlaySceneAnimation("A scene.", 0, 6000);
  EXPECT_EQ(pSceneAnimationObjects[0].asValues[0], 40) << "the walker went all the way";
  EXPECT_EQ(nSceneAnimationDelayFrames, 0);
  pSceneAnimationScripts = static_cast<const uint8_t*>(pSceneAnimationDefinitionsPtr);
  nSceneAnimationScriptBytes = 0;
  ReleaseSceneAnimationResources();
  ResetScreenClipToFullHeight();
}

// Damaged definitions end the game naming the file and the section that hold them, and the
// fault. Sequence 0's file with its first definitions cut to 55 bytes.
TEST(AnimationDefinitionsDeathTest, DamagedDefinitionsNameTheirFileAndSection) {
  zv_fixtures::SceneStage stage;
  const std::string path = stage.gamedat() + "/MIDGAME.V00";
  const std::string file = zv_fixtures::ReadWholeFile(path);
  std::vector<zv_fixtures::PacketSection> sections;
  for (uint32_t i = 0;; ++i) {
    uint8_t* copy = nullptr;
    uint32_t size = 0;
    if (!SdlExtractTarvexPacketSection(reinterpret_cast<const uint8_t*>(file.data()), file.size(), i,
                                       &copy, &size)) {
      break;
    }
    sections.push_back(zv_fixtures::StoredSection(zv_fixtures::Bytes(copy, copy + (i == 1 ? 55 : size))));
    std::free(copy);
  }
  ASSERT_EQ(sections.size(), 7u);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << zv_fixtures::AsString(zv_fixtures::BuildPacketFile(sections));
  EXPECT_EXIT(LoadSceneAnimationResources(0, 0), ::testing::ExitedWithCode(1),
              "Cannot load section 1 of MIDGAME\\.V00: Scene animation definitions are missing or "
              "truncated\\.\n");
}

}  // namespace
