// AIFF speech, its 80-bit rate, and the mouth shapes spelled by its markers.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/nrv_mac_data.h"
#include "fixtures/temp_dir.h"
#include "remake/data/nrv_speech.h"

namespace {

using zv_fixtures::AiffSpec;
using zv_fixtures::AsString;
using zv_fixtures::Bytes;
using zv_fixtures::TempDir;

// The outcome of one Read. A failure leaves samples empty and fills error; success leaves error
// empty. The rate starts at -1, so a reader that fails without writing its 0 is noticed.
struct Speech {
  std::string error;
  Bytes samples;
  int rate = -1;
};

// Runs the reader on a real file, since it takes a path. The temporary directory differs between
// runs, so its path in the message becomes PATH and the tests can compare whole strings.
Speech Read(const Bytes& file) {
  TempDir dir;
  const std::string path = dir.WriteFile("intro.00", AsString(file));
  NrvBuffer samples{};
  Speech speech;
  if (NrvReadSpeech(path.c_str(), &samples, &speech.rate) != 0) {
    speech.error = SDL_GetError();
    const size_t at = speech.error.find(path);
    if (at != std::string::npos) speech.error.replace(at, path.size(), "PATH");
    // A failing reader has to hand back a null buffer, size 0 and rate 0. Anything else lengthens
    // the message, so every test that compares the error text checks this as well.
    if (samples.pBytes != nullptr || samples.nSize != 0 || speech.rate != 0) speech.error += " (outputs left set)";
    return speech;
  }
  // The samples are copied out because the buffer belongs to the caller after a success and goes
  // back through SDL_free.
  speech.samples.assign(samples.pBytes, samples.pBytes + samples.nSize);
  SDL_free(samples.pBytes);
  return speech;
}

// Three 16-bit frames, high byte first: 0x1234, 0xFEDC and 0x0001. The tests start from this valid
// sound and change one thing at a time.
AiffSpec Sixteen() {
  AiffSpec spec;
  spec.samples = {0x12, 0x34, 0xFE, 0xDC, 0x00, 0x01};
  return spec;
}

TEST(Speech, SamplesBecomeSigned16BitBigEndian) {
  const Speech sixteen = Read(zv_fixtures::BuildAiff(Sixteen()));
  ASSERT_EQ(sixteen.error, "");
  EXPECT_EQ(sixteen.samples, Sixteen().samples);
  EXPECT_EQ(sixteen.rate, 22050);
  AiffSpec eight;
  eight.bits = 8;
  eight.samples = {0x80, 0x7F, 0x01};
  // The sound begins 3 bytes into the chunk's data, so a reader ignoring the offset would return
  // the wrong bytes.
  eight.soundOffset = 3;
  eight.rate = zv_fixtures::ExtendedRate(11025);
  const Speech converted = Read(zv_fixtures::BuildAiff(eight));
  ASSERT_EQ(converted.error, "");
  // Each 8-bit sample becomes the high byte of a 16-bit one with a zero below it: 0x80 turns into
  // 0x8000, still the most negative value.
  EXPECT_EQ(converted.samples, (Bytes{0x80, 0, 0x7F, 0, 0x01, 0}));
  EXPECT_EQ(converted.rate, 11025);
  EXPECT_EQ(Read(zv_fixtures::BuildMacBinary("intro.00", zv_fixtures::BuildAiff(Sixteen()), {})).samples,
            Sixteen().samples);
}

// The fraction is dropped before the limits apply: 1023.9 becomes 1023 and is refused, while
// 131071.9 becomes 131071 and passes. A refused rate reads as 0.
TEST(Speech, ExtendedRates) {
  struct Case {
    double rate;
    int expected;
  } cases[] = {{22254.545454, 22254}, {1024, 1024}, {1023.9, 0}, {131071.9, 131071}, {131072, 0}, {8000, 8000}};
  for (const Case& c : cases) EXPECT_EQ(NrvAiffRate(zv_fixtures::ExtendedRate(c.rate).data()), c.expected) << c.rate;
  std::array<uint8_t, 10> negative = zv_fixtures::ExtendedRate(22050);
  // The top bit of the first byte is the sign of the 80-bit number.
  negative[0] |= 0x80;
  EXPECT_EQ(NrvAiffRate(negative.data()), 0);
  // 2^14 with the mantissa's leading bit clear: 128 Hz, below the least rate.
  const std::array<uint8_t, 10> unnormalised = {0x40, 0x0D, 0x01, 0x00, 0x00, 0x63, 0, 0, 0, 0};
  EXPECT_EQ(NrvAiffRate(unnormalised.data()), 0);
}

TEST(Speech, AFormFourBytesShortIsTakenOnlyWithTheSoundLast) {
  AiffSpec spec = Sixteen();
  spec.shortForm = true;
  EXPECT_EQ(Read(zv_fixtures::BuildAiff(spec)).samples, Sixteen().samples);
  spec.markers = {{0, "a"}};
  spec.markersFirst = false;
  // COMM, MARK, SSND: still the sound last.
  EXPECT_EQ(Read(zv_fixtures::BuildAiff(spec)).error, "");
  Bytes markLast = zv_fixtures::BuildAiff(Sixteen());
  // A whole MARK chunk holding a count of zero markers: 8 bytes of header and 2 of data.
  const Bytes mark = {'M', 'A', 'R', 'K', 0, 0, 0, 2, 0, 0};
  markLast.insert(markLast.end(), mark.begin(), mark.end());
  // A correct form size is the file's size less 8. Taking off 4 more ends the form inside the
  // 10-byte MARK, which is refused because the sound is no longer last.
  zv_fixtures::PutBe32(&markLast, 4, static_cast<uint32_t>(markLast.size() - 8 - 4));
  EXPECT_EQ(Read(markLast).error, "Truncated or invalid NRV AIFF chunks: PATH");
}

// Each case damages one otherwise valid file of 60 bytes: the form header takes 12, COMM 26 and
// SSND 22. The form's size is at 4, COMM's at 16, SSND's at 42 and the sound offset at 46.
TEST(Speech, EachFaultHasItsMessage) {
  const Bytes good = zv_fixtures::BuildAiff(Sixteen());  // COMM at 12, SSND at 38
  AiffSpec stereo = Sixteen();
  stereo.channels = 2;
  AiffSpec twelveBit = Sixteen();
  twelveBit.bits = 12;
  AiffSpec slow = Sixteen();
  slow.rate = zv_fixtures::ExtendedRate(1000);
  AiffSpec noFrames = Sixteen();
  noFrames.frames = 0;
  noFrames.samples.clear();
  AiffSpec tooManyFrames = Sixteen();
  // Four 16-bit frames need 8 bytes, and the chunk holds 6.
  tooManyFrames.frames = 4;
  Bytes twoComm = good;
  twoComm.insert(twoComm.begin() + 12, good.begin() + 12, good.begin() + 38);
  // The form's size grows with the file, so the repeated chunk is the only fault left to find.
  zv_fixtures::PutBe32(&twoComm, 4, static_cast<uint32_t>(twoComm.size() - 8));
  Bytes twoSsnd = good;
  twoSsnd.insert(twoSsnd.end(), good.begin() + 38, good.end());
  zv_fixtures::PutBe32(&twoSsnd, 4, static_cast<uint32_t>(twoSsnd.size() - 8));
  const Bytes noSsnd(good.begin(), good.begin() + 38);
  struct Case {
    const char* what;
    Bytes file;
    const char* error;
  } cases[] = {
      {"11 bytes", Bytes(good.begin(), good.begin() + 11), "Invalid NRV AIFF header: PATH"},
      {"not a FORM", zv_fixtures::WithByte(good, 0, 'X'), "Invalid NRV AIFF header: PATH"},
      {"an AIFC", zv_fixtures::WithByte(good, 11, 'C'), "Invalid NRV AIFF header: PATH"},
      {"a form of 4 bytes", zv_fixtures::WithBe32(good, 4, 4), "Invalid NRV AIFF header: PATH"},
      {"a form past the file", zv_fixtures::WithBe32(good, 4, static_cast<uint32_t>(good.size() - 7)),
       "Invalid NRV AIFF header: PATH"},
      {"two channels", zv_fixtures::BuildAiff(stereo), "Unsupported NRV speech format: PATH"},
      {"12-bit samples", zv_fixtures::BuildAiff(twelveBit), "Unsupported NRV speech format: PATH"},
      {"1,000 Hz", zv_fixtures::BuildAiff(slow), "Unsupported NRV speech format: PATH"},
      {"two COMM chunks", twoComm, "Truncated or invalid NRV AIFF chunks: PATH"},
      {"a COMM of 20 bytes", zv_fixtures::WithBe32(good, 16, 20), "Truncated or invalid NRV AIFF chunks: PATH"},
      {"two SSND chunks", twoSsnd, "Truncated or invalid NRV AIFF chunks: PATH"},
      {"an SSND of 7 bytes", zv_fixtures::WithBe32(zv_fixtures::WithBe32(good, 42, 7), 4, 4 + 26 + 16),
       "Truncated or invalid NRV AIFF chunks: PATH"},
      {"an SSND offset past its data", zv_fixtures::WithBe32(good, 46, 7), "Truncated or invalid NRV AIFF chunks: PATH"},
      {"no SSND", zv_fixtures::WithBe32(noSsnd, 4, static_cast<uint32_t>(noSsnd.size() - 8)),
       "Truncated or invalid NRV AIFF chunks: PATH"},
      {"no frames", zv_fixtures::BuildAiff(noFrames), "Truncated or invalid NRV AIFF chunks: PATH"},
      {"more frames than samples", zv_fixtures::BuildAiff(tooManyFrames), "Truncated or invalid NRV AIFF chunks: PATH"},
      {"a chunk past the form", zv_fixtures::WithBe32(good, 16, 1000), "Truncated or invalid NRV AIFF chunks: PATH"},
      {"a form ending inside a chunk header",
       zv_fixtures::WithBe32(Bytes(good.begin(), good.end()) , 4, static_cast<uint32_t>(good.size() - 8 - 2)),
       "Truncated or invalid NRV AIFF chunks: PATH"},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.file).error, c.error) << c.what;
}

