// The maker's LZW: hand-made code streams for the decoder's rules, round trips through the
// fixtures' encoder, and the in-memory section extractor on sound and damaged images.
#include "port/tarvex_lzw.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fixtures/packet_builder.h"

namespace {

using zv_fixtures::Bytes;
using zv_fixtures::LzwCode;

// Runs code streams through the decoder and whole packet images through the section extractor, and
// checks what each accepts, produces and refuses. Hand-made streams list codes with their bit
// widths, PackLzwCodes packs them, and Decode returns the result flag, the byte count and the
// output together. Code 256 resets the dictionary, 257 ends the stream, and new entries start at
// 258. The decoder succeeds only when the output has exactly the expected length. The extractor
// allocates its result, which the caller releases with std::free.
struct Decoded {
  int ok;
  uint32_t produced;
  Bytes output;
};

Decoded Decode(const Bytes& stream, uint32_t expected) {
  // The spare byte keeps the output pointer non-null when expected is 0, since a null output is
  // refused even for an empty result. It is cut off again below so that the output can be compared
  // with the source data.
  Decoded result{0, 0, Bytes(expected + 1, 0xEE)};
  result.ok = SdlDecompressTarvexLzw(stream.data(), stream.size(), result.output.data(), expected,
                                     &result.produced);
  result.output.resize(expected);
  return result;
}

// Gives the width of the code read while next is the lowest undefined entry: 511 still means 9
// bits, 512 means 10. It stays at 12 when the dictionary is full.
uint32_t WidthFor(uint32_t next) { return next >= 2048 ? 12 : next >= 1024 ? 11 : next >= 512 ? 10 : 9; }

// A reset, count literals (cycling through the byte values), and the rest.
std::vector<LzwCode> LiteralRun(int count) {
  std::vector<LzwCode> codes{{256, 9}};
  uint32_t next = 258;
  for (int i = 0; i < count; ++i) {
    // The decoder widens once the next free code reaches 512, 1,024 and 2,048.
    codes.push_back({static_cast<uint32_t>(i % 256), WidthFor(next)});
    // The first literal after a reset has no predecessor to combine with and defines nothing; each
    // later one defines an entry. After count literals next is therefore 257 + count, for example
    // 512 after 255.
    if (i > 0) ++next;
  }
  return codes;
}

// An end code alone is a valid empty stream, so a reset is required only before data. Asking for
// even one byte makes the same streams fail.
TEST(TarvexLzw, ResetThenEndIsEmpty) {
  const Bytes stream = zv_fixtures::PackLzwCodes({{256, 9}, {257, 9}});
  EXPECT_EQ(Decode(stream, 0).ok, 1);
  EXPECT_EQ(Decode(stream, 1).ok, 0);
  const Bytes endOnly = zv_fixtures::PackLzwCodes({{257, 9}});
  EXPECT_EQ(Decode(endOnly, 0).ok, 1);
  EXPECT_EQ(Decode(endOnly, 3).ok, 0);
}

TEST(TarvexLzw, NextFreeCodeRepeatsTheFirstByte) {
  // After a reset and "A", entry 258 is not defined yet. The decoder must build it from the
  // previous string and that string's first byte, "AA", which gives three bytes in all.
  Decoded d = Decode(zv_fixtures::PackLzwCodes({{256, 9}, {65, 9}, {258, 9}, {257, 9}}), 3);
  EXPECT_EQ(d.ok, 1);
  EXPECT_EQ(d.produced, 3u);
  EXPECT_EQ(zv_fixtures::AsString(d.output), "AAA");
}

TEST(TarvexLzw, MalformedStreamsFail) {
  struct Case {
    const char* name;
    std::vector<LzwCode> codes;
    uint32_t expected;
  };
  // In the second case the next free code is 258, so 259 can never be valid. In the last, 258
  // meant "AB" before the second reset; the expected length of 4 would fit that old meaning, so
  // only the forgotten dictionary makes it fail.
  const Case cases[] = {
      {"no leading reset", {{65, 9}, {257, 9}}, 1},
      {"code one above the next free code", {{256, 9}, {65, 9}, {259, 9}, {257, 9}}, 3},
      {"next free code right after a reset", {{256, 9}, {258, 9}, {257, 9}}, 2},
      {"one byte short", {{256, 9}, {65, 9}, {66, 9}, {257, 9}}, 3},
      {"one byte beyond", {{256, 9}, {65, 9}, {66, 9}, {257, 9}}, 1},
      {"stream ends without the end code", {{256, 9}, {65, 9}}, 1},
      {"a reset in the middle forgets the dictionary", {{256, 9}, {65, 9}, {66, 9}, {256, 9}, {258, 9}, {257, 9}}, 4},
  };
  for (const Case& c : cases) {
    Decoded d = Decode(zv_fixtures::PackLzwCodes(c.codes), c.expected);
    EXPECT_EQ(d.ok, 0) << c.name;
  }
  uint8_t out[4];
  // Starts at a value no call here would produce, so the 0 checked at the end must have been
  // written by a failing call.
  uint32_t produced = 99;
  const Bytes stream = zv_fixtures::PackLzwCodes({{256, 9}, {257, 9}});
  EXPECT_EQ(SdlDecompressTarvexLzw(nullptr, 2, out, 0, &produced), 0);
  EXPECT_EQ(SdlDecompressTarvexLzw(stream.data(), stream.size(), nullptr, 0, &produced), 0);
  EXPECT_EQ(SdlDecompressTarvexLzw(stream.data(), stream.size(), out, 0, nullptr), 0);
  // A truncated first code.
  EXPECT_EQ(SdlDecompressTarvexLzw(stream.data(), 1, out, 0, &produced), 0);
  EXPECT_EQ(produced, 0u);
}

TEST(TarvexLzw, WidthGrowsAt512And1024And2048) {
  struct Case {
    int literals;
    uint32_t nextWidth;  // of the codes that follow the literals
  };
  // 255 literals after a reset bring the next free code to 512: the next code has 10 bits.
  for (Case c : {Case{254, 9}, Case{255, 10}, Case{767, 11}, Case{1791, 12}}) {
    // Every count is tried with the right width and with a wrong one: 10 bits where 9 are due,
    // otherwise one bit too few. Widening too early is caught as well as widening too late.
    for (uint32_t width : {c.nextWidth, c.nextWidth == 9 ? 10u : c.nextWidth - 1}) {
      std::vector<LzwCode> codes = LiteralRun(c.literals);
      codes.push_back({'Q', width});
      // Q defines one more entry, which may widen R.
      const uint32_t after = WidthFor(258 + static_cast<uint32_t>(c.literals));
      codes.push_back({'R', after});
      codes.push_back({257, after});
      Decoded d = Decode(zv_fixtures::PackLzwCodes(codes), static_cast<uint32_t>(c.literals + 2));
      const bool right = width == c.nextWidth;
      // A wrong width shifts all later bits, and the decoder might still return success on the
      // garbled codes. The flag and both letters are therefore judged together against whether the
      // width was right.
      EXPECT_EQ(d.ok == 1 && d.output[c.literals] == 'Q' && d.output[c.literals + 1] == 'R', right)
          << c.literals << " literals, then a code of " << width << " bits";
    }
  }
}

TEST(TarvexLzw, FullDictionaryAcceptsOnlyResetOrEnd) {
  // 3,839 codes after a reset define entries 258 to 4,095.
  std::vector<LzwCode> codes = LiteralRun(3839);
  // Each ending is added to its own copy of the full stream, so the three cases do not affect each
  // other.
  std::vector<LzwCode> ended = codes;
  ended.push_back({257, 12});
  EXPECT_EQ(Decode(zv_fixtures::PackLzwCodes(ended), 3839).ok, 1);
  std::vector<LzwCode> reset = codes;
  // The reset itself is still read with 12 bits; only the codes after it drop back to 9.
  reset.push_back({256, 12});
  reset.push_back({'x', 9});
  reset.push_back({257, 9});
  Decoded d = Decode(zv_fixtures::PackLzwCodes(reset), 3840);
  EXPECT_EQ(d.ok, 1);
  EXPECT_EQ(d.output.back(), 'x');
  std::vector<LzwCode> overfull = codes;
  // A literal is a valid code and 3,840 is the matching length, so the failure comes from the full
  // dictionary alone.
  overfull.push_back({'y', 12});
  overfull.push_back({257, 12});
  EXPECT_EQ(Decode(zv_fixtures::PackLzwCodes(overfull), 3840).ok, 0);
}

// Blocks of 37 bytes take turns: one in three is all 0xFF, the others mix letters with i / 300.
// Byte 0 is 0xFF, byte 37 is 'c' and byte 40 is 0. The ramp wraps after 76,800 bytes when it is
// cut to 8 bits.
Bytes Structured(size_t size) {
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) {
    // Runs, a slow ramp and repeated phrases, like shapes and texts.
    bytes[i] = static_cast<uint8_t>((i / 37) % 3 == 0 ? 0xFF : (i % 97 < 40 ? 'a' + i % 7 : i / 300));
  }
  return bytes;
}

