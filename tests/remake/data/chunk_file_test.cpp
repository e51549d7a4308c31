// The "CMF1" chunk files and the chunk run-length code.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/nrv_chunk_data.h"
#include "fixtures/nrv_mac_data.h"
#include "fixtures/temp_dir.h"
#include "remake/data/nrv_chunk_file.h"

namespace {

using zv_fixtures::AsBytes;
using zv_fixtures::AsString;
using zv_fixtures::Bytes;
using zv_fixtures::CmfChunk;
using zv_fixtures::TempDir;

// Bytes that mix repeats with odd ones out: six equal bytes, then one in every seventh place with
// a value of its own. From 301 on they go 46, 1, 1, 1, 1, 1, 1, 53, since 1 + 301 is cut to a
// byte.
Bytes Runs() {
  Bytes runs;
  for (int i = 0; i < 3000; ++i) runs.push_back(static_cast<uint8_t>(i / 300 + (i % 7 == 0 ? i : 0)));
  return runs;
}

// Gives the chunk's bytes as text, or the error, so one comparison covers both. NrvCMGetChunk
// allocates the buffer and the caller frees it. The size is passed along because the bytes may
// contain zeros.
std::string Chunk(const NrvCMFile& file, const char* type, uint32_t id) {
  NrvCMChunk chunk{};
  if (NrvCMGetChunk(&file, type, id, &chunk) != 0) return std::string("error: ") + SDL_GetError();
  std::string text(reinterpret_cast<char*>(chunk.pBytes), chunk.nSize);
  SDL_free(chunk.pBytes);
  return text;
}

// nEntries starts at 7 so that a failed open can be seen to clear the record. The temporary path
// differs from run to run and is replaced with PATH before comparing.
std::string OpenError(const TempDir& dir, const Bytes& image) {
  const std::string path = dir.WriteFile("case.cmf", AsString(image));
  NrvCMFile file{};
  file.nEntries = 7;
  if (NrvCMOpen(path.c_str(), &file) == 0) {
    NrvCMClose(&file);
    return "opened";
  }
  if (file.pImage != nullptr || file.pEntries != nullptr || file.nEntries != 0 || file.nSize != 0) {
    return "record not cleared";
  }
  std::string error = SDL_GetError();
  const size_t at = error.find(path);
  if (at != std::string::npos) error.replace(at, path.size(), "PATH");
  return error;
}

TEST(ChunkFile, StoredAndCodedChunksComeBackWhole) {
  TempDir dir;
  const Bytes image = zv_fixtures::BuildCmf({{"MOD0", 1, AsBytes("header")},
                                            {"MOD0", 2, Runs(), true},
                                            {"CMP0", 2, AsBytes("campaign"), true},
                                            {"MOD0", 2, AsBytes("second of the same id")},
                                            {"EMPT", 9, {}}});
  // The same container is opened bare and inside a MacBinary wrapper, and the lookups must give
  // the same results for both.
  for (const std::string& path : {dir.WriteFile("Data.CMF", AsString(image)),
                                  dir.WriteFile("mac.CMF", AsString(zv_fixtures::BuildMacBinary("Data.CMF", image, {})))}) {
    NrvCMFile file{};
    ASSERT_EQ(NrvCMOpen(path.c_str(), &file), 0) << SDL_GetError();
    EXPECT_EQ(file.nEntries, 5u);
    EXPECT_EQ(Chunk(file, "MOD0", 1), "header");
    EXPECT_EQ(Chunk(file, "MOD0", 2), AsString(Runs())) << "the first in file order wins";
    EXPECT_EQ(Chunk(file, "CMP0", 2), "campaign");
    EXPECT_EQ(Chunk(file, "MOD0", 3), "error: CMF chunk MOD0/3 not found");
    EXPECT_EQ(Chunk(file, "MOD1", 1), "error: CMF chunk MOD1/1 not found");
    NrvCMChunk empty{};
    ASSERT_EQ(NrvCMGetChunk(&file, "EMPT", 9, &empty), 0);
    EXPECT_NE(empty.pBytes, nullptr) << "a stored chunk of size 0 still gets an allocation";
    EXPECT_EQ(empty.nSize, 0u);
    SDL_free(empty.pBytes);
    EXPECT_EQ(file.pEntries[1].nFlags, kNrvChunkRleFlag);
    NrvCMClose(&file);
    // A second close finds a cleared record and has to do nothing.
    NrvCMClose(&file);
    EXPECT_EQ(file.pImage, nullptr);
  }
}

TEST(ChunkFile, ANoGroupFileOpensEmpty) {
  TempDir dir;
  const std::string path = dir.WriteFile("none.cmf", AsString(zv_fixtures::BuildCmf({})));
  NrvCMFile file{};
  ASSERT_EQ(NrvCMOpen(path.c_str(), &file), 0) << SDL_GetError();
  EXPECT_EQ(file.nEntries, 0u);
  EXPECT_EQ(Chunk(file, "CMP0", 2), "error: CMF chunk CMP0/2 not found");
  NrvCMClose(&file);
}

TEST(ChunkFile, EachFaultOfTheContainerHasItsMessage) {
  // One group of one entry: table at 28 of 36 bytes, type table at 8, the group at 40, its entry
  // at 48, the chunk at 64.
  const Bytes good = zv_fixtures::BuildCmf({{"MOD0", 1, AsBytes("12345678")}});
  ASSERT_EQ(good.size(), 72u);
  const auto le = [](Bytes b, size_t at, uint32_t v) { return zv_fixtures::WithLe32(std::move(b), at, v); };
  // The table must lie between the 28-byte header and the end at 72: 28 + 45 = 73 is one too many.
  // Inside the table, 24 bytes remain after the group count, room for three 8-byte groups but not
  // four. Two groups pass that count, yet the first one's 16-byte entry uses up the rest, so the
  // second has nowhere to start. A chunk of 9 bytes at 64, or of 8 at 65, also ends at 73.
  struct Case {
    const char* what;
    Bytes image;
    const char* error;
  } cases[] = {
      {"27 bytes", Bytes(good.begin(), good.begin() + 27), "Invalid CMF1 header: PATH"},
      {"another magic", zv_fixtures::WithByte(good, 3, '2'), "Invalid CMF1 header: PATH"},
      {"table at 27", le(good, 12, 27), "CMF table is outside the file: PATH"},
      {"table past the end", le(good, 12, 73), "CMF table is outside the file: PATH"},
      {"table of 11 bytes", le(good, 16, 11), "CMF table is outside the file: PATH"},
      {"table running past the end", le(good, 16, 45), "CMF table is outside the file: PATH"},
      {"type table at 7", le(good, 28, 7), "Invalid CMF type table: PATH"},
      {"type table past the table", le(good, 28, 33), "Invalid CMF type table: PATH"},
      {"more groups than the table holds", le(good, 36, 4), "Truncated CMF type table: PATH"},
      {"more entries than the table holds", le(good, 44, 2), "Truncated CMF entries: PATH"},
      {"a second group past the table", le(good, 36, 2), "Truncated CMF group: PATH"},
      {"a chunk past the end", le(good, 56, 9), "CMF chunk MOD0/1 is outside PATH"},
      {"a chunk starting past the end", le(good, 52, 65), "CMF chunk MOD0/1 is outside PATH"},
  };
  TempDir dir;
  // The unchanged file opens, so each failure below comes from its one change.
  EXPECT_EQ(OpenError(dir, good), "opened");
  for (const Case& c : cases) EXPECT_EQ(OpenError(dir, c.image), c.error) << c.what;
  NrvCMFile file{};
  EXPECT_EQ(NrvCMOpen(dir.Join("missing.cmf").c_str(), &file), -1);
}

// Puts bytes that are already coded into a one-chunk file and fetches them through the container.
// The prefix tells a refused file (open:) from a refused chunk (error:).
std::string Coded(const Bytes& stored) {
  TempDir dir;
  CmfChunk chunk{"MOD0", 4, stored, true, true};
  const std::string path = dir.WriteFile("coded.cmf", AsString(zv_fixtures::BuildCmf({chunk})));
  NrvCMFile file{};
  if (NrvCMOpen(path.c_str(), &file) != 0) return std::string("open: ") + SDL_GetError();
  const std::string text = Chunk(file, "MOD0", 4);
  NrvCMClose(&file);
  return text;
}

// The stored form of a coded chunk: the unpacked size in four big-endian bytes, then the code.
// Sized(128, {0xFF, 'a'}) gives 00 00 00 80 FF 61.
Bytes Sized(uint32_t unpacked, const Bytes& code) {
  Bytes stored;
  zv_fixtures::AppendBe32(&stored, unpacked);
  stored.insert(stored.end(), code.begin(), code.end());
  return stored;
}

TEST(ChunkFile, CodedChunkSizes) {
  // Two code bytes make 128: 64 times the code is the most a chunk may claim.
  EXPECT_EQ(Coded(Sized(128, {0xFF, 'a'})), std::string(128, 'a'));
  EXPECT_EQ(Coded(Sized(129, {0xFF, 'a'})), "error: Invalid CMF RLE size: MOD0/4");
  EXPECT_EQ(Coded(Sized(0, {0x80, 'a'})), "error: Invalid CMF RLE size: MOD0/4");
  // One byte above 64 times the 1 MiB of code, which is 67108864.
  EXPECT_EQ(Coded(Sized(67108865, Bytes(1 << 20, 0xFF))), "error: Invalid CMF RLE size: MOD0/4");
  EXPECT_EQ(Coded({0, 0, 1}), "error: Truncated CMF RLE size: MOD0/4");
  // The claim of 3 is within 64 times 2, so the size passes. It is the decoder that finds the code
  // ending after one byte of output, and its message names no chunk.
  EXPECT_EQ(Coded(Sized(3, {0x80, 'a'})), "error: Truncated NRV RLE command");
}

// A command below 0x80 copies that many bytes plus one, and a command from 0x80 up repeats the
// next byte (command - 0x7F) times: 0x01 copies 2 and 0x82 repeats 3. The output has to be filled
// exactly, and the input must end with it.
TEST(ChunkRle, CommandsAndFaults) {
  const Bytes literal128 = [] {
    Bytes b = {0x7F};
    for (int i = 0; i < 128; ++i) b.push_back(static_cast<uint8_t>(i));
    return b;
  }();
  Bytes ascending(128);
  for (int i = 0; i < 128; ++i) ascending[i] = static_cast<uint8_t>(i);
  struct Case {
    const char* what;
    Bytes code;
    size_t size;
    std::string expected;  // the output, or the error
  } cases[] = {
      {"0x80 writes its value once", {0x80, 'v'}, 1, "v"},
      {"0xFF writes it 128 times", {0xFF, 'w'}, 128, std::string(128, 'w')},
      {"0x7F copies 128 bytes", literal128, 128, AsString(ascending)},
      {"a literal then a repeat", {0x01, 'a', 'b', 0x82, 'c'}, 5, "abccc"},
      {"a trailing byte", {0x80, 'v', 0x00}, 1, "error: Trailing bytes in NRV RLE stream"},
      {"input ends early", {0x80, 'v'}, 2, "error: Truncated NRV RLE command"},
      {"a run past the output", {0x81, 'v'}, 1, "error: NRV RLE run exceeds output size"},
      {"a literal past the output", {0x01, 'a', 'b'}, 1, "error: NRV RLE run exceeds output size"},
      {"a repeat without its value", {0x81}, 2, "error: Truncated NRV RLE repeat"},
      {"a literal cut short", {0x02, 'a', 'b'}, 3, "error: Truncated NRV RLE literal"},
      {"nothing to write, nothing read", {}, 0, ""},
  };
  // Runs of every length from 1 to 140 one after the other, and literals among them.
  Bytes mixed;
  // One repeat command reaches 128, so the lengths from 129 to 140 make the encoder split a run.
  for (int n = 1; n <= 140; ++n) {
    mixed.insert(mixed.end(), static_cast<size_t>(n), static_cast<uint8_t>(n));
    mixed.push_back(static_cast<uint8_t>(200 + n % 50));
    mixed.push_back(static_cast<uint8_t>(n % 7));
  }
  const Bytes code = zv_fixtures::EncodeNrvRle(mixed);
  std::vector<uint8_t> decoded(mixed.size() + 1, '#');
  ASSERT_EQ(NrvDecompressRLE(code.data(), code.size(), decoded.data(), mixed.size()), 0) << SDL_GetError();
  EXPECT_EQ(Bytes(decoded.begin(), decoded.end() - 1), mixed);
  EXPECT_EQ(decoded.back(), '#');
  for (const Case& c : cases) {
    // The extra byte lies past the size the decoder is told, so it shows a write beyond the end,
    // on failures as well as successes.
    std::vector<uint8_t> out(c.size + 1, '#');
    const int result = NrvDecompressRLE(c.code.data(), c.code.size(), out.data(), c.size);
    const std::string got = result == 0 ? std::string(out.begin(), out.begin() + static_cast<long>(c.size))
                                        : std::string("error: ") + SDL_GetError();
    EXPECT_EQ(got, c.expected) << c.what;
    EXPECT_EQ(out[c.size], '#') << c.what << ": wrote past the output";
  }
}

}  // namespace
