// Stream files written by the tests and read back: the tables' checks, the choice of the next
// chunk (branch ties, the end mark, trigger calls and their 32 return entries), forced triggers,
// embedded files with stored and LZO1X blocks, the fill of the ring and the music's play-out on
// a device whose buffers the test takes by a clock of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fixtures/packet_builder.h"
#include "fixtures/stream_data.h"
#include "fixtures/temp_dir.h"
#include "uq/Src/Streamer/uq_stream_file.h"
#include "uq/Src/Streamer/uq_streamer.h"
#include "uq/src/sound/uq_file.h"
#include "uq/win95/dsp/uq_dsp.h"

namespace {

using zv_fixtures::Bytes;
using zv_fixtures::StreamChunkSpec;
using zv_fixtures::StreamSpec;

// Reads the file's tables: an empty text, or why it was refused.
std::string Read(const Bytes& file, UqStreamTables* tables) {
  zv_fixtures::TempDir dir;
  const std::string path = dir.WriteFile("test.str", zv_fixtures::AsString(file));
  UqFile* open = uq_file_open(path.c_str(), kUqFileRead);
  EXPECT_NE(open, nullptr);
  const std::string result = uq_stream_read_tables(open, path.c_str(), tables);
  uq_file_close(open);
  return result;
}

StreamChunkSpec Chunk(std::vector<std::pair<uint8_t, uint32_t>> triggers = {},
                      std::vector<std::pair<uint8_t, uint32_t>> branches = {}) {
  return {zv_fixtures::ToneAudio(1000, 16), std::move(triggers), std::move(branches)};
}

// The chooser from chunk, with the intensity and a pending tag: the next chunk.
struct Choice {
  uint32_t next;
  bool end;
  uint8_t pendingAfter;
};
Choice Choose(const UqStreamTables& t, UqStreamCursor* cursor, uint32_t chunk, uint8_t intensity,
              uint8_t pending = kUqNoTrigger) {
  cursor->nCurrentChunk = static_cast<int32_t>(chunk);
  std::atomic<uint8_t> tag{pending};
  bool end = false;
  const uint32_t next = uq_stream_choose_next(t, cursor, intensity, &tag, &end);
  return {next, end, tag.load()};
}

TEST(StreamFile, DamagedTablesAndFormatsAreRefusedWithTheirReason) {
  StreamSpec spec;
  spec.chunks = {Chunk({{3, 1}}, {{50, 1}}), Chunk()};
  const Bytes good = zv_fixtures::BuildStreamFile(spec);
  UqStreamTables tables;
  ASSERT_EQ(Read(good, &tables), "");
  ASSERT_EQ(tables.aChunks.size(), 2u);
  EXPECT_EQ(tables.aChunks[0].dwStart, 104u);
  EXPECT_EQ(tables.aChunks[0].dwEnd, 104u + 32u);
  EXPECT_EQ(tables.stHeader.dwRingBytes, 128u);

  const uint32_t chunkTable = tables.stHeader.dwChunkOffset;
  const auto field = [&](size_t offset, uint32_t value) { return zv_fixtures::WithLe32(good, offset, value); };
  const auto byte = [&](size_t offset, uint8_t value) {
    Bytes file = good;
    file[offset] = value;
    return file;
  };
  Bytes shortFile(good.begin(), good.begin() + 100);
  Bytes cut(good.begin(), good.end() - 1);
  struct Case {
    const char* what;
    Bytes file;
    const char* reason;
  };
  const Case cases[] = {
      {"a wrong magic", byte(3, 'X'), "Invalid stream ID"},
      {"version 2", field(4, 2), "Invalid stream version"},
      {"a file shorter than its header", shortFile, "it is shorter than a stream header"},
      {"three channels", byte(8, 3), "3 channels are not supported"},
      {"12 bits", byte(9, 12), "12 bits per sample are not supported"},
      {"rate 0", zv_fixtures::WithLe32(byte(10, 0), 8, 0x00001001), "the sample rate is 0"},
      {"a ring of half a frame", field(12, 129), "a ring buffer of 129 bytes is not a whole number of frames up to 64 MiB"},
      {"an empty ring", field(12, 0), "a ring buffer of 0 bytes is not a whole number of frames up to 64 MiB"},
      {"a ring of 128 MiB", field(12, 128u << 20), "a ring buffer of 134217728 bytes is not a whole number of frames up to 64 MiB"},
      {"file buffers of 128 MiB", field(44, 128u << 20), "file-data buffers of 134217728 bytes are larger than 64 MiB"},
      {"a chunk table past the end", field(20, static_cast<uint32_t>(good.size())), "the audio chunk table runs past the end of the file"},
      // 0x0AAAAAAB x 24 is 8 in 32 bits.
      {"a chunk count that overflows", field(24, 0x0AAAAAAB), "the audio chunk table runs past the end of the file"},
      {"the last table, the triggers, cut short", cut, "the trigger table runs past the end of the file"},
      {"a chunk ending before it starts", field(chunkTable + 4, 100), "the audio of chunk 0 lies outside the file"},
      {"a chunk past the file", field(chunkTable + 4, static_cast<uint32_t>(good.size()) + 1), "the audio of chunk 0 lies outside the file"},
      {"triggers past their table", field(chunkTable + 12, 1), "the triggers of chunk 0 lie outside the trigger table"},
      {"branches past their table", field(chunkTable + 16, 2), "the branches of chunk 0 lie outside the branch table"},
      {"a trigger to a chunk not there", field(tables.stHeader.dwTriggerOffset + 1, 2), "a trigger of chunk 0 leads to chunk 2 of 2"},
      {"a branch to a chunk not there", field(tables.stHeader.dwBranchOffset + 1, 7), "a branch of chunk 0 leads to chunk 7 of 2"},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.file, &tables), c.reason) << c.what;
  // The end mark and the return carry no target of their own.
  spec.chunks = {Chunk({{kUqTriggerEnd, 99}, {kUqTriggerReturn, 99}})};
  EXPECT_EQ(Read(zv_fixtures::BuildStreamFile(spec), &tables), "");
}

