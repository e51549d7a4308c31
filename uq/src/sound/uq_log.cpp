// The uq library's messages: formatted into one buffer and handed to the game's sound debug
// output, which only a monochrome debug display shows.
#include "uq/src/sound/uq_log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "game/runtime/debug_console.h"

namespace {

constexpr size_t kMessageBytes = 1024;
// The streamer and mixer threads log too; the game's debug text buffer is shared.
std::mutex gLogLock;

void Emit(const char* text) {
  if (std::strncmp(text, "sleep_for", 9) == 0) return;
  // No display shows the text without the monochrome driver, which this system never has; not
  // handing it on keeps the other threads off the game's shared debug buffer.
  if (hMonoDebugDriver == -1) return;
  std::lock_guard<std::mutex> hold(gLogLock);
  SoundDebugPrintf("%s", text);
}

void Format(char* buffer, size_t size, const char* format, va_list arguments) {
  if (format == nullptr) {
    std::snprintf(buffer, size, "(null)");
    return;
  }
  std::vsnprintf(buffer, size, format, arguments);
}

// The source file's own name, without the build's folders.
const char* FileName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

}  // namespace

void uq_log_vprintf(const char* format, va_list arguments) {
  char text[kMessageBytes];
  Format(text, sizeof text, format, arguments);
  Emit(text);
}

void uq_log_printf(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  uq_log_vprintf(format, arguments);
  va_end(arguments);
}

void uq_log_warning(const char* file, int line, const char* format, ...) {
  uq_log_printf("Warning [%s - %d]:", FileName(file), line);
  va_list arguments;
  va_start(arguments, format);
  uq_log_vprintf(format, arguments);
  va_end(arguments);
}

void uq_log_fatal(const char* file, int line, const char* format, ...) {
  char text[kMessageBytes];
  va_list arguments;
  va_start(arguments, format);
  Format(text, sizeof text, format, arguments);
  va_end(arguments);
  uq_log_printf("Fatal [%s - %d]:", FileName(file), line);
  Emit(text);
  std::fprintf(stderr, "Fatal [%s - %d]: %s\n", FileName(file), line, text);
  std::fflush(stderr);
  std::exit(255);
}
