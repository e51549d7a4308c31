// Fuzz target of the German texts of the DOS executable "ZV.EXE": the input's first byte
// chooses the file's length (the German build's, one byte short or long) and whether its head
// is the German build's; the rest is laid over the part of the file that holds the texts, in a
// synthetic executable whose head carries the German build's CRC-32. The texts are counted as
// the launcher counts them and loaded as the start-up loads them, then read again with a table
// of texts whose places lie in that part, and those texts are looked up as the translation hook
// does. The count and the load must agree; every text found must end inside the file within its
// length bound; a lookup gives the text found for it or none, and each text's conversions are
// read to their end.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fixtures/editions_data.h"
#include "fixtures/packet_builder.h"
#include "fuzz/fuzz_files.h"
#include "port/editions/german_text.h"

namespace {

constexpr uint32_t kTextsStart = 81000;  // the part of the file the known texts lie in
constexpr uint32_t kTextsEnd = 92000;

std::vector<uint8_t> sExecutable;

// Texts of this target's table: English texts with and without conversions, and the places of
// their German forms in the part of the file the input covers.
const char* const kEnglish[] = {"%d KILLS", "SHIELDS", "%s HAS %d", "FUEL %5.2f%%", "%*.*ls"};
constexpr int32_t kRecords = 5;

std::vector<SdlExecutableText> Table() {
  std::vector<SdlExecutableText> table;
  for (int32_t i = 0; i < kRecords; ++i) {
    table.push_back({zv_fixtures::Fnv1a64(kEnglish[i]), kTextsStart + 200 * static_cast<uint32_t>(i) + 3, 20});
  }
  std::sort(table.begin(), table.end(), [](const auto& a, const auto& b) { return a.qwHash < b.qwHash; });
  return table;
}

void ReadConversions(const char* text) {
  char signature[kConversionSignatureSize];
  int conversions = 0;
  for (const char* p = NextConversion(text, signature); p != nullptr; p = NextConversion(p, signature)) {
    if (std::memchr(signature, '\0', sizeof signature) == nullptr || ++conversions > 4096) std::abort();
  }
}

void CheckTexts(const uint8_t* image, size_t size, const SdlExecutableText* table, int32_t records,
                const char* const* texts, int32_t count) {
  int32_t found = 0;
  for (int32_t i = 0; i < records; ++i) {
    if (texts[i] == nullptr) continue;
    ++found;
    const auto* text = reinterpret_cast<const uint8_t*>(texts[i]);
    if (text != image + table[i].dwOffset) std::abort();
    const size_t room = std::min<size_t>(table[i].dwLength + 32, size - table[i].dwOffset);
    if (std::memchr(text, '\0', room) == nullptr) std::abort();
    ReadConversions(texts[i]);
  }
  if (found != count) std::abort();
}

// Writes the input's bytes over the part of the texts and the mode's changes into the file,
// which holds the executable from the start: only what the inputs change is written again.
std::vector<uint8_t> WriteExecutable(const uint8_t* data, size_t size) {
  std::vector<uint8_t> file = sExecutable;
  std::copy(data + 1, data + std::min<size_t>(size, 1 + kTextsEnd - kTextsStart), file.begin() + kTextsStart);
  const uint8_t mode = data[0];
  if ((mode & 4) != 0) file[100] ^= 1;
  if ((mode & 3) == 1) file.pop_back();
  if ((mode & 3) == 2) file.push_back(0);
  const int descriptor = open("ZV.EXE", O_WRONLY | O_CLOEXEC);
  if (descriptor < 0 || pwrite(descriptor, file.data() + 100, 1, 100) != 1 ||
      pwrite(descriptor, file.data() + kTextsStart, kTextsEnd - kTextsStart, kTextsStart) !=
          static_cast<ssize_t>(kTextsEnd - kTextsStart) ||
      ftruncate(descriptor, static_cast<off_t>(file.size() - 1)) != 0 ||
      pwrite(descriptor, &file.back(), 1, static_cast<off_t>(file.size() - 1)) != 1) {
    std::abort();
  }
  close(descriptor);
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zv_fixtures::EnterFuzzFolder("zv-german-text-fuzz");
  sExecutable = zv_fixtures::GermanExecutable();
  zv_fixtures::WriteFuzzInput("ZV.EXE", sExecutable.data(), sExecutable.size());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::vector<uint8_t> file = WriteExecutable(data, size);

  const int counted = SdlCountGermanText("ZV.EXE");
  const int loaded = SdlLoadGermanText("ZV.EXE");
  if (counted != loaded || SdlUsingGermanText() != (loaded > 0 ? 1 : 0) || loaded > nSdlExecutableTextCount) {
    std::abort();
  }
  const char* texts[kGermanTextRecords];
  int32_t count = 0;
  uint8_t* image = ReadGermanText("ZV.EXE", texts, &count);
  if ((image != nullptr) != (loaded > 0) || count != loaded) std::abort();
  if (image != nullptr) {
    CheckTexts(image, file.size(), sdlExecutableTexts, nSdlExecutableTextCount, texts, count);
    SDL_free(image);
  }
  SdlShutdownGermanText();
  if (SdlUsingGermanText() != 0) std::abort();

  static const std::vector<SdlExecutableText> table = Table();
  const char* own[kRecords];
  image = SdlReadExecutableTexts("ZV.EXE", table.data(), kRecords, own, &count);
  if (image == nullptr) return 0;
  CheckTexts(image, file.size(), table.data(), kRecords, own, count);
  for (const char* english : kEnglish) {
    const char* german = SdlFindExecutableText(table.data(), kRecords, own, english);
    if (german == nullptr) continue;
    if (std::find(own, own + kRecords, german) == own + kRecords) std::abort();
  }
  SDL_free(image);
  return 0;
}