TEST(StreamFile, TheNearestBranchWinsAndTheFirstOfEquals) {
  StreamSpec spec;
  spec.chunks = {Chunk({}, {{10, 1}, {40, 2}, {40, 3}}), Chunk(), Chunk(), Chunk()};
  UqStreamTables t;
  ASSERT_EQ(Read(zv_fixtures::BuildStreamFile(spec), &t), "");
  UqStreamCursor cursor;
  uq_stream_rewind(&cursor);
  struct Case {
    uint8_t intensity;
    uint32_t next;
  };
  const Case cases[] = {{40, 2}, {25, 1}, {100, 2}, {0, 1}, {26, 2}};
  for (const Case& c : cases) EXPECT_EQ(Choose(t, &cursor, 0, c.intensity).next, c.next) << int{c.intensity};
  // Without branches or a decision the next chunk follows in table order, and 0 comes instead
  // of the last chunk.
  EXPECT_EQ(Choose(t, &cursor, 1, 0).next, 2u);
  EXPECT_EQ(Choose(t, &cursor, 2, 0).next, 0u);
}

TEST(StreamFile, TheEndMarkLetsAPendingTriggerStillDecide) {
  StreamSpec spec;
  spec.chunks = {Chunk({{kUqTriggerEnd, 0}, {5, 3}}), Chunk(), Chunk(), Chunk({{kUqTriggerReturn, 0}}), Chunk()};
  UqStreamTables t;
  ASSERT_EQ(Read(zv_fixtures::BuildStreamFile(spec), &t), "");
  UqStreamCursor cursor;
  uq_stream_rewind(&cursor);
  Choice c = Choose(t, &cursor, 0, 0, 5);
  EXPECT_TRUE(c.end);
  EXPECT_EQ(c.next, 3u) << "the trigger is taken too";
  EXPECT_EQ(c.pendingAfter, kUqNoTrigger);
  c = Choose(t, &cursor, 3, 0);
  EXPECT_FALSE(c.end);
  EXPECT_EQ(c.next, 0u) << "the return goes back to the interrupted chunk";
  c = Choose(t, &cursor, 0, 0, 6);
  EXPECT_TRUE(c.end);
  EXPECT_EQ(c.next, 1u) << "no match: the chunk that follows";
  EXPECT_EQ(c.pendingAfter, 6) << "a tag that matched nothing stays pending";
}

TEST(StreamFile, ThirtyThreeNestedCallsOverwriteTheOldestReturnEntry) {
  StreamSpec spec;
  for (uint32_t k = 0; k < 33; ++k) spec.chunks.push_back(Chunk({{7, k + 1}}));
  spec.chunks.push_back(Chunk({{kUqTriggerReturn, 0}}));
  spec.chunks.push_back(Chunk());
  UqStreamTables t;
  ASSERT_EQ(Read(zv_fixtures::BuildStreamFile(spec), &t), "");
  UqStreamCursor cursor;
  uq_stream_rewind(&cursor);
  for (uint32_t k = 0; k < 33; ++k) ASSERT_EQ(Choose(t, &cursor, k, 0, 7).next, k + 1);
  std::vector<uint32_t> returns;
  for (int i = 0; i < 33; ++i) returns.push_back(Choose(t, &cursor, 33, 0).next);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(returns[i], 32u - i) << "return " << i;
  EXPECT_EQ(returns[32], 32u) << "the 33rd call took the first entry's place";
}

