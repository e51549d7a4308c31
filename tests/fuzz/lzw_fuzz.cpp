// Fuzz target of the maker's LZW: any code stream against an expected size, any bytes through
// the encoder and back, and the in-memory section extractor on the whole input.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "fixtures/packet_builder.h"
#include "port/tarvex_lzw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The output gets exactly the expected size, so any write past it is caught.
  const uint32_t expected = static_cast<uint32_t>(data[0] | data[1] << 8);
  auto output = std::make_unique<uint8_t[]>(expected);
  uint32_t produced = 0;
  if (SdlDecompressTarvexLzw(data + 2, size - 2, output.get(), expected, &produced) &&
      produced != expected) {
    std::abort();
  }

  const zv_fixtures::Bytes input(data, data + size);
  zv_fixtures::LzwOptions options;
  options.resetEvery = data[0] % 4 == 0 ? data[1] : 0;
  const zv_fixtures::Bytes stream = zv_fixtures::EncodeTarvexLzw(input, options);
  auto back = std::make_unique<uint8_t[]>(size);
  if (!SdlDecompressTarvexLzw(stream.data(), stream.size(), back.get(), static_cast<uint32_t>(size),
                              &produced) ||
      std::memcmp(back.get(), data, size) != 0) {
    std::abort();
  }

  for (uint32_t index = 0; index < 4; ++index) {
    uint8_t* copy = nullptr;
    uint32_t copySize = 0;
    if (SdlExtractTarvexPacketSection(data, size, index, &copy, &copySize)) std::free(copy);
  }
  return 0;
}