TEST(TarvexLzw, RoundTripsAcrossSizesDataAndResets) {
  struct Case {
    const char* kind;
    size_t size;
    size_t resetEvery;
  };
  const Case cases[] = {
      {"random", 0, 0},        {"random", 1, 0},         {"random", 2, 0},
      {"zeros", 3, 0},         {"random", 255, 0},       {"random", 4097, 0},
      {"random", 70000, 0},    {"structured", 70000, 0}, {"zeros", 200000, 0},
      {"random", 20000, 1},    {"random", 20000, 2},     {"structured", 50000, 300},
      {"structured", 1 << 20, 0},
  };
  for (const Case& c : cases) {
    // The kind is turned into a std::string because comparing two const char pointers would
    // compare addresses and not text.
    Bytes data = std::string(c.kind) == "random" ? zv_fixtures::RandomBytes(c.size, 7)
                 : std::string(c.kind) == "zeros" ? Bytes(c.size, 0)
                                                  : Structured(c.size);
    zv_fixtures::LzwOptions options;
    options.resetEvery = c.resetEvery;
    const Bytes stream = zv_fixtures::EncodeTarvexLzw(data, options);
    Decoded d = Decode(stream, static_cast<uint32_t>(data.size()));
    EXPECT_EQ(d.ok, 1) << c.kind << " " << c.size << " reset " << c.resetEvery;
    EXPECT_EQ(d.produced, data.size()) << c.kind << " " << c.size;
    EXPECT_TRUE(d.output == data) << c.kind << " " << c.size;
  }
}