// Returns the marks as "time:shape " pairs in the order the reader gives them, or its message with
// the path replaced. When file is given it is read as it stands and markers is ignored.
std::string Marks(const std::vector<zv_fixtures::AiffMarker>& markers, int rate = 22050,
                  const Bytes* file = nullptr) {
  AiffSpec spec = Sixteen();
  spec.markers = markers;
  spec.markersFirst = true;
  TempDir dir;
  const std::string path = dir.WriteFile("speech", AsString(file ? *file : zv_fixtures::BuildAiff(spec)));
  // A pointer that is not null and a count of 99 stand in the outputs beforehand, so a failure
  // that does not clear them shows up. The address is never followed.
  NrvMouthMark* marks = reinterpret_cast<NrvMouthMark*>(&spec);
  size_t count = 99;
  if (NrvReadSpeechMarks(path.c_str(), rate, &marks, &count) != 0) {
    std::string error = SDL_GetError();
    const size_t at = error.find(path);
    if (at != std::string::npos) error.replace(at, path.size(), "PATH");
    if (marks != nullptr || count != 0) error += " (outputs left set)";
    return error;
  }
  std::string out;
  for (size_t i = 0; i < count; ++i) out += std::to_string(marks[i].nTime) + ":" + std::to_string(marks[i].nShape) + " ";
  SDL_free(marks);
  return out;
}