TEST(StreamFile, AForcedTriggerSearchesOnePassFromTheCurrentChunk) {
  StreamSpec spec;
  spec.chunks = {Chunk(), Chunk({{9, 0}}), Chunk({{4, 3}}), Chunk(), Chunk({{8, 1}})};
  UqStreamTables t;
  ASSERT_EQ(Read(zv_fixtures::BuildStreamFile(spec), &t), "");
  UqStreamCursor cursor;
  uq_stream_rewind(&cursor);
  cursor.nCurrentChunk = 3;
  EXPECT_TRUE(uq_stream_force_trigger(t, &cursor, 4)) << "3, then 0 (not the last), 1, 2";
  EXPECT_EQ(cursor.nCurrentChunk, 3);
  EXPECT_EQ(cursor.adwCallStack[0], 3u);
  EXPECT_EQ(cursor.dwCallIndex, 1u);
  EXPECT_FALSE(uq_stream_force_trigger(t, &cursor, 8)) << "only the last chunk carries tag 8";
  EXPECT_FALSE(uq_stream_force_trigger(t, &cursor, 12));
  EXPECT_EQ(cursor.nCurrentChunk, 3) << "no match changes nothing";
  EXPECT_EQ(cursor.dwCallIndex, 1u);
}

TEST(StreamFile, EmbeddedFilesReadThroughStoredAndLzoBlocks) {
  Bytes pattern;
  for (int i = 0; i < 3000; ++i) pattern.push_back(static_cast<uint8_t>(i % 7 + (i / 100)));
  StreamSpec spec;
  spec.chunks = {Chunk()};
  spec.files = {{{zv_fixtures::AsBytes("stored "), false, false}, {pattern, true, false}},
                {{pattern, true, false}, {pattern, true, true}, {zv_fixtures::AsBytes("after"), false, false}}};
  zv_fixtures::TempDir dir;
  const std::string path = dir.WriteFile("embedded.str", zv_fixtures::AsString(zv_fixtures::BuildStreamFile(spec)));
  UqFile* file = uq_file_open(path.c_str(), kUqFileRead);
  UqStreamTables t;
  ASSERT_EQ(uq_stream_read_tables(file, path.c_str(), &t), "");
  ASSERT_EQ(t.aBlocks.size(), 5u);
  EXPECT_LT(t.aBlocks[1].nStoredBytes, 0) << "stored compressed";
  std::vector<uint8_t> stored(t.stHeader.dwFileBufferBytes);
  std::vector<uint8_t> block(t.stHeader.dwFileBufferBytes);
  const auto read = [&](uint32_t index, uint64_t offset, size_t bytes, Bytes* out) {
    out->assign(bytes, 0);
    return uq_stream_read_embedded(file, t, index, offset, out->data(), bytes, stored.data(), block.data());
  };

  Bytes out;
  EXPECT_EQ(read(0, 0, 4000, &out), 3007);
  Bytes whole = zv_fixtures::AsBytes("stored ");
  whole.insert(whole.end(), pattern.begin(), pattern.end());
  out.resize(3007);
  EXPECT_EQ(out, whole);
  EXPECT_EQ(read(0, 5, 10, &out), 10) << "across the two blocks";
  EXPECT_EQ(out, Bytes(whole.begin() + 5, whole.begin() + 15));
  EXPECT_EQ(read(2, 0, 10, &out), -1) << "no third file";

  // The damaged block ends its file cleanly, with one line saying why.
  testing::internal::CaptureStderr();
  EXPECT_EQ(read(1, 0, 10000, &out), 3000);
  const std::string error = testing::internal::GetCapturedStderr();
  EXPECT_EQ(error.rfind("LZO stream decode failed (", 0), 0u) << error;
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
  uq_file_close(file);
}

}  // namespace