TEST(TarvexLzw, LargestSectionRoundTripsThroughTheExtractor) {
  // The limit itself is allowed; one byte more is refused in the damaged images below.
  const Bytes data = zv_fixtures::RandomBytes(kPacketSectionLimit, 11);
  const Bytes file = zv_fixtures::BuildPacketFile({zv_fixtures::LzwSection(data)});
  uint8_t* copy = nullptr;
  uint32_t size = 0;
  ASSERT_EQ(SdlExtractTarvexPacketSection(file.data(), file.size(), 0, &copy, &size), 1);
  EXPECT_EQ(size, kPacketSectionLimit);
  EXPECT_TRUE(std::equal(data.begin(), data.end(), copy));
  // The extractor's buffer comes from the C heap, so it is released with free and not delete.
  std::free(copy);
}

TEST(TarvexLzw, ExtractorReadsStoredAndCompressedSections) {
  const Bytes a = zv_fixtures::AsBytes("stored section");
  const Bytes b = zv_fixtures::RandomBytes(5000, 3);
  const Bytes c = zv_fixtures::AsBytes("type two is stored as well");
  const Bytes file = zv_fixtures::BuildPacketFile(
      {zv_fixtures::StoredSection(a), zv_fixtures::LzwSection(b), zv_fixtures::StoredSection(c, 2)});
  const Bytes* expected[] = {&a, &b, &c};
  for (uint32_t i = 0; i < 3; ++i) {
    uint8_t* copy = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(SdlExtractTarvexPacketSection(file.data(), file.size(), i, &copy, &size), 1) << i;
    EXPECT_EQ(Bytes(copy, copy + size), *expected[i]) << i;
    std::free(copy);
  }
  // Both results start with values that are neither null nor 0, to show that a refusal clears
  // them. Index 3 is one past the last of the three sections.
  uint8_t* copy = reinterpret_cast<uint8_t*>(1);
  uint32_t size = 7;
  EXPECT_EQ(SdlExtractTarvexPacketSection(file.data(), file.size(), 3, &copy, &size), 0);
  EXPECT_EQ(copy, nullptr);
  EXPECT_EQ(size, 0u);
}