// A name's first shape comes 5 ticks after its marker, the others 5 apart, then -1 closes the
// mouth. In "This" the Th is one shape, so four letters give three shapes. Frame 441 is 1.2 ticks,
// cut to 1, hence 6.
TEST(MouthMarks, LettersSpellShapes) {
  // 22,050 frames are one second: 60 ticks.
  EXPECT_EQ(Marks({{22050, "This"}}), "65:9 70:0 75:7 80:-1 ");
  // The h has no shape of its own and repeats the one before it, here the 2 of the O.
  EXPECT_EQ(Marks({{0, "Oh"}}), "5:2 10:2 15:-1 ");
  // Both ch pairs count as one letter, giving shape 4 at 5 and at 20.
  EXPECT_EQ(Marks({{0, "church"}}), "5:4 10:3 15:1 20:4 25:-1 ");
  EXPECT_EQ(Marks({{0, "h!"}}), "5:-1 10:-1 15:-1 ") << "at the start the mouth is closed";
  // An empty name still gives the closing mark, whereas a file without markers gives none.
  EXPECT_EQ(Marks({{0, ""}}), "5:-1 ");
  // The shape carries over to the next marker.
  EXPECT_EQ(Marks({{0, "m"}, {441, "h"}}), "5:6 10:-1 6:6 11:-1 ");
  EXPECT_EQ(Marks({}), "");
  // Late markers: the time is worked out in 64 bits.
  EXPECT_EQ(Marks({{0xFFFFFFF0u, "a"}}), "11686990:0 11686995:-1 ");
}

TEST(MouthMarks, FaultsAndEmptyFiles) {
  // The rate divides the marker's frame position, so 0 is refused with a message of its own.
  EXPECT_EQ(Marks({{0, "a"}}, 0), "Invalid NRV speech rate 0 for mouth markers: PATH");
  // The form's size of 4 covers just the type AIFF. Read refuses such a form, but here it only
  // means that there are no markers.
  const Bytes header = {'F', 'O', 'R', 'M', 0, 0, 0, 4, 'A', 'I', 'F', 'F'};
  EXPECT_EQ(Marks({}, 22050, &header), "") << "a file of 12 bytes has no markers";
  const Bytes noForm = zv_fixtures::WithByte(header, 0, 'f');
  EXPECT_EQ(Marks({}, 22050, &noForm), "Malformed NRV AIFF mouth markers: PATH");
  AiffSpec spec = Sixteen();
  spec.markers = {{0, "ab"}};
  spec.markersFirst = true;
  // The chunk's size is at 16, the marker count at 20 and the name's length at 28. A count of 2
  // looks for a marker beyond the 12 data bytes, and a count of 0 leaves 10 of them unread.
  const Bytes good = zv_fixtures::BuildAiff(spec);  // MARK at 12: count, id, position, "ab" and a pad
  const std::vector<std::pair<const char*, Bytes>> bad = {
      {"a MARK of 1 byte", zv_fixtures::WithBe32(good, 16, 1)},
      {"a MARK past the file", zv_fixtures::WithBe32(good, 16, 5000)},
      {"a marker past the chunk", zv_fixtures::WithBe16(good, 20, 2)},
      {"a name past the chunk", zv_fixtures::WithByte(good, 28, 9)},
      {"bytes after the last marker", zv_fixtures::WithBe16(good, 20, 0)},
  };
  for (const auto& [what, file] : bad) EXPECT_EQ(Marks({}, 22050, &file), "Malformed NRV AIFF mouth markers: PATH") << what;
}

}  // namespace