namespace {

// Mended: a chunk as large as the ring never fit, so the music stalled at it for good, and a
// cycle of empty chunks spun in the fill with the streamer's lock held.
TEST(StreamFill, ChunksThatCannotPlayAreSkippedAndAnEmptyCycleEndsTheMusic) {
  uq_dsp_reset();
  StreamSpec spec;
  spec.chunks = {{zv_fixtures::ToneAudio(100, 50), {}, {}}, {zv_fixtures::ToneAudio(200, 200), {}, {}},
                 {zv_fixtures::ToneAudio(300, 50), {}, {}}, {{}, {}, {}}};
  spec.chunks[2].branches = {{0, 0}};
  spec.ringBytes = 400;  // chunk 1 fills it exactly
  zv_fixtures::TempDir dir;
  const std::string path = dir.WriteFile("fill.str", zv_fixtures::AsString(zv_fixtures::BuildStreamFile(spec)));
  UqFile* file = uq_file_open(path.c_str(), kUqFileRead);
  UqStreamTables t;
  ASSERT_EQ(uq_stream_read_tables(file, path.c_str(), &t), "");
  ASSERT_EQ(uq_dsps_alloc(0, 400, 22050, 16, 1), 0);
  UqStreamCursor cursor;
  uq_stream_rewind(&cursor);
  std::atomic<uint8_t> pending{kUqNoTrigger};
  // 0 (100 bytes), 1 skipped, 2 (100), 0 (100), 1 skipped, and 2 no longer fits in 100 free.
  EXPECT_FALSE(uq_stream_fill(file, t, &cursor, 0, 400, 0, &pending));
  EXPECT_EQ(cursor.nCurrentChunk, 2);
  EXPECT_EQ(g_aUqDspStreams[0].dwWriteOffset, 300u);
  EXPECT_EQ(g_aUqDspStreams[0].nQueued, 300);
  int16_t third;
  std::memcpy(&third, g_aUqDspStreams[0].pRing + 100, 2);
  EXPECT_EQ(third, 300) << "chunk 2 right after chunk 0";
  uq_dsps_free(0);
  uq_file_close(file);

  // Chunks 0 and 1 without audio lead to each other for ever.
  spec.chunks = {{{}, {}, {}}, {{}, {}, {}}, {zv_fixtures::ToneAudio(300, 50), {}, {}}};
  spec.ringBytes = 400;
  const std::string empty = dir.WriteFile("empty.str", zv_fixtures::AsString(zv_fixtures::BuildStreamFile(spec)));
  file = uq_file_open(empty.c_str(), kUqFileRead);
  ASSERT_EQ(uq_stream_read_tables(file, empty.c_str(), &t), "");
  ASSERT_EQ(uq_dsps_alloc(0, 400, 22050, 16, 1), 0);
  uq_stream_rewind(&cursor);
  EXPECT_TRUE(uq_stream_fill(file, t, &cursor, 0, 400, 0, &pending)) << "the music has ended";
  EXPECT_EQ(g_aUqDspStreams[0].nQueued, 0);
  uq_dsps_free(0);
  uq_file_close(file);
  uq_dsp_reset();
}

// An open stream file and its tables, with stream 0 of a thread-less mixer at its format.
class RingFill : public ::testing::Test {
 protected:
  void Open(const StreamSpec& spec) {
    uq_dsp_reset();
    const std::string path = dir_.WriteFile("fill.str", zv_fixtures::AsString(zv_fixtures::BuildStreamFile(spec)));
    file_ = uq_file_open(path.c_str(), kUqFileRead);
    ASSERT_EQ(uq_stream_read_tables(file_, path.c_str(), &tables_), "");
    ASSERT_EQ(uq_dsps_alloc(0, spec.ringBytes, 22050, 16, 1), 0);
    uq_dsps_prepare(0);
    uq_stream_rewind(&cursor_);
  }
  bool Fill() { return uq_stream_fill(file_, tables_, &cursor_, 0, tables_.stHeader.dwRingBytes, 0, &pending_); }
  int16_t RingSample(uint32_t offset) const {
    int16_t sample;
    std::memcpy(&sample, g_aUqDspStreams[0].pRing + offset, 2);
    return sample;
  }
  void TearDown() override {
    if (file_ != nullptr) uq_file_close(file_);
    file_ = nullptr;
    uq_dsp_reset();
  }

