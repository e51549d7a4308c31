// PNG encoding of RGB pixels into files that are created new, never replaced.
#include <cerrno>
#include <cstdint>
#include <cstdio>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "port/graphics/png_file.h"
#include "port/graphics/screenshot.h"

namespace {

// Encodes RGB rows with stb, whose output goes through WriteToFile into an open file, with a
// failed write remembered in the FileSink. SdlEncodePngToFile leaves the file open for its caller,
// while SdlWritePng creates, fills and closes one.
struct FileSink {
  std::FILE* pFile;
  bool bFailed;
};

void WriteToFile(void* context, void* data, int size) {
  auto* sink = static_cast<FileSink*>(context);
  if (sink->bFailed || size <= 0) return;
  if (std::fwrite(data, 1, static_cast<size_t>(size), sink->pFile) != static_cast<size_t>(size)) {
    sink->bFailed = true;
  }
}

}  // namespace

int SdlEncodePngToFile(std::FILE* file, const uint8_t* rgb, int32_t width, int32_t height,
                       int32_t flip) {
  if (file == nullptr || rgb == nullptr || width <= 0 || height <= 0) return 0;
  // Three bytes a pixel must fit an int: 20000 x 40000 needs 2,400,000,000 bytes and is refused.
  if (static_cast<int64_t>(width) * 3 * height > INT32_MAX) return 0;
  FileSink sink{file, false};
  // This switch is global to stb in this file, so it goes back to 0 after the encoding.
  stbi_flip_vertically_on_write(flip ? 1 : 0);
  const int encoded = stbi_write_png_to_func(WriteToFile, &sink, width, height, 3, rgb, width * 3);
  stbi_flip_vertically_on_write(0);
  return encoded != 0 && !sink.bFailed ? 1 : 0;
}

int SdlWritePng(const char* path, const uint8_t* rgb, int32_t width, int32_t height,
                int32_t flip) {
  if (path == nullptr || rgb == nullptr || width <= 0 || height <= 0) return 0;
  if (static_cast<int64_t>(width) * 3 * height > INT32_MAX) return 0;
  // "x": the file must be new, so that no existing picture is ever overwritten.
  std::FILE* file = std::fopen(path, "wbx");
  if (file == nullptr) return 0;
  const int written = SdlEncodePngToFile(file, rgb, width, height, flip);
  const bool closed = std::fclose(file) == 0;
  // Buffered bytes may fail to reach the disk until fclose, so its result counts too.
  if (!written || !closed) {
    std::remove(path);
    return 0;
  }
  return 1;
}