TEST(TarvexLzw, ExtractorRefusesDamagedImages) {
  const Bytes good = zv_fixtures::BuildPacketFile(
      {zv_fixtures::StoredSection(zv_fixtures::AsBytes("first")),
       zv_fixtures::LzwSection(zv_fixtures::AsBytes("second, compressed"))});
  // The good image is const, so each case patches one 32-bit word in an image of its own.
  auto withLe32 = [&](size_t offset, uint32_t value) {
    return zv_fixtures::WithLe32(good, offset, value);
  };
  struct Case {
    const char* name;
    Bytes image;
    uint32_t index;
  };
  // Offset 8 holds the table entry of the second section, whose low 24 bits are its start. Two
  // bytes are enough because this image is far smaller than 65,536 bytes.
  const uint32_t second = static_cast<uint32_t>(good[8] | good[9] << 8);
  // The table starts at byte 4, so two entries put the first section at 12. An entry of 12 for the
  // second makes the first empty, and 10 makes it end before it starts. A compressed section
  // begins with its unpacked size: "second, compressed" has 18 bytes, so 17 is one short. The last
  // case lowers only the declared size, which ends the last section two bytes early.
  const Case cases[] = {
      {"under 8 bytes", Bytes(good.begin(), good.begin() + 7), 0},
      {"declared size beyond the image", Bytes(good.begin(), good.end() - 1), 0},
      {"first offset below 8", withLe32(4, 4), 0},
      {"first offset not a multiple of 4", withLe32(4, 13), 0},
      {"first offset beyond the declared size", withLe32(4, 0x00FFFFF0), 0},
      {"section ends before it starts", withLe32(8, 10 | 1u << 24), 0},
      {"last section starts past the end", withLe32(8, static_cast<uint32_t>(good.size()) | 1u << 24), 1},
      {"empty section", withLe32(8, 12 | 1u << 24), 0},
      {"unpacked size 0", withLe32(second, 0), 1},
      {"unpacked size above the limit", withLe32(second, kPacketSectionLimit + 1), 1},
      {"unpacked size one short", withLe32(second, 17), 1},
      {"truncated code stream", withLe32(0, static_cast<uint32_t>(good.size()) - 2), 1},
  };
  for (const Case& c : cases) {
    uint8_t* copy = nullptr;
    uint32_t size = 0;
    EXPECT_EQ(SdlExtractTarvexPacketSection(c.image.data(), c.image.size(), c.index, &copy, &size), 0)
        << c.name;
    // A refused section leaves no buffer behind, so this loop has nothing to free.
    EXPECT_EQ(copy, nullptr) << c.name;
  }
}

}  // namespace
