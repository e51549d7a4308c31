// Fuzz target of the remake's simulator score file: the input read as the table, filled,
// sorted, given a new score and written again; every entry must stay named within its field
// with a score below 2^31, and the written table must read back as it is.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "remake/rooms/nrv_scores.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NrvScoreEntry table[kNrvScoreEntries];
  NrvDecodeScores(data, size, table);
  NrvFillDefaultScores(table, size > 0 ? (data[0] | 1u) : 1u);
  NrvSortScores(table);
  NrvInsertScore(table, size > 1 ? data[1] * 1000u : 0u, "FUZZER");
  for (int k = 0; k < kNrvScoreEntries; ++k) {
    if (std::memchr(table[k].name, 0, kNrvScoreNameBytes) == nullptr || table[k].score > 0x7FFFFFFFu) std::abort();
    if (k > 0 && table[k].score > table[k - 1].score) std::abort();
  }
  uint8_t bytes[kNrvScoreFileBytes];
  NrvEncodeScores(table, bytes);
  NrvScoreEntry again[kNrvScoreEntries];
  NrvDecodeScores(bytes, sizeof bytes, again);
  for (int k = 0; k < kNrvScoreEntries; ++k) {
    if (std::strcmp(again[k].name, table[k].name) != 0 || again[k].score != table[k].score) std::abort();
  }
  return 0;
}
