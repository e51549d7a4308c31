// Fuzz target of the stream file reader: the input is written as "MISSION.STR" (so that the data
// patches look at its chunk table too) and read; an accepted stream's chooser then walks a few
// hundred chunks under changing intensities and pending tags, forced triggers search it, the
// chunks' audio is read where the streamer reads it, and every embedded file is read through its
// stored and LZO1X blocks.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "fuzz/fuzz_files.h"
#include "uq/Src/Streamer/uq_stream_file.h"
#include "uq/src/sound/uq_file.h"

namespace {

constexpr const char* kName = "MISSION.STR";

void Walk(const UqStreamTables& t) {
  UqStreamCursor cursor;
  uq_stream_rewind(&cursor);
  std::atomic<uint8_t> pending{kUqNoTrigger};
  for (uint32_t step = 0; step < 300; ++step) {
    if (step % 7 == 0) pending.store(static_cast<uint8_t>(step % 66));
    bool end = false;
    const uint32_t next =
        uq_stream_choose_next(t, &cursor, static_cast<uint8_t>(step * 13 % 101), &pending, &end);
    if (next >= t.aChunks.size() || cursor.nCurrentChunk != static_cast<int32_t>(next)) std::abort();
    if (step % 50 == 0) uq_stream_force_trigger(t, &cursor, static_cast<int32_t>(step % 70));
    if (cursor.nCurrentChunk < 0 || static_cast<size_t>(cursor.nCurrentChunk) >= t.aChunks.size()) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool entered = (zv_fixtures::EnterFuzzFolder("stream_file_fuzz"), true);
  (void)entered;
  zv_fixtures::WriteFuzzInput(kName, data, size);
  UqFile* file = uq_file_open(kName, kUqFileRead);
  if (file == nullptr) std::abort();
  UqStreamTables tables;
  if (uq_stream_read_tables(file, kName, &tables).empty()) {
    if (!tables.aChunks.empty()) Walk(tables);
    std::vector<uint8_t> audio;
    for (const UqStreamChunk& chunk : tables.aChunks) {
      audio.resize(chunk.dwEnd - chunk.dwStart);
      if (uq_file_seek(file, chunk.dwStart) != 0 || uq_file_read(file, audio.data(), audio.size()) != audio.size()) {
        std::abort();  // the checks promised the chunk lies inside the file
      }
    }
    const uint32_t bufferBytes = tables.stHeader.dwFileBufferBytes;
    std::unique_ptr<uint8_t[]> stored(new uint8_t[bufferBytes + 1]);
    std::unique_ptr<uint8_t[]> block(new uint8_t[bufferBytes + 1]);
    std::vector<uint8_t> out(1 << 16);
    for (uint32_t f = 0; f < tables.aFiles.size() && f < 16; ++f) {
      const int64_t first = uq_stream_read_embedded(file, tables, f, 0, out.data(), out.size(),
                                                    stored.get(), block.get());
      if (first < 0 || first > static_cast<int64_t>(out.size())) std::abort();
      uq_stream_read_embedded(file, tables, f, 100, out.data(), 50, stored.get(), block.get());
    }
  }
  uq_file_close(file);
  return 0;
}
