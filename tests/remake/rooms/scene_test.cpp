// The room scenes' story chunks: one synthetic chunk per fault of the check before play, the
// pilot operands' rewrite and the one data fix, the record choice's loop guard, and the shot a
// 255 keeps.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fixtures/nrv_scene_data.h"
#include "remake/rooms/nrv_scene.h"

namespace {

using namespace zv_fixtures;

// A situation the check accepts, with medal and rank in range. Tests change single fields of it,
// so that a failure has one cause.
NrvSceneCheck Check(int32_t visit = 0) {
  NrvSceneCheck c{};
  c.visit = visit;
  c.medal = 1;
  c.rank = 2;
  c.callSign = "HAWK";
  c.name = "REED";
  return c;
}

// A section of one playing record with the given strings, then an end record.
StorySection OneRecord(const std::string& tests, const std::string& subtitle = "Hello", const std::string& mouth = "",
                       const std::string& face = "") {
  StorySection s;
  StoryRecord r;
  // The tests are added first and so start at offset 1 of the strings, where the pilot test below
  // reads them back.
  r.tests = s.Add(tests);
  r.subtitle = s.Add(subtitle);
  r.mouth = s.Add(mouth);
  r.face = s.Add(face);
  // Record 0 plays and record 1 ends the section, so a jump in the tests may name 0 or 1.
  s.records = {r, StoryRecord{kNrvSceneEndShot}};
  return s;
}

// The check may rewrite the chunk in place, so it works on a copy taken by value. A caller that
// passes after receives that copy and can compare it with the chunk it still holds.
int CheckChunk(Bytes chunk, int32_t section = 0, NrvSceneCheck check = Check(), Bytes* after = nullptr) {
  NrvSceneSection out{};
  const int result = NrvCheckSceneSection(chunk.data(), chunk.size(), section, &check, &out);
  if (after != nullptr) *after = chunk;
  return result;
}

// Overwrites four bytes, lowest first, without growing the vector, so at + 3 must lie inside it.
// The cases use it to change directory entry n at byte 4 x n.
void PutLe32(Bytes* b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*b)[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(SceneCheck, EachFaultHasItsMessage) {
  const Bytes good = BuildStoryChunk(10, {OneRecord("")});
  // The unchanged chunk has to pass first; otherwise the cases built from it would not show that
  // their single change is what is refused.
  ASSERT_EQ(CheckChunk(good), 0) << SDL_GetError();
  struct Case {
    const char* name;
    std::function<Bytes()> chunk;
    int32_t section;
    int32_t visit;
    const char* message;
  };
  // The good chunk has ten four-byte directory entries and then two 13-byte records, from 40 to
  // 66. Setting entry 1 to 65 leaves 25 bytes of records, not a multiple of 13, and setting it to
  // 40 leaves none. Entry 2 set to 45 falls below entry 1. Sections are numbered by directory
  // entry in steps of two, which is why 1 is refused.
  const Case cases[] = {
      {"odd section", [&] { return good; }, 1, 0, "Invalid NRV scene section"},
      {"section past the directory", [&] { return good; }, 10, 0, "Invalid NRV scene section"},
      {"second section of the office", [&] { return good; }, 2, 4, "Invalid NRV scene section"},
      {"negative section", [&] { return good; }, -2, 0, "Invalid NRV scene section"},
      {"chunk smaller than its header", [&] { return Bytes(good.begin(), good.begin() + 39); }, 0, 0,
       "Invalid NRV scene section"},
      {"entry 0 not the header size", [&] { Bytes b = good; PutLe32(&b, 0, 44); return b; }, 0, 0,
       "Invalid NRV scene record count"},
      {"entry past the chunk", [&] { Bytes b = good; PutLe32(&b, 20, 100000); return b; }, 0, 0,
       "Invalid NRV briefing directory"},
      {"entries descending", [&] { Bytes b = good; PutLe32(&b, 8, 45); return b; }, 0, 0,
       "Invalid NRV briefing directory"},
      {"records not a multiple of 13", [&] { Bytes b = good; PutLe32(&b, 4, 40 + 25); return b; }, 0, 0,
       "Invalid NRV scene record count"},
      {"no records", [&] { Bytes b = good; PutLe32(&b, 4, 40); return b; }, 0, 0, "Invalid NRV scene record count"},
      {"257 records", [&] {
         StorySection s = OneRecord("");
         // 255 copies, the record itself and the end record make 257, one more than the 256 that
         // pass in the next test.
         s.records.insert(s.records.begin(), 255, s.records[0]);
         return BuildStoryChunk(10, {s});
       }, 0, 0, "Invalid NRV scene record count"},
      {"string offset past the area", [&] {
         StorySection s = OneRecord("");
         // The size of the string area is the first offset outside it, so this is the smallest
         // offset past the end.
         s.records[0].face = static_cast<int16_t>(s.strings.size());
         return BuildStoryChunk(10, {s});
       }, 0, 0, "NRV scene string offset is out of range"},
      {"negative string offset", [&] {
         StorySection s = OneRecord("");
         s.records[0].subtitle = -1;
         return BuildStoryChunk(10, {s});
       }, 0, 0, "NRV scene string offset is out of range"},
      {"string of 256 characters", [&] { return BuildStoryChunk(10, {OneRecord("", std::string(256, 'x'))}); }, 0, 0,
       "Unterminated or oversized NRV scene string"},
      {"string without its NUL", [&] {
         StorySection s = OneRecord("");
         // Overwrites the area's final byte, so the last string runs to the end of the area
         // without meeting a NUL.
         s.strings.back() = 'x';
         return BuildStoryChunk(10, {s});
       }, 0, 0, "Unterminated or oversized NRV scene string"},
      {"command 37", [&] { return BuildStoryChunk(10, {OneRecord("\x25" "0)")}); }, 0, 0,
       "Unsupported NRV carrier branch 37"},
      {"command 35 outside the debriefing", [&] { return BuildStoryChunk(10, {OneRecord("\x23" "0)")}); }, 0, 0,
       "Unsupported NRV carrier branch 35"},
      {"operand without digits", [&] { return BuildStoryChunk(10, {OneRecord("\x01" ")")}); }, 0, 0,
       "Invalid NRV scene branch operand"},
      {"operand without its end", [&] { return BuildStoryChunk(10, {OneRecord("\x01" "1")}); }, 0, 0,
       "Invalid NRV scene branch operand"},
      {"operand above 32767", [&] { return BuildStoryChunk(10, {OneRecord("\x01" "32768)")}); }, 0, 0,
       "Invalid NRV scene branch operand"},
      {"six digits", [&] { return BuildStoryChunk(10, {OneRecord("\x01" "000001)")}); }, 0, 0,
       "Oversized NRV scene branch operand"},
      {"target past the records", [&] { return BuildStoryChunk(10, {OneRecord("\x01" "2)")}); }, 0, 0,
       "NRV scene branch target or pilot is out of range"},
      // Records after the first end record are ignored, unchecked: here one whose subtitle lies
      // outside the chunk.
      {"target past the first end record", [&] {
         // The chunk holds three records, but record 1 is the end, so target 2 is refused although
         // a record lies there. The range of a jump stops at the first end record.
         StorySection s = OneRecord("\x01" "2)");
         StoryRecord beyond;
         beyond.subtitle = 30000;
         s.records.push_back(beyond);
         return BuildStoryChunk(10, {s});
       }, 0, 0, "NRV scene branch target or pilot is out of range"},
      {"pilot 8", [&] { return BuildStoryChunk(10, {OneRecord("\x04" "8,0)")}); }, 0, 0,
       "NRV scene branch target or pilot is out of range"},
      {"argument 16 of command 11", [&] { return BuildStoryChunk(10, {OneRecord("\x0B" "16,0)")}); }, 0, 0,
       "NRV scene branch target or pilot is out of range"},
      {"argument 4 of command 31", [&] { return BuildStoryChunk(10, {OneRecord("\x1F" "4,0)")}); }, 0, 0,
       "NRV scene branch target or pilot is out of range"},
      {"mouth duration of five digits", [&] { return BuildStoryChunk(10, {OneRecord("", "Hi", "a12345")}); }, 0, 0,
       "Oversized NRV animation duration"},
      {"face frame G", [&] { return BuildStoryChunk(10, {OneRecord("", "Hi", "", "G10,")}); }, 0, 0,
       "Invalid NRV face command"},
      {"face without its comma", [&] { return BuildStoryChunk(10, {OneRecord("", "Hi", "", "310")}); }, 0, 0,
       "Unterminated NRV face command"},
      {"face duration of five digits", [&] { return BuildStoryChunk(10, {OneRecord("", "Hi", "", "312345,")}); }, 0, 0,
       "Oversized NRV animation duration"},
      {"unknown code", [&] { return BuildStoryChunk(10, {OneRecord("", "Hi $X")}); }, 0, 0,
       "Unsupported NRV carrier text substitution"},
      {"code at the end", [&] { return BuildStoryChunk(10, {OneRecord("", "Hi $")}); }, 0, 0,
       "Unsupported NRV carrier text substitution"},
      {"expanded past 255", [&] { return BuildStoryChunk(10, {OneRecord("", std::string(243, 'x') + "$D")}); }, 0, 0,
       "Expanded NRV subtitle is too long"},
      {"no end record", [&] {
         StorySection s = OneRecord("");
         // Leaves a playing record as the last one, with nothing to stop the scene after it.
         s.records.pop_back();
         return BuildStoryChunk(10, {s});
       }, 0, 0, "NRV scene has no end command"},
  };
  for (const Case& c : cases) {
    const Bytes chunk = c.chunk();
    Bytes after;
    EXPECT_EQ(CheckChunk(chunk, c.section, Check(c.visit), &after), -1) << c.name;
    EXPECT_STREQ(SDL_GetError(), c.message) << c.name;
    // A refused chunk must come back byte for byte, so that no half-made change remains after a
    // failure.
    EXPECT_EQ(after, chunk) << c.name << ": the chunk is left as it was";
  }
  // These two faults lie in the situation handed to the check and not in the chunk, so they stand
  // outside the table. The subtitle carries the code that makes use of the bad value.
  NrvSceneCheck medal = Check();
  medal.medal = 5;
  EXPECT_EQ(CheckChunk(BuildStoryChunk(10, {OneRecord("", "The $A")}), 0, medal), -1);
  EXPECT_STREQ(SDL_GetError(), "Invalid NRV medal in scene substitution");
  NrvSceneCheck rank = Check();
  rank.rank = 5;
  EXPECT_EQ(CheckChunk(BuildStoryChunk(10, {OneRecord("", "Sir $R")}), 0, rank), -1);
  EXPECT_STREQ(SDL_GetError(), "Invalid NRV pilot rank in scene substitution");
}

TEST(SceneCheck, WhatPasses) {
  struct Case {
    const char* name;
    Bytes chunk;
    int32_t section;
    int32_t visit;
  };
  // The code expands to 13 characters: 242 + 13 = 255 just fits, while the 243 of the failing case
  // would give 256.
  StorySection exact = OneRecord("", std::string(242, 'x') + "$D");  // 255 expanded
  StorySection full = OneRecord("");
  // 254 copies, the record itself and the end record make exactly 256.
  full.records.insert(full.records.begin(), 254, full.records[0]);  // 256 records with the end
  // Each argument is one below a value refused above: 7 for a pilot, 15 for command 11, 3 for
  // command 31. Target 1 is the end record, which a jump may name. The literals are split after
  // each escape because a hex escape would swallow the digits that follow.
  StorySection tests = OneRecord("\x02" "7,0)" "\x0B" "15,1)" "\x1F" "3,0)" "\x23" "1)" "\x18" "0)");
  const Case cases[] = {
      {"255 characters expanded", BuildStoryChunk(10, {exact}), 0, 0},
      {"256 records", BuildStoryChunk(10, {full}), 0, 0},
      {"commands at their limits (35 in the debriefing)", BuildStoryChunk(10, {tests}), 0, 1},
      {"funeral's last section", BuildStoryChunk(14, {OneRecord(""), OneRecord(""), OneRecord(""), OneRecord(""),
                                                      OneRecord(""), OneRecord(""), OneRecord("")}),
       12, 2},
      {"the office's only section", BuildStoryChunk(10, {OneRecord("")}), 0, 4},
      {"mouth and face texts", BuildStoryChunk(10, {OneRecord("", "Hi", "a12$3 b x9999", "R01,A12,F1234,R")}), 0, 0},
  };
  // The text of SDL_GetError is printed on failure, as it names the rule that refused the chunk.
  for (const Case& c : cases) {
    EXPECT_EQ(CheckChunk(c.chunk, c.section, Check(c.visit)), 0) << c.name << ": " << SDL_GetError();
  }
}

TEST(SceneCheck, PilotsElevenAndTwelveAreReadAsFiveAndTwo) {
  // Covers the commands 4, 5 and 29, whose pilot is replaced, with and without leading zeros.
  // Pilot 3 of command 30 must come through unchanged.
  StorySection s = OneRecord("\x04" "11,0)" "\x05" "012,0)" "\x1D" "0011,0)" "\x1E" "3,0)");
  Bytes chunk = BuildStoryChunk(10, {s});
  Bytes after;
  ASSERT_EQ(CheckChunk(chunk, 0, Check(), &after), 0) << SDL_GetError();
  // Skips the directory of 40 bytes, the two records of 13 and the byte before the first string.
  // The std::string then stops at the NUL that ends the tests.
  const std::string tests(reinterpret_cast<const char*>(after.data()) + 40 + 26 + 1);
  // The new number is padded with zeros to the length of the old, so 0011 becomes 0005. The string
  // keeps its size and the offsets of the strings behind it stay right.
  EXPECT_EQ(tests, std::string("\x04" "05,0)" "\x05" "002,0)" "\x1D" "0005,0)" "\x1E" "3,0)"));
  // A later fault leaves even the rewrite out.
  StorySection bad = s;
  StoryRecord second = bad.records[0];
  // The fault sits in the second record, after one whose pilots would be rewritten. The unchanged
  // chunk shows that nothing is written until the whole section has been checked.
  second.face = bad.Add("G1,");
  bad.records.insert(bad.records.begin() + 1, second);
  const Bytes badChunk = BuildStoryChunk(10, {bad});
  ASSERT_EQ(CheckChunk(badChunk, 0, Check(), &after), -1);
  EXPECT_EQ(after, badChunk);
}

TEST(SceneCheck, TheDataFixMovesOneTestListByAByte) {
  StorySection s;
  // With 830 zero bytes, both 823 and 824 are valid offsets of an empty string, so the check
  // passes whether or not the offset is moved.
  s.strings.resize(830, 0);
  StoryRecord r;
  r.tests = 824;
  s.records = {r, StoryRecord{kNrvSceneEndShot}};
  Bytes after;
  NrvSceneCheck fixed = Check(1);
  fixed.dataSet = 1;
  fixed.series = 6;
  fixed.mission = 0;
  const Bytes chunk = BuildStoryChunk(10, {s});
  ASSERT_EQ(CheckChunk(chunk, 0, fixed, &after), 0) << SDL_GetError();
  // The offset of the tests is stored low byte first in bytes 5 and 6 of a record, and the first
  // record begins at 40.
  EXPECT_EQ(after[40 + 5] | after[40 + 6] << 8, 823);
  // The chunk was passed by value and still holds 824, so this second check starts from the same
  // bytes with another series.
  fixed.series = 5;
  ASSERT_EQ(CheckChunk(chunk, 0, fixed, &after), 0);
  EXPECT_EQ(after[40 + 5] | after[40 + 6] << 8, 824) << "only in that mission";
}

TEST(SceneChoice, ACycleOfJumpsEndsWithTheLoopErrorAndShot255After3Shows4) {
  StorySection s;
  StoryRecord a, b;
  // Each record's test jumps to the other, so the choice can settle on neither of them.
  a.tests = s.Add("\x01" "1)");
  b.tests = s.Add("\x01" "0)");
  s.records = {a, b, StoryRecord{kNrvSceneEndShot}};
  Bytes chunk = BuildStoryChunk(10, {s});
  NrvSceneCheck check = Check();
  NrvSceneSection section{};
  ASSERT_EQ(NrvCheckSceneSection(chunk.data(), chunk.size(), 0, &check, &section), 0) << SDL_GetError();
  int32_t steps = 0;
  // The steps are counted through the pointer, and passing four times the number of records counts
  // as a loop. With three records the limit is 12, so the error comes at step 13.
  EXPECT_EQ(NrvChooseSceneRecord(&section, 0, &steps, NrvEvaluateSceneTests), kNrvSceneLoop);
  EXPECT_STREQ(SDL_GetError(), "NRV carrier scene branch loop");
  EXPECT_EQ(steps, 13) << "the step past 4 x 3 records";

  StorySection plain = OneRecord("");
  plain.records.insert(plain.records.begin(), StoryRecord{});
  // The new first record jumps to 1, which is the playing record; the end record has moved to 2.
  plain.records[0].tests = plain.Add("\x01" "1)");
  Bytes second = BuildStoryChunk(10, {plain});
  ASSERT_EQ(NrvCheckSceneSection(second.data(), second.size(), 0, &check, &section), 0) << SDL_GetError();
  // The count carries over from call to call and still stands at 13 from the loop, so it is reset
  // before the next choice.
  steps = 0;
  EXPECT_EQ(NrvChooseSceneRecord(&section, 0, &steps, NrvEvaluateSceneTests), 1) << "the jump is taken";
  // Starting on the end record yields the end value instead of a record number.
  EXPECT_EQ(NrvChooseSceneRecord(&section, 2, &steps, NrvEvaluateSceneTests), kNrvSceneEnd);

  // A 255 keeps the shot left behind by the previous record. Shot 3 leaves 4 behind, while shot 9
  // leaves itself.
  EXPECT_EQ(NrvSceneShot(kNrvSceneKeepShot, NrvShotLeftBehind(3)), 4);
  EXPECT_EQ(NrvSceneShot(kNrvSceneKeepShot, NrvShotLeftBehind(9)), 9);
  // 0x45 is 64 + 5; masking with 63 leaves 5, and the shot left behind, 9, plays no part.
  EXPECT_EQ(NrvSceneShot(0x45, 9), 5) << "the low six bits";
}

}  // namespace
