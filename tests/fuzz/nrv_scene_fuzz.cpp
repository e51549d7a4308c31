// Fuzz target of the remake's story chunks: the input checked as each visit's sections, and every
// accepted section walked as it plays through the scene-test evaluator; what it hands back must
// be a checked record before the first end record, the end or the loop error.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "remake/rooms/nrv_scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (int32_t visit = 0; visit <= 5; ++visit) {
    for (int32_t section = 0; section <= 12; section += 2) {
      std::vector<uint8_t> story(data, data + size);
      NrvSceneCheck check{};
      check.visit = visit;
      check.dataSet = 1;
      check.series = 6;
      check.callSign = "FUZZ";
      check.name = "TESTER";
      NrvSceneSection s{};
      if (NrvCheckSceneSection(story.data(), story.size(), section, &check, &s) != 0) continue;
      if (s.recordCount < 1 || s.recordCount > 256 || uint64_t{s.strings} + s.stringSize > size ||
          s.records + uint64_t{s.recordCount} * kNrvSceneRecordBytes != s.strings) {
        std::abort();
      }
      // Walked as a scene plays, from the first record on, each chosen record followed by the
      // next: only records before the first end record may play, their strings in the area.
      int32_t ends = 0;
      while (story[s.records + kNrvSceneRecordBytes * static_cast<uint32_t>(ends)] != kNrvSceneEndShot) {
        if (++ends == static_cast<int32_t>(s.recordCount)) std::abort();
      }
      int32_t steps = 0;
      for (int32_t index = 0;;) {
        const int32_t chosen = NrvChooseSceneRecord(&s, index, &steps, NrvEvaluateSceneTests);
        if (chosen == kNrvSceneEnd || chosen == kNrvSceneLoop) break;
        if (chosen < 0 || chosen >= ends) std::abort();
        const uint8_t* r = story.data() + s.records + kNrvSceneRecordBytes * static_cast<uint32_t>(chosen);
        for (int field = 5; field <= 11; field += 2) {
          const int16_t offset = static_cast<int16_t>(r[field] | r[field + 1] << 8);
          if (offset < 0 || static_cast<uint32_t>(offset) >= s.stringSize) std::abort();
        }
        index = chosen + 1;
      }
    }
  }
  return 0;
}
