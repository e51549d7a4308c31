// Fuzz target of the remake's story chunks: the input checked as each visit's sections, and every
// accepted section walked record by record through the scene-test evaluator; what it hands back
// must be a record of the section, its end or the loop error.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "remake/nrv_scene.h"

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
      int32_t steps = 0;
      for (int32_t i = 0; i < static_cast<int32_t>(s.recordCount); ++i) {
        const int32_t next = NrvChooseSceneRecord(&s, i, &steps, NrvEvaluateSceneTests);
        if (next != kNrvSceneEnd && next != kNrvSceneLoop && (next < 0 || next >= static_cast<int32_t>(s.recordCount))) {
          std::abort();
        }
        if (next == kNrvSceneLoop) break;
      }
    }
  }
  return 0;
}