  zv_fixtures::TempDir dir_;
  UqFile* file_ = nullptr;
  UqStreamTables tables_;
  UqStreamCursor cursor_;
  std::atomic<uint8_t> pending_{kUqNoTrigger};
};

StreamChunkSpec Tone(int16_t amplitude, uint32_t frames, std::vector<std::pair<uint8_t, uint32_t>> triggers = {}) {
  return {zv_fixtures::ToneAudio(amplitude, frames), std::move(triggers), {}};
}

TEST_F(RingFill, TheChunksChosenAfterTheEndMarkAreQueuedWhileTheyFit) {
  // Chunk 0 ends the music and, with 5 pending, goes on to chunk 2, which is followed by 0
  // again; of 100 bytes each in a ring of 350, 0, 2 and 0 fit, and 1 is where it stopped.
  StreamSpec spec;
  spec.chunks = {Tone(100, 50, {{kUqTriggerEnd, 0}, {5, 2}}), Tone(200, 50), Tone(300, 50), Tone(400, 50)};
  spec.ringBytes = 350;
  Open(spec);
  pending_ = 5;
  EXPECT_TRUE(Fill()) << "the end mark was queued";
  EXPECT_EQ(g_aUqDspStreams[0].nQueued, 300);
  EXPECT_EQ(RingSample(0), 100);
  EXPECT_EQ(RingSample(100), 300) << "the trigger's chunk after the end mark";
  EXPECT_EQ(RingSample(200), 100);
  EXPECT_EQ(cursor_.nCurrentChunk, 1);
  EXPECT_EQ(pending_.load(), kUqNoTrigger);
}

// A device that takes a buffer of 1,470 frames every fifteenth of a second from the stream, its
// first one `phase` milliseconds after the play-out begins; the play-out's sleeps move its clock.
struct VirtualDevice {
  uint64_t now = 0;   // frames x 1000
  uint64_t next = 0;  // when the next buffer is taken, frames x 1000
  int buffers = 0;
  std::vector<int16_t> heard;  // the left channel of every buffer taken
};
VirtualDevice* pDevice = nullptr;

void TakeBuffer(VirtualDevice* device) {
  std::vector<int16_t> buffer(2 * 1470);
  uq_dspv_mix(reinterpret_cast<uint8_t*>(buffer.data()), static_cast<int>(buffer.size() * 2));
  for (size_t i = 0; i < buffer.size(); i += 2) device->heard.push_back(buffer[i]);
}

void DeviceSleep(uint32_t milliseconds) {
  pDevice->now += uint64_t{milliseconds} * 22050;
  while (pDevice->next <= pDevice->now) {
    TakeBuffer(pDevice);
    ++pDevice->buffers;
    pDevice->next += 1470 * 1000;
  }
}

// The runs of the heard tones: amplitude 2,000 k is heard as about 1,000 k (the stream's gain).
std::vector<std::pair<int, int>> Runs(const std::vector<int16_t>& samples) {
  std::vector<std::pair<int, int>> runs;
  for (int16_t s : samples) {
    const int tone = (std::abs(s) + 500) / 1000;
    if (!runs.empty() && runs.back().first == tone) {
      ++runs.back().second;
    } else {
      runs.push_back({tone, 1});
    }
  }
  return runs;
}

TEST_F(RingFill, TheMusicPlaysToItsLastFrameAndStopsBeforeTheRingsOldAudio) {
  // Chunk 0 (3,000 frames of tone 1), then chunk 1 (4,000 frames of tone 2) with the end mark
  // (the last chunk, 2, is never reached), mono 16-bit in a ring of 10,000 bytes: chunk 1 fits once two buffers have taken 2,940 frames,
  // and wraps to the ring's start; the free part then still holds chunk 0's audio. The 4,060
  // frames left need three buffers, the third taking the last 1,120 and 350 frames after them.
  // The queued time is 184 ms: a third buffer comes within it only when the first comes within
  // 50 ms, so the later phases lost the end of the music.
  for (const uint64_t phase : {0, 25, 50, 51, 60, 66}) {
    StreamSpec spec;
    spec.chunks = {Tone(2000, 3000), Tone(4000, 4000, {{kUqTriggerEnd, 0}}), Tone(6000, 10)};
    spec.ringBytes = 10000;
    Open(spec);
    ASSERT_FALSE(Fill());
    uq_dsps_play(0);
    VirtualDevice device;
    TakeBuffer(&device);
    TakeBuffer(&device);
    ASSERT_TRUE(Fill());
    ASSERT_EQ(g_aUqDspStreams[0].dwWriteOffset, 4000u) << "chunk 1 wrapped";
    device.next = phase * 22050;
    pDevice = &device;
    uq_stream_play_out(0, 10000, 44100, DeviceSleep);
    pDevice = nullptr;

    std::vector<std::pair<int, int>> runs = Runs(device.heard);
    if (!runs.empty() && runs.back().first == 0) runs.pop_back();
    const std::vector<std::pair<int, int>> expected = {{1, 3000}, {2, 4000}};
    EXPECT_EQ(runs, expected) << "first buffer after " << phase << " ms: the whole music, then only silence";
    EXPECT_EQ(device.buffers, 3) << "first buffer after " << phase << " ms: stopped before the next one";
    TearDown();
  }
}

}  // namespace
